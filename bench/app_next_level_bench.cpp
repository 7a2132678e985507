// The Next command's work in the main window (GoToLevel: the level opened, the level list,
// the status bar and the board refreshed), in a set of 35 levels and in one of 65,535, the
// most a set holds: both should cost the same.
//
//   NextLevel/35      the size of the bundled set
//   NextLevel/65535   a full set
#include "WindowBenchSupport.h"
#include "app/TfrmMain.h"
#include "view/Game.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace bw;

// A program folder with the shipped languages and skin, and a level file of n small levels.
std::string MakeProgramFolder(int levels) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-bench-app-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    const std::string folder = pattern + "/";
    bench::CopyShippedData(folder);
    std::ofstream out(folder + "levels.txt", std::ios::binary);
    for (int n = 0; n < levels; ++n)
        out << "#######\n#@ $ .#\n# $ . #\n#######\nTitle: Level " << n + 1 << "\n\n";
    return folder;
}

void NextLevel(benchmark::State& state) {
    const std::string folder = MakeProgramFolder(int(state.range(0)));
    const SystemValues system = bench::StartBenchConfig(folder);
    {
        TfrmMain window(system, {folder + "levels.txt"}, std::make_unique<bench::Silent>());
        window.resize(900, 650);
        window.show();
        QApplication::processEvents();
        const int count = window.GetGame().GetLevelCount();
        int level = 0;
        for (auto _ : state) {
            level = (level + 1) % count;
            window.GoToLevel(level);
        }
        state.counters["levels"] = count;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(NextLevel)->Arg(35)->Arg(65535)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bw::bench::RunWindowBenchmarks(argc, argv); }
