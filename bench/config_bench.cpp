// A configuration file as the first run writes it, with ten recent skins: reading one key
// (every paint and every idle update of the commands reads several) and setting one.
#include "config/Config.h"
#include "platform/Folders.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class ConfigFolder {
public:
    ConfigFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bw-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
        bw::SystemValues system;
        system.programFolder = path_;
        system.loginName = "bench";
        bw::InitConfig(system);
        bw::WriteFirstRunDefaults();
        for (int i = 0; i < 10; ++i) bw::AddRecentSkin(path_ + "skins/s" + std::to_string(i) + ".ini");
    }
    ~ConfigFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::string path_;
};

void BM_GetKey(benchmark::State& state) {
    ConfigFolder folder;
    for (auto _ : state) benchmark::DoNotOptimize(bw::GetPlaybackSpeedMouse());
}
BENCHMARK(BM_GetKey);

void BM_SetKey(benchmark::State& state) {
    ConfigFolder folder;
    int speed = 0;
    for (auto _ : state) bw::SetPlaybackSpeedMouse(speed++ % 5);
}
BENCHMARK(BM_SetKey);

}  // namespace

BENCHMARK_MAIN();
