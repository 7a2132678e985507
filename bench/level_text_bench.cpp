// Reading and writing a large plain-text level set: 10,000 boards of about 20 by 20
// squares with titles, authors and a few comment lines, like the big collections players
// pass around.
#include "level/TextLevelSet.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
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
    BenchFile() {
        const std::string text = GenerateSet();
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

}  // namespace

BENCHMARK_MAIN();
