// BoxwrightSolver.so: our own solver as a solver plug-in. The search and the polish of
// its line live in SolverCore; here are the exports, the stop flag and the status record.
#include "Settings.h"
#include "SolverCore.h"
#include "Dialogs.h"

#include <boxwright/solver_plugin.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

namespace {

constexpr char SolverName[] = "Boxwright Solver";

// Set by Terminate, read by the running solve. One solve runs at a time.
std::atomic<bool> stopRequested{false};

// A level has at most 255 columns and rows; a larger size is not read at all.
bool FitsALevel(int width, int height) { return width >= 1 && height >= 1 && width <= 255 && height <= 255; }

int Run(int width, int height, std::string_view board, char* solution, int solutionSize,
        SolverStatus* status, SolverNotifyFunction notify) {
    bw::plugin::StatusSink sink;
    // A record smaller than the contract's is not written to.
    if (status && notify && status->size >= BW_SOLVER_STATUS_SIZE) {
        sink = [status, notify](const std::string& text) {
            const std::size_t length = std::min(text.size(), std::size_t(BW_SOLVER_STATUS_TEXT_SIZE - 1));
            std::memcpy(status->text, text.data(), length);
            status->text[length] = '\0';
            notify();
        };
    }
    const bw::plugin::SolverSettings settings = bw::plugin::ReadSolverSettings(bw::plugin::OwnSettings());
    const int code = bw::plugin::SolveToBuffer(width, height, board, solution, solutionSize,
                                               settings, stopRequested, sink);
    // Cleared when a solve ends rather than when it begins: a stop that reaches the plug-in
    // before its solve has started still stops that solve.
    stopRequested.store(false);
    return code;
}

}  // namespace

BW_SOLVER_EXPORT int GetSolverName(char* buffer, int bufferSize) {
    const int needed = int(sizeof SolverName);  // with the NUL
    if (!buffer || bufferSize < needed) return 0;
    std::memcpy(buffer, SolverName, sizeof SolverName);
    return needed;
}

BW_SOLVER_EXPORT void GetConstraints(int* maxWidth, int* maxHeight, int* maxObjects) {
    if (maxWidth) *maxWidth = 0;
    if (maxHeight) *maxHeight = 0;
    if (maxObjects) *maxObjects = 0;
}

BW_SOLVER_EXPORT int SolveEx(int width, int height, const char* board, char* solution,
                             int solutionSize, SolverStatus* status, SolverNotifyFunction notify) {
    if (!board || !solution || solutionSize < 1) return BW_SOLVER_FAILURE;
    if (!FitsALevel(width, height)) {
        solution[0] = '\0';
        return BW_SOLVER_INVALID;
    }
    const std::size_t cells = std::size_t(width) * std::size_t(height);
    // The board is width x height characters and its NUL: one that ends early is no board.
    if (::strnlen(board, cells) != cells) {
        solution[0] = '\0';
        return BW_SOLVER_INVALID;
    }
    return Run(width, height, std::string_view(board, cells), solution, solutionSize, status, notify);
}

BW_SOLVER_EXPORT int Solve(int width, int height, char** rows, char* solution, int solutionSize) {
    if (!rows || !solution || solutionSize < 1) return BW_SOLVER_FAILURE;
    if (!FitsALevel(width, height)) {
        solution[0] = '\0';
        return BW_SOLVER_INVALID;
    }
    std::string board;
    board.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        if (!rows[y]) return BW_SOLVER_FAILURE;
        board.append(rows[y], std::size_t(width));
    }
    return Run(width, height, board, solution, solutionSize, nullptr, nullptr);
}

BW_SOLVER_EXPORT int Terminate(void) {
    stopRequested.store(true);
    return 0;
}

BW_SOLVER_EXPORT void Configure(void* ownerWindow) {
    bw::plugin::ShowConfigureDialog(ownerWindow, bw::plugin::OwnSettings());
}

BW_SOLVER_EXPORT void ShowAbout(void* ownerWindow) { bw::plugin::ShowAboutBox(ownerWindow); }
