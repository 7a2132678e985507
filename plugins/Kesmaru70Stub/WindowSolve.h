// The window-driven solver stub without its own windows. The windowed solver is a
// Windows program: our bridge (Kesmaru70Bridge.exe, beside the plug-in) runs under Wine,
// starts it, types the level into it and reports each step on a line of its output; the
// result codes are decided here.
#pragma once

#include "common/PluginSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace bw::kesmaru {

inline constexpr char SettingsSection[] = "Kesmaru70Stub";
inline constexpr char KeyPath[] = "Path";
inline constexpr char KeyCloseSolver[] = "CloseSolver";
inline constexpr int CloseSolverDefault = 1;
inline constexpr int PathMaxLength = 259;
inline constexpr char BridgeFileName[] = "Kesmaru70Bridge.exe";

// What the external solver takes, at most.
inline constexpr int MaxWidth = 32;
inline constexpr int MaxHeight = 20;
inline constexpr int MaxObjects = 64;

struct SolveSettings {
    std::string path;
    bool closeSolver = true;
};
SolveSettings ReadSolveSettings(const PluginSettings& settings);

// Wider, higher, or more Objects ("$" and "*") than the external solver takes.
bool ExceedsLimits(int width, int height, char* const* rows);

// The first executable file of that name in the folders of a PATH-style list; empty when
// there is none. Empty entries are passed over: a plug-in does not run what happens to lie
// in the current folder.
std::string FindOnPath(std::string_view name, std::string_view pathList);

// The bridge's request: "run", "close", "board" with its rows, and "go", one per line.
std::string BridgeRequest(const SolveSettings& settings, int width, int height, char* const* rows);

// The result code from the lines the bridge printed (its last line first missing when it
// ended early). On 0 the solution is given too; whether it fits is the caller's matter.
int ResultOfReport(const std::vector<std::string>& lines, std::string& solution);

// One solve as the export does it: the checks, then the bridge under Wine. Writes the
// solution with its NUL into the buffer only when it fits; never past solutionSize.
int RunSolve(const SolveSettings& settings, const std::string& bridgePath, int width, int height,
             char* const* rows, char* solution, int solutionSize);

}  // namespace bw::kesmaru
