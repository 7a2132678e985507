// Long lines of play: optimizing a line of 16,000 and of 64,000 steps, and stepping, undoing
// and redoing a line while reading every statistic after each operation, as the status bar
// does on every repaint. Both should grow linearly with the line's length.
//
// The line is made deterministically on a corridor room 62 squares wide and 5 high with two
// objects on separate rows: the Mover pushes one object far right, walks round it and pushes
// it back to one square off its start, then does the same with the other object. Every
// change of object ends a run the optimizer re-plans with a short object search.
#include "engine/PlayingLevel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>

namespace {

using namespace bw;

constexpr int kWidth = 64, kHeight = 7;  // walls included
constexpr int kPushes = 24;               // per direction in one run

StoredLevel Corridor() {
    StoredLevel level{std::uint8_t(kWidth), std::uint8_t(kHeight)};
    for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
            const bool border = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
            level.SetSquare(std::uint8_t(x), std::uint8_t(y), border ? Wall : Ground);
        }
    }
    level.SetSquare(15, 2, Object);
    level.SetSquare(35, 4, ObjectStore);
    level.SetSquare(1, 1, Mover);
    return level;
}

const StoredLevel& CorridorLevel() {
    static const StoredLevel level = Corridor();
    return level;
}

void WalkAndPush(PlayingLevel& level, int x, int y, std::int32_t direction, int pushes) {
    level.WalkTo(std::uint8_t(x), std::uint8_t(y));
    while (level.CanRedo()) level.Redo();
    for (int i = 0; i < pushes; ++i) level.DoMove(std::uint16_t(direction), false);
}

// The first `steps` letters of the back-and-forth line.
std::string CorridorLine(int steps) {
    PlayingLevel level(CorridorLevel());
    int objectX[2] = {15, 35};
    const int objectY[2] = {2, 4};
    int drift[2] = {1, -1};
    for (int run = 0; level.GetMoveCount() < steps; ++run) {
        const int o = run % 2;
        WalkAndPush(level, objectX[o] - 1, objectY[o], MoveRight, kPushes);
        objectX[o] += kPushes;
        // Back to one square beside the start, alternately left and right of it.
        const int back = kPushes - drift[o];
        WalkAndPush(level, objectX[o] + 1, objectY[o], MoveLeft, back);
        objectX[o] -= back;
        drift[o] = -drift[o];
    }
    const std::string line = level.GetMoveString();
    return line.substr(0, std::size_t(steps));
}

const std::string& LineOf(int steps) {
    static std::map<int, std::string> lines;
    auto it = lines.find(steps);
    if (it == lines.end()) it = lines.emplace(steps, CorridorLine(steps)).first;
    return it->second;
}

void BM_OptimizeLongLine(benchmark::State& state) {
    const int steps = int(state.range(0));
    const std::string& line = LineOf(steps);
    PlayingLevel level(CorridorLevel());
    bool optimized = true;
    for (auto _ : state) {
        state.PauseTiming();
        level.Reset();
        level.PlayMoveString(line);
        state.ResumeTiming();
        optimized = level.Optimize(true, PlayingLevel::PushOptimize::Moves) && optimized;
        benchmark::DoNotOptimize(level.History().data());
    }
    if (!optimized) state.SkipWithError("the optimizer failed");
    level.Reset();
    level.PlayMoveString(line);
    state.counters["moves"] = level.GetMoveCount();
    state.counters["runs"] = level.GetBoxChangeCount();
    level.Optimize(true, PlayingLevel::PushOptimize::Moves);
    state.counters["optimized_moves"] = level.GetMoveCount();
}

// Plays the line step by step, undoes it to the start and redoes it, reading all six
// statistics after every operation.
void BM_StepAndReadStatistics(benchmark::State& state) {
    const int steps = int(state.range(0));
    const std::string& line = LineOf(steps);
    std::string directions;
    PlayingLevel level(CorridorLevel());
    std::int64_t sum = 0;
    auto read = [&] {
        sum += level.GetMoveCount() + level.GetPushCount() + level.GetLinePushCount() +
               level.GetPushingSessionCount() + level.GetBoxChangeCount() + level.GetRedoCount();
    };
    for (auto _ : state) {
        level.Reset();
        for (char c : line) {
            std::int32_t direction = MoveRight;
            switch (c) {
            case 'u': case 'U': direction = MoveUp; break;
            case 'l': case 'L': direction = MoveLeft; break;
            case 'd': case 'D': direction = MoveDown; break;
            default: break;
            }
            level.DoMove(std::uint16_t(direction), false);
            read();
        }
        while (level.Undo() != 0) read();
        while (level.Redo() != 0) read();
        benchmark::DoNotOptimize(sum);
    }
    if (level.GetMoveCount() != steps) state.SkipWithError("the line was not replayed");
    state.SetItemsProcessed(state.iterations() * 3 * steps);
    state.counters["boxchanges"] = level.GetBoxChangeCount();
}

}  // namespace

BENCHMARK(BM_OptimizeLongLine)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepAndReadStatistics)
    ->Arg(2000)
    ->Arg(16000)
    ->Arg(64000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
