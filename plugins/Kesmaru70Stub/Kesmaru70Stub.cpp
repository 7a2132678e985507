// Kesmaru70Stub.so: a solver plug-in that solves nothing itself. It operates the windowed
// solver named in its settings file through our bridge under Wine (see WindowSolve.h).
// No Terminate: a cancelled solve ends the helper that hosts the plug-in, the bridge
// sees its input end and stops, and the solver program stays open.
#include "Kesmaru70Stub/ConfigDialog.h"
#include "Kesmaru70Stub/WindowSolve.h"

#include <boxwright/solver_plugin.h>

#include <cstring>

namespace {

// Any address inside this library tells the loader which file it came from.
const char LibraryAnchor = 0;

std::string PluginPath() { return bw::LibraryPathOf(&LibraryAnchor); }

bw::PluginSettings Settings() { return bw::PluginSettings(PluginPath(), bw::kesmaru::SettingsSection); }

std::string BridgePath() {
    const std::string plugin = PluginPath();
    const std::size_t slash = plugin.rfind('/');
    return (slash == std::string::npos ? std::string() : plugin.substr(0, slash + 1)) +
           bw::kesmaru::BridgeFileName;
}

}  // namespace

BW_SOLVER_EXPORT int GetSolverName(char* buffer, int bufferSize) {
    static const char name[] = "Kesmaru Solver 7.0";
    const int size = static_cast<int>(sizeof name);  // with its NUL
    if (buffer == nullptr || size > bufferSize) return bufferSize;
    std::memcpy(buffer, name, sizeof name);
    return size;
}

BW_SOLVER_EXPORT void GetConstraints(int* maxWidth, int* maxHeight, int* maxObjects) {
    if (maxWidth != nullptr) *maxWidth = bw::kesmaru::MaxWidth;
    if (maxHeight != nullptr) *maxHeight = bw::kesmaru::MaxHeight;
    if (maxObjects != nullptr) *maxObjects = bw::kesmaru::MaxObjects;
}

BW_SOLVER_EXPORT int Solve(int width, int height, char** rows, char* solution, int solutionSize) {
    // Nothing may leave a C export as an exception; memory running out is a failure.
    try {
        // The limits come first: a level too big starts nothing, not even a settings read.
        if (rows != nullptr && width > 0 && height > 0 && bw::kesmaru::ExceedsLimits(width, height, rows))
            return BW_SOLVER_CONSTRAINTS_NOT_MET;
        return bw::kesmaru::RunSolve(bw::kesmaru::ReadSolveSettings(Settings()), BridgePath(), width, height,
                                     rows, solution, solutionSize);
    } catch (...) {
        return BW_SOLVER_FAILURE;
    }
}

BW_SOLVER_EXPORT void Configure(void* ownerWindow) {
    try {
        bw::kesmaru::ShowConfigDialog(Settings(), static_cast<QWidget*>(ownerWindow));
    } catch (...) {
    }
}

BW_SOLVER_EXPORT void ShowAbout(void* ownerWindow) {
    try {
        bw::kesmaru::ShowAboutBox(static_cast<QWidget*>(ownerWindow));
    } catch (...) {
    }
}
