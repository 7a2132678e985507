// Reading and writing a large plain-text level set: 10,000 boards of about 20 by 20
// squares with titles, authors and a few comment lines, like the big collections players
// pass around. Reading a full set of small boards (65,535 levels, about 8 MB) and a file
// of 200,000 levels, whose reading stops where the set is full.
#include "level/TextLevelSet.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 10000;
constexpr int kSize = 20;

std::string GenerateSet() {
    std::mt19937 rng(20240611u);  // fixed, so every run reads the same text
    auto chance = [&rng](unsigned percent) { return rng() % 100u < percent; };

    std::string text =
        "; Generated level set for timing the text reader\n"
        "; every board is 20 by 20 squares\n"
        "Title: Bench Set\n"
        "Author: Generator\n"
        "Copyright: none\n"
        "\n";
    for (int n = 0; n < kLevels; ++n) {
        text += "Bench level " + std::to_string(n + 1) + "\n";
        std::vector<std::string> rows(kSize, std::string(kSize, ' '));
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool border = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
                if (border || chance(12)) rows[y][x] = '#';
            }
        }
        // Boxes and stores in pairs; the mover in the top left corner of the room.
        const int boxes = 4 + int(rng() % 5u);
        for (int b = 0; b < boxes; ++b) {
            rows[2 + rng() % (kSize - 4)][2 + rng() % (kSize - 4)] = '$';
            rows[2 + rng() % (kSize - 4)][2 + rng() % (kSize - 4)] = '.';
        }
        rows[1][1] = '@';
        // Some boards are indented, as hand-made files often are.
        const std::string indent = (n % 7 == 0) ? "  " : "";
        for (const auto& row : rows) text += indent + row + "\n";
        text += "Author: Generator\n";
        if (n % 3 == 0) text += "; generated with pattern " + std::to_string(rng() % 1000u) + "\n";
        text += "Comment: level " + std::to_string(n + 1) + " of the bench set\n";
        text += "\n";
    }
    return text;
}

struct BenchFile {
    BenchFile() : BenchFile(GenerateSet()) {}
    explicit BenchFile(const std::string& text) {
        size = text.size();
        path = (std::filesystem::temp_directory_path() /
                ("bw-bench-level-" + std::to_string(std::random_device{}()) + ".txt"))
                   .generic_string();
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    ~BenchFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    std::string path;
    std::size_t size = 0;
};

const BenchFile& File() {
    static const BenchFile file;
    return file;
}

void BM_LoadTextLevelSet(benchmark::State& state) {
    const BenchFile& file = File();
    for (auto _ : state) {
        bw::LevelSet set;
        const int result = bw::LoadTextLevelSet(set, file.path);
        if (result != 0 || set.GetCount() != kLevels) {
            state.SkipWithError("the generated set did not read back whole");
            break;
        }
        benchmark::DoNotOptimize(set.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kLevels);
    state.SetBytesProcessed(state.iterations() * std::int64_t(file.size));
}
BENCHMARK(BM_LoadTextLevelSet)->Unit(benchmark::kMillisecond);

void BM_TextLevelSetBytes(benchmark::State& state) {
    static const std::unique_ptr<bw::LevelSet> set = [] {
        auto s = std::make_unique<bw::LevelSet>();
        // A failed read leaves no levels, which the count check below reports.
        if (bw::LoadTextLevelSet(*s, File().path) != bw::LoadOk) *s = bw::LevelSet();
        return s;
    }();
    if (set->GetCount() != kLevels) {
        state.SkipWithError("the generated set did not read back whole");
        return;
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const std::string out = bw::TextLevelSetBytes(*set);
        benchmark::DoNotOptimize(out.data());
        bytes += std::int64_t(out.size());
    }
    state.SetItemsProcessed(state.iterations() * kLevels);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TextLevelSetBytes)->Unit(benchmark::kMillisecond);

// Sets of small boards as the big collections hold them, about 117 bytes a level: a full
// set of 65,535 levels (about 8 MB), and files of more levels than a set takes, whose
// reading stops at the cut.
std::string GenerateSmallBoards(std::size_t levels) {
    static const char* const kBoards[][9] = {
        {"  #####", "###   #", "#.@$  #", "### $.#", "#.##$ #", "# # . ##", "#$ *$.#", "#   . #", "########"},
        {"########", "#  .   #", "# $$ @ #", "#.#  # #", "#  $ . #", "## # ###", "#.  $  #", "#      #", "########"},
        {"   ####", "####  #", "#  $  #", "# .*. #", "#  $  ##", "## @   #", " # $ . #", " #     #", " #######"},
    };
    std::string text = "Title: Small boards\nAuthor: Generator\n\n";
    text.reserve(levels * 120);
    for (std::size_t n = 0; n < levels; ++n) {
        text += "Level " + std::to_string(n + 1) + "\n\n";
        for (const char* row : kBoards[n % 3]) {
            text += row;
            text += '\n';
        }
        text += "Author: Gen\nComment: a level\n\n";
    }
    return text;
}

struct SmallBoardsFile : BenchFile {
    explicit SmallBoardsFile(std::size_t levels) : BenchFile(GenerateSmallBoards(levels)) {}
};

void BM_LoadTextLevelSetSmallBoards(benchmark::State& state) {
    const std::size_t levels = std::size_t(state.range(0));
    static std::map<std::size_t, std::unique_ptr<SmallBoardsFile>> files;
    auto& file = files[levels];
    if (!file) file = std::make_unique<SmallBoardsFile>(levels);
    const std::size_t kept = std::min(levels, bw::MaxLevelCount);
    for (auto _ : state) {
        bw::LevelSet set;
        const int result = bw::LoadTextLevelSet(set, file->path);
        if (result != 0 || set.GetCount() != kept) {
            state.SkipWithError("the generated set did not read back");
            break;
        }
        benchmark::DoNotOptimize(set.GetCount());
    }
    state.counters["file_MB"] = double(file->size) / 1e6;
    state.SetItemsProcessed(state.iterations() * std::int64_t(kept));
}
BENCHMARK(BM_LoadTextLevelSetSmallBoards)
    ->Arg(65535)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
