// PipeSolverStub.so: a solver plug-in that solves nothing itself. It runs the console
// solver named in its settings file on a board file of its own and passes on the
// solution the solver prints. Solve, not SolveEx: it has no status texts to show.
#include "PipeSolverStub/ConfigDialog.h"
#include "PipeSolverStub/PipeSolve.h"

#include <boxwright/solver_plugin.h>

#include <cstring>

namespace {

// Any address inside this library tells the loader which file it came from.
const char LibraryAnchor = 0;

bw::PluginSettings Settings() {
    return bw::PluginSettings(bw::LibraryPathOf(&LibraryAnchor), bw::pipestub::SettingsSection);
}

}  // namespace

BW_SOLVER_EXPORT int GetSolverName(char* buffer, int bufferSize) {
    static const char name[] = "rbox Solver";
    const int size = static_cast<int>(sizeof name);  // with its NUL
    if (buffer == nullptr || size > bufferSize) return bufferSize;
    std::memcpy(buffer, name, sizeof name);
    return size;
}

BW_SOLVER_EXPORT void GetConstraints(int* maxWidth, int* maxHeight, int* maxObjects) {
    if (maxWidth != nullptr) *maxWidth = 0;
    if (maxHeight != nullptr) *maxHeight = 0;
    if (maxObjects != nullptr) *maxObjects = 0;
}

BW_SOLVER_EXPORT int Solve(int width, int height, char** rows, char* solution, int solutionSize) {
    // Nothing may leave a C export as an exception; memory running out is a failure.
    try {
        return bw::pipestub::RunSolve(bw::pipestub::ReadSolveSettings(Settings()), width, height,
                                      rows, solution, solutionSize);
    } catch (...) {
        return BW_SOLVER_FAILURE;
    }
}

BW_SOLVER_EXPORT int Terminate(void) {
    bw::pipestub::TerminateRunning();
    return 0;
}

BW_SOLVER_EXPORT void Configure(void* ownerWindow) {
    try {
        bw::pipestub::ShowConfigDialog(Settings(), static_cast<QWidget*>(ownerWindow));
    } catch (...) {
    }
}

BW_SOLVER_EXPORT void ShowAbout(void* ownerWindow) {
    try {
        bw::pipestub::ShowAboutBox(static_cast<QWidget*>(ownerWindow));
    } catch (...) {
    }
}
