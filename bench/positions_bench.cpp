// A general position file of 100,000 records and a set of 10,000 levels: reading the
// file, and finding the best solutions of every level of the set, as the level list and
// the unsolved searches do.
#include "platform/Files.h"
#include "positions/PositionStore.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 100000;
constexpr int kLevels = 10000;
constexpr int kWidth = 20;
constexpr int kHeight = 16;

bw::LevelSet GenerateLevels() {
    std::mt19937 rng(20240612u);  // fixed, so every run sees the same boards
    bw::LevelSet set;
    for (int n = 0; n < kLevels; ++n) {
        auto level = std::make_unique<bw::StoredLevel>(std::uint8_t(kWidth), std::uint8_t(kHeight));
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 0; y < kHeight; ++y) {
                const bool border = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
                bw::Square code = border || rng() % 100u < 12 ? bw::Wall : bw::Ground;
                if (code == bw::Ground && rng() % 100u < 3) code = bw::Object;
                if (code == bw::Ground && rng() % 100u < 3) code = bw::Store;
                level->SetSquare(std::uint8_t(x), std::uint8_t(y), code);
            }
        }
        level->SetSquare(1, 1, bw::Mover);
        level->SetNumber(std::uint16_t(n));
        set.AddLevel(std::move(level));
    }
    return set;
}

// Records of about half the levels, ten on average each, solutions of 50 to 400 moves.
std::string GenerateFile(const bw::LevelSet& set) {
    std::mt19937 rng(20240613u);
    std::string bytes;
    static const char letters[] = "udlrUDLR";
    for (int i = 0; i < kRecords; ++i) {
        const std::uint16_t level = std::uint16_t(rng() % (kLevels / 2) * 2);
        bw::PositionData record;
        record.levelCrc = set.GetLevel(level)->BoardChecksum();
        record.solved = rng() % 3u != 0;
        record.name = i % 4 == 0 ? "" : "Player " + std::to_string(rng() % 50u);
        const std::size_t moves = 50 + rng() % 351u;
        for (std::size_t m = 0; m < moves; ++m) {
            const char c = letters[rng() % 8u];
            record.moves += c;
            if (c >= 'A' && c <= 'Z') ++record.pushes;
        }
        bytes += *bw::PositionLine(record);
    }
    return bytes;
}

struct Fixture {
    Fixture() : set(GenerateLevels()) {
        path = (std::filesystem::temp_directory_path() /
                ("bw-positions-bench-" + std::to_string(::getpid()) + ".sav"))
                   .string();
        written = bw::WriteFileBytes(path, GenerateFile(set));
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
