#include "Settings.h"

namespace bw::plugin {
namespace {

int InRange(int value, int low, int high, int fallback) {
    return value >= low && value <= high ? value : fallback;
}

}  // namespace

SolverSettings ReadSolverSettings(const PluginSettings& file) {
    const SolverSettings defaults;
    SolverSettings s;
    s.timeLimitSeconds = InRange(file.ReadInt(TimeLimitKey, defaults.timeLimitSeconds), 0,
                                 MaxTimeLimitSeconds, defaults.timeLimitSeconds);
    s.memoryMegabytes = InRange(file.ReadInt(MemoryKey, defaults.memoryMegabytes), MinMemoryMegabytes,
                                MaxMemoryMegabytes, defaults.memoryMegabytes);
    s.optimizeMethod = InRange(file.ReadInt(OptimizeMethodKey, defaults.optimizeMethod), 0, 1,
                               defaults.optimizeMethod);
    return s;
}

bool WriteSolverSettings(const PluginSettings& file, const SolverSettings& settings) {
    // Each key is written even when an earlier one failed, so a write that fails on one
    // key alone still keeps the others.
    bool ok = file.WriteInt(TimeLimitKey, settings.timeLimitSeconds);
    ok = file.WriteInt(MemoryKey, settings.memoryMegabytes) && ok;
    ok = file.WriteInt(OptimizeMethodKey, settings.optimizeMethod) && ok;
    return ok;
}

PluginSettings OwnSettings() {
    static const int anchor = 0;
    return PluginSettings(LibraryPathOf(&anchor), SettingsSection);
}

}  // namespace bw::plugin
