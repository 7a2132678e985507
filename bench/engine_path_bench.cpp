// Pointer play on large boards: marking the possible targets of an object, dragging it as
// far as it can go, and optimizing a long line of play. Planning happens between two
// frames, so a drag should stay well under 16 ms on a room a player would build.
//
// Boards are generated from fixed seeds so every run measures the same work:
//   room50   50 x 50 open room with 100 objects
//   room100  100 x 100 open room with 400 objects
//   maze100  100 x 100 maze of one-square corridors, half its inner walls knocked out so
//            that corridors form loops, with 40 objects
//   room64, room128, room255  open rooms of the largest sizes with objects as sparse as a
//            player spreads them: 13, 50 and 200
//   maze255  255 x 255 maze like maze100, with 260 objects
// and, for the optimizer, a line of 2,000 random steps on room50 and lines of 1,000 short
// runs on room255 and maze255.
#include "engine/PathSearch.h"
#include "engine/PushRunLines.h"
#include "support/Mazes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace bw;

struct Board {
    StoredLevel level;
    int objectX = 0, objectY = 0;  // the object that is dragged
    int targetX = 0, targetY = 0;  // the possible target farthest from it
};

// Places the objects and the Mover on random free squares and picks the object to drag:
// the one whose farthest possible target lies farthest away.
void Populate(StoredLevel& level, int objects, std::mt19937& rng, Board& board) {
    const int w = level.GetWidth(), h = level.GetHeight();
    std::vector<std::pair<int, int>> free;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (level.GetSquare(std::uint8_t(x), std::uint8_t(y)) == Ground) free.emplace_back(x, y);
    std::shuffle(free.begin(), free.end(), rng);
    for (int i = 0; i < objects; ++i) {
        const auto [x, y] = free[std::size_t(i)];
        // Some objects stand on stores, as in a level under way.
        level.SetSquare(std::uint8_t(x), std::uint8_t(y), i % 4 == 0 ? ObjectStore : Object);
    }
    const auto [mx, my] = free[std::size_t(objects)];
    level.SetSquare(std::uint8_t(mx), std::uint8_t(my), Mover);

    auto map = std::make_unique<TargetMap>();
    int bestSpan = -1;
    for (int i = 0; i < objects; ++i) {
        const auto [ox, oy] = free[std::size_t(i)];
        map->fill(0);
        if (!FindPossibleTargets(level, std::uint8_t(ox), std::uint8_t(oy), *map)) continue;
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                if (!(*map)[MapIndex(std::uint8_t(x), std::uint8_t(y))]) continue;
                const int span = std::abs(x - ox) + std::abs(y - oy);
                if (span > bestSpan) {
                    bestSpan = span;
                    board = {StoredLevel(), ox, oy, x, y};
                }
            }
        }
    }
    board.level = level;
}

Board Room(int size, int objects, unsigned seed) {
    std::mt19937 rng(seed);
    StoredLevel level{std::uint8_t(size), std::uint8_t(size)};
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            const bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            level.SetSquare(std::uint8_t(x), std::uint8_t(y), border ? Wall : Ground);
        }
    }
    Board board;
    Populate(level, objects, rng, board);
    return board;
}

// A maze carved depth-first on the odd squares, then opened in places so corridors form
// loops: in a maze without loops no object gets round a corner.
constexpr int LoopPercent = 50;  // of the walls between two cells

Board Maze(int size, int objects, unsigned seed) {
    std::mt19937 rng(seed);
    StoredLevel level{std::uint8_t(size), std::uint8_t(size)};
    test::CarveMaze(level, rng);
    const int cells = (size - 1) / 2;  // cell (i, j) lies on square (2i + 1, 2j + 1)
    // Knock out some of the walls between two neighbouring cells.
    for (int x = 1; x < 2 * cells; ++x) {
        for (int y = 1; y < 2 * cells; ++y) {
            if ((x + y) % 2 == 0 || level.GetSquare(std::uint8_t(x), std::uint8_t(y)) != Wall)
                continue;
            if (rng() % 100 < unsigned(LoopPercent))
                level.SetSquare(std::uint8_t(x), std::uint8_t(y), Ground);
        }
    }
    Board board;
    Populate(level, objects, rng, board);
    return board;
}

// The boards measured, each built on first use so that a filtered run builds only its own.
struct BoardKind {
    const char* name;
    Board (*make)(int size, int objects, unsigned seed);
    int size, objects;
    unsigned seed;
};
constexpr BoardKind Boards[] = {
    {"room50", Room, 50, 100, 50u},     {"room100", Room, 100, 400, 100u},
    {"maze100", Maze, 100, 40, 1000u},  {"room64", Room, 64, 13, 64u},
    {"room128", Room, 128, 50, 128u},   {"room255", Room, 255, 200, 255u},
    {"maze255", Maze, 255, 260, 2550u},
};
constexpr std::int64_t BoardCount = std::int64_t(std::size(Boards));

const Board& BoardOf(int which) {
    static std::unique_ptr<Board> built[BoardCount];
    std::unique_ptr<Board>& board = built[which];
    if (!board) {
        const BoardKind& kind = Boards[which];
        board = std::make_unique<Board>(kind.make(kind.size, kind.objects, kind.seed));
    }
    return *board;
}

const char* NameOf(int which) { return Boards[which].name; }

void BM_MarkPossibleTargets(benchmark::State& state) {
    const Board& board = BoardOf(int(state.range(0)));
    const auto mode = state.range(1) == 0 ? PushOptimize::Moves : PushOptimize::Pushes;
    PlayingLevel level(board.level);
    auto map = std::make_unique<TargetMap>();
    for (auto _ : state) {
        const bool done = level.MarkPossibleTargets(std::uint8_t(board.objectX),
                                                    std::uint8_t(board.objectY), *map, true,
                                                    mode);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(map->data());
    }
    int marked = 0;
    for (std::uint8_t v : *map) marked += v;
    state.counters["targets"] = marked;
    state.SetLabel(std::string(NameOf(int(state.range(0)))) +
                   (mode == PushOptimize::Moves ? " moves" : " pushes"));
}

void BM_PushObjectTo(benchmark::State& state) {
    const Board& board = BoardOf(int(state.range(0)));
    const auto mode = state.range(1) == 0 ? PushOptimize::Moves : PushOptimize::Pushes;
    PlayingLevel level(board.level);
    for (auto _ : state) {
        const bool planned =
            level.PushObjectTo(std::uint8_t(board.objectX), std::uint8_t(board.objectY),
                               std::uint8_t(board.targetX), std::uint8_t(board.targetY), true,
                               mode);
        if (!planned) state.SkipWithError("no plan");
        benchmark::DoNotOptimize(level.RedoList().data());
    }
    int pushes = 0;
    for (std::int32_t r : level.RedoList()) pushes += (r & MovePush) != 0;
    state.counters["steps"] = double(level.RedoList().size());
    state.counters["pushes"] = pushes;
    state.SetLabel(std::string(NameOf(int(state.range(0)))) +
                   (mode == PushOptimize::Moves ? " moves" : " pushes"));
}

// A line of 2,000 steps in random directions on the 50 x 50 room: it bumps into objects and
// pushes them about, which makes many short push sessions to re-plan.
std::string RandomLine(const StoredLevel& stored, int steps, unsigned seed) {
    std::mt19937 rng(seed);
    PlayingLevel level(stored);
    const std::int32_t directions[4] = {MoveUp, MoveLeft, MoveRight, MoveDown};
    std::int32_t direction = MoveRight;
    while (level.GetMoveCount() < steps) {
        // Keep going the same way for a while, as players do.
        if (rng() % 4 == 0) direction = directions[rng() % 4];
        level.DoMove(std::uint16_t(direction), false);
    }
    return level.GetMoveString();
}

void BM_Optimize(benchmark::State& state) {
    const Board& board = BoardOf(0);
    const auto mode = state.range(0) == 0 ? PushOptimize::Moves : PushOptimize::Pushes;
    const std::string line = RandomLine(board.level, 2000, 2000u);
    PlayingLevel level(board.level);
    bool optimized = false;
    for (auto _ : state) {
        state.PauseTiming();
        level.Reset();
        level.PlayMoveString(line);
        state.ResumeTiming();
        optimized = level.Optimize(true, mode);
        benchmark::DoNotOptimize(optimized);
    }
    level.Reset();
    level.PlayMoveString(line);
    state.counters["sessions"] = level.GetBoxChangeCount();
    state.counters["pushes"] = level.GetPushCount();
    level.Optimize(true, mode);
    state.counters["optimized_moves"] = level.GetMoveCount();
    state.SetLabel(std::string(optimized ? "" : "FAILED ") +
                   (mode == PushOptimize::Moves ? "moves" : "pushes"));
}

// Optimizing a line of many short runs, one object after another, on the 255 x 255 room
// and maze: per run, the cost should follow the squares the search visits, not the size of
// the board.
void BM_OptimizeManyRuns(benchmark::State& state) {
    const Board& board = BoardOf(int(state.range(0)));
    const int runs = int(state.range(1));
    const std::string line = test::ManyRunsLine(board.level, runs, unsigned(runs));
    PlayingLevel level(board.level);
    bool optimized = true;
    for (auto _ : state) {
        state.PauseTiming();
        level.Reset();
        level.PlayMoveString(line);
        state.ResumeTiming();
        optimized = level.Optimize(true, PushOptimize::Moves) && optimized;
        benchmark::DoNotOptimize(level.History().data());
    }
    if (!optimized) state.SkipWithError("the optimizer failed");
    level.Reset();
    level.PlayMoveString(line);
    state.counters["moves"] = level.GetMoveCount();
    state.counters["runs"] = level.GetBoxChangeCount();
    level.Optimize(true, PushOptimize::Moves);
    state.counters["optimized_moves"] = level.GetMoveCount();
    state.SetLabel(NameOf(int(state.range(0))));
}

}  // namespace

BENCHMARK(BM_MarkPossibleTargets)
    ->ArgsProduct({benchmark::CreateDenseRange(0, BoardCount - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PushObjectTo)
    ->ArgsProduct({benchmark::CreateDenseRange(0, BoardCount - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Optimize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptimizeManyRuns)
    ->ArgsProduct({{5, 6}, {1000}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
