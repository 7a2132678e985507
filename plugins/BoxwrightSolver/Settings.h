// The plug-in's own settings file (BoxwrightSolver.ini beside the plug-in or in the
// shared solvers folder), section "BoxwrightSolver".
#pragma once

#include "SolverCore.h"

#include "common/PluginSettings.h"

#include <string>

namespace bw::plugin {

inline constexpr const char* SettingsSection = "BoxwrightSolver";
inline constexpr const char* TimeLimitKey = "TimeLimit";            // seconds, 0: none
inline constexpr const char* MemoryKey = "Memory";                  // megabytes
inline constexpr const char* OptimizeMethodKey = "OptimizeMethod";  // 0 pushes, 1 moves

// The memory sizes the configuration dialog offers, in megabytes.
inline constexpr int MemoryChoices[] = {64, 128, 256, 512, 1024, 2048};

// The settings of the plug-in at that path; a missing or unusable value reads as its
// default.
SolverSettings ReadSolverSettings(const PluginSettings& file);
// False when a key could not be written.
bool WriteSolverSettings(const PluginSettings& file, const SolverSettings& settings);

// The settings file of this very plug-in, wherever it was loaded from.
PluginSettings OwnSettings();

}  // namespace bw::plugin
