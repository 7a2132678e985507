// The plug-in's own windows, shown in the game's process on its user-interface thread.
#pragma once

#include "common/PluginSettings.h"

namespace bw::plugin {

// Component names, so that a test can find them.
inline constexpr const char* ConfigureDialogName = "frmBoxwrightSolverConfig";
inline constexpr const char* TimeLimitEditName = "edtTimeLimit";
inline constexpr const char* MemoryGroupName = "rgMemory";
inline constexpr const char* OptimizeGroupName = "rgOptimizeMethod";

// The configuration dialog, modal over the owner (a QWidget*, or null). OK writes the
// three settings; Cancel and the close box write nothing. Without a running Qt
// application nothing is shown.
void ShowConfigureDialog(void* ownerWindow, const PluginSettings& file);
// A message box with the plug-in's name and version.
void ShowAboutBox(void* ownerWindow);

}  // namespace bw::plugin
