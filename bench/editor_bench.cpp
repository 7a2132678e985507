// The editor's whole-board operations on a 255 by 255 level, each of which should stay well
// under a millisecond, and a thousand undoable strokes with the memory their undo records
// hold (as the level counts it, and as the heap grew).
#include "editor/EditingLevel.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>

namespace {

using namespace bw;

StoredLevel Board(std::uint8_t width, std::uint8_t height) {
    StoredLevel level(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            level.SetSquare(std::uint8_t(x), std::uint8_t(y), border ? Wall : Ground);
        }
    level.SetSquare(1, 1, Mover);
    return level;
}

const StoredLevel& Largest() {
    static const StoredLevel level = Board(255, 255);
    return level;
}

// The undo stack grows with every operation; it is emptied now and then outside the timing.
constexpr int kResetEvery = 256;

void ResetNowAndThen(benchmark::State& state, EditingLevel& level, std::int64_t& count) {
    if (++count % kResetEvery == 0) {
        state.PauseTiming();
        level.Reset();
        state.ResumeTiming();
    }
}

// Fills the whole interior (64,009 squares), alternating between two codes.
void BM_FloodFill255(benchmark::State& state) {
    EditingLevel level(Largest());
    std::int64_t count = 0;
    for (auto _ : state) {
        level.FloodFill(2, 2, (count & 1) ? Ground : Store);
        ResetNowAndThen(state, level, count);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloodFill255)->Unit(benchmark::kMicrosecond);

void BM_RotateLevel255(benchmark::State& state) {
    EditingLevel level(Largest());
    std::int64_t count = 0;
    for (auto _ : state) {
        level.RotateLevel();
        ResetNowAndThen(state, level, count);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RotateLevel255)->Unit(benchmark::kMicrosecond);

// 255 by 255 to 200 by 180 and back: every resize records the whole grid it replaces.
void BM_ResizeLevel255(benchmark::State& state) {
    EditingLevel level(Largest());
    std::int64_t count = 0;
    for (auto _ : state) {
        if (count & 1) level.ResizeLevel(255, 255);
        else level.ResizeLevel(200, 180);
        ResetNowAndThen(state, level, count);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResizeLevel255)->Unit(benchmark::kMicrosecond);

void BM_FlipAndScroll255(benchmark::State& state) {
    EditingLevel level(Largest());
    std::int64_t count = 0;
    for (auto _ : state) {
        if (count & 1) level.ScrollLevel(MoveDown);
        else level.FlipLevel();
        ResetNowAndThen(state, level, count);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlipAndScroll255)->Unit(benchmark::kMicrosecond);

// One stroke of a thousand. Mixed (argument 0): the tools as a user draws with them, a
// square, a line across the board, a 64 by 64 block, a whole-board fill, the border, and a
// step of the Mover. Largest (argument 1): every stroke a filled rectangle over the whole
// board, the most a single stroke can record.
void Stroke(EditingLevel& level, int i, bool largest) {
    const auto a = std::uint8_t(1 + i % 253), b = std::uint8_t(1 + (i * 7) % 253);
    const Square item = (i / 6) % 2 ? Ground : Store;
    if (largest) {
        level.DrawFilledRectangle(0, 0, 254, 254, i % 2 ? Ground : Wall);
        return;
    }
    switch (i % 6) {
    case 0: level.DrawSquare(a, b, Wall); break;
    case 1: level.DrawLine(1, a, 253, b, Object); break;
    case 2: level.DrawFilledRectangle(a, b, std::uint8_t(a + 63), std::uint8_t(b + 63), item); break;
    case 3: level.FloodFill(a, b, item); break;
    case 4: level.DrawRectangle(0, 0, 254, 254, i % 12 == 4 ? Store : Wall); break;
    default: level.DoMove(std::uint16_t(i % 12 == 5 ? MoveRight : MoveDown), false); break;
    }
}

constexpr int kStrokes = 1000;

void BM_ThousandStrokes(benchmark::State& state) {
    const bool largest = state.range(0) != 0;
    std::size_t undoBytes = 0, heapBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EditingLevel level(Largest());
        const std::size_t heapBefore = mallinfo2().uordblks;
        state.ResumeTiming();
        for (int i = 0; i < kStrokes; ++i) Stroke(level, i, largest);
        state.PauseTiming();
        undoBytes = level.UndoMemoryBytes();
        heapBytes = mallinfo2().uordblks - heapBefore;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStrokes);
    state.counters["undo_MB"] = double(undoBytes) / 1e6;
    state.counters["heap_MB"] = double(heapBytes) / 1e6;
}
BENCHMARK(BM_ThousandStrokes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Undoing all thousand strokes and redoing them again.
void BM_UndoRedoThousand(benchmark::State& state) {
    const bool largest = state.range(0) != 0;
    EditingLevel level(Largest());
    for (int i = 0; i < kStrokes; ++i) Stroke(level, i, largest);
    for (auto _ : state) {
        for (int i = 0; i < kStrokes; ++i) level.Undo();
        for (int i = 0; i < kStrokes; ++i) level.Redo();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kStrokes);
    state.counters["undo_MB"] = double(level.UndoMemoryBytes()) / 1e6;
}
BENCHMARK(BM_UndoRedoThousand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
