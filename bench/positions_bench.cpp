// A general position file of 100,000 records and a set of 10,000 levels: reading the
// file, and finding the best solutions of every level of the set, as the level list and
// the unsolved searches do.
#include "BenchSupport.h"
#include "platform/Files.h"
#include "positions/PositionStore.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 100000;
constexpr int kLevels = 10000;
constexpr int kWidth = 20;
constexpr int kHeight = 16;

struct Fixture {
    Fixture() : set(bw::bench::RandomLevels(kLevels, kWidth, kHeight)) {
        path = (std::filesystem::temp_directory_path() /
                ("bw-positions-bench-" + std::to_string(::getpid()) + ".sav"))
                   .string();
        written = bw::WriteFileBytes(path, bw::bench::RandomRecords(set, kRecords, 20240613u));
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    bw::LevelSet set;
    std::string path;
    bool written = false;
};

// A benchmark without its file is skipped: its loop does not run.
Fixture& Data(benchmark::State& state) {
    static Fixture fixture;
    if (!fixture.written) state.SkipWithError("the position file could not be written");
    return fixture;
}

// The best solutions of every level; returns how many levels have one.
int BestOfEveryLevel(const bw::LevelSet& set, const std::vector<bw::PositionData>& records) {
    const bw::PositionIndex index(records);
    int solved = 0;
    for (std::uint16_t n = 0; n < set.GetCount(); ++n) {
        bw::MovesPushes byMoves, byPushes;
        bw::BestSolutions(records, index.Of(set.GetLevel(n)->BoardChecksum()), byMoves, byPushes);
        if (byMoves != bw::NoSolution) ++solved;
    }
    return solved;
}

void BM_ReadPositions(benchmark::State& state) {
    Fixture& data = Data(state);
    for (auto _ : state) {
        std::vector<bw::PositionData> records = bw::ReadPositions(data.path);
        if (records.size() != kRecords) state.SkipWithError("records lost");
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_ReadPositions)->Unit(benchmark::kMillisecond);

void BM_BestSolutionOfEachLevel(benchmark::State& state) {
    Fixture& data = Data(state);
    const std::vector<bw::PositionData> records = bw::ReadPositions(data.path);
    for (auto _ : state) benchmark::DoNotOptimize(BestOfEveryLevel(data.set, records));
}
BENCHMARK(BM_BestSolutionOfEachLevel)->Unit(benchmark::kMillisecond);

// Both, as a level list filled from a fresh read of the file.
void BM_ReadAndBestOfEachLevel(benchmark::State& state) {
    Fixture& data = Data(state);
    for (auto _ : state) {
        const std::vector<bw::PositionData> records = bw::ReadPositions(data.path);
        benchmark::DoNotOptimize(BestOfEveryLevel(data.set, records));
    }
}
BENCHMARK(BM_ReadAndBestOfEachLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
