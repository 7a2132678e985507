// The Mover's flood fill, planned walks, object drags and possible targets.
#include "engine/PathSearch.h"

#include "support/PlayedBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace bw {
namespace {

using test::Game;
using test::Grid;
using test::Rows;
using Records = std::vector<std::int32_t>;

// Letters of planned steps in the order they will be performed (the back comes first).
std::string Letters(const Records& planned) {
    std::string text;
    for (auto it = planned.rbegin(); it != planned.rend(); ++it) text += MoveLetter(*it);
    return text;
}

// Redoes everything and insists that every step is performed.
void RedoAll(PlayingLevel& level) {
    while (level.CanRedo()) {
        const std::int32_t result = level.Redo();
        ASSERT_NE(result & MoveDone, 0) << "a planned step was blocked";
    }
}

std::unique_ptr<DistanceMap> FreshMap(const Level& level) {
    auto map = std::make_unique<DistanceMap>();
    map->fill(-7);  // what lies beyond the level must never be touched
    ClearDistances(level, *map);
    return map;
}

std::unique_ptr<TargetMap> MapOf(std::uint8_t fill) {
    auto map = std::make_unique<TargetMap>();
    map->fill(fill);
    return map;
}

constexpr auto Moves = PushOptimize::Moves;
constexpr auto Pushes = PushOptimize::Pushes;

// ---- Flood fill -----------------------------------------------------------------------

TEST(FloodFill, DistancesFollowTheBlockingMask) {
    // Objects block the Mover's mask but not the wall-only mask; None never blocks.
    const StoredLevel level = Grid({
        "######",
        "#@ $ #",
        "#~####",
        "# ####",
        "######",
    });
    auto map = FreshMap(level);
    FloodFill(level, *map, 1, 1, MoverBlockMask);
    const auto d = [&](int x, int y) { return (*map)[MapIndex(std::uint8_t(x), std::uint8_t(y))]; };
    EXPECT_EQ(d(1, 1), 0);
    EXPECT_EQ(d(2, 1), 1);
    EXPECT_EQ(d(3, 1), -1);  // the object
    EXPECT_EQ(d(4, 1), -1);  // behind it
    EXPECT_EQ(d(1, 2), 1);   // None is walked over
    EXPECT_EQ(d(1, 3), 2);
    EXPECT_EQ(d(0, 0), -1);
    EXPECT_EQ((*map)[MapIndex(6, 0)], -7) << "beyond the level";
    EXPECT_EQ((*map)[MapIndex(0, 5)], -7) << "beyond the level";

    auto walls = FreshMap(level);
    FloodFill(level, *walls, 1, 1, WallMask);
    EXPECT_EQ((*walls)[MapIndex(3, 1)], 2);
    EXPECT_EQ((*walls)[MapIndex(4, 1)], 3);
}

TEST(FloodFill, ReadsTheGivenSquaresInsteadOfTheLevel) {
    const StoredLevel level = Grid({"#####", "#@ $#", "#####"});
    auto grid = std::make_unique<SquareGrid>();
    grid->fill(None);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y)
            (*grid)[MapIndex(std::uint8_t(x), std::uint8_t(y))] =
                level.GetSquare(std::uint8_t(x), std::uint8_t(y));
    (*grid)[MapIndex(2, 1)] = Object;
    (*grid)[MapIndex(3, 1)] = Ground;
    // Outside the level's own size nothing is read, whatever the grid says there.
    (*grid)[MapIndex(5, 1)] = Ground;

    auto map = FreshMap(level);
    FloodFill(level, *map, 1, 1, MoverBlockMask, grid.get());
    EXPECT_EQ((*map)[MapIndex(2, 1)], -1);
    EXPECT_EQ((*map)[MapIndex(3, 1)], -1);

    (*grid)[MapIndex(2, 1)] = Ground;
    auto open = FreshMap(level);
    FloodFill(level, *open, 1, 1, MoverBlockMask, grid.get());
    EXPECT_EQ((*open)[MapIndex(3, 1)], 2);
    EXPECT_EQ((*open)[MapIndex(4, 1)], -1);
    EXPECT_EQ((*open)[MapIndex(5, 1)], -7);
}

TEST(FloodFill, FillToStopsWhenTheTargetIsTaken) {
    const StoredLevel level = Grid({
        "#####",
        "#@  #",
        "#   #",
        "#####",
    });
    auto map = FreshMap(level);
    FloodFillTo(level, *map, 1, 1, 2, 1, MoverBlockMask);
    EXPECT_EQ((*map)[MapIndex(2, 1)], 1);
    EXPECT_EQ((*map)[MapIndex(2, 2)], 2) << "queued before the target was taken";
    EXPECT_EQ((*map)[MapIndex(3, 1)], -1) << "never queued";
    EXPECT_EQ((*map)[MapIndex(3, 2)], -1) << "never queued";

    // Walking back reads only distances up to the target's, which a stopped fill has.
    auto stoppedMap = FreshMap(level);
    auto fullMap = FreshMap(level);
    FloodFillTo(level, *stoppedMap, 1, 1, 3, 2, MoverBlockMask);
    FloodFill(level, *fullMap, 1, 1, MoverBlockMask);
    Records stopped, complete;
    AppendWalkSteps(level, *stoppedMap, 3, 2, stopped);
    AppendWalkSteps(level, *fullMap, 3, 2, complete);
    EXPECT_EQ(stopped, complete);
    EXPECT_EQ(Letters(stopped), "rrd");
}

// ---- Walks ----------------------------------------------------------------------------

TEST(WalkTo, UnreachableSquaresKeepTheRedoList) {
    Game g({
        "########",
        "#@ $#  #",
        "#  ## .#",
        "########",
    });
    g.play.SetRedoList({MoveDone | MoveUp, MoveDone | MoveLeft});
    const Records kept = g.play.RedoList();
    struct Case {
        int x, y;
        const char* what;
    };
    const Case cases[] = {
        {0, 0, "a wall"},        {3, 1, "an object"},       {5, 1, "floor cut off by it"},
        {6, 2, "a store cut off"}, {8, 1, "beyond the width"}, {1, 4, "beyond the height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(g.play.WalkTo(std::uint8_t(c.x), std::uint8_t(c.y)));
        EXPECT_EQ(g.play.RedoList(), kept);
    }

    EXPECT_TRUE(g.play.WalkTo(1, 1)) << "the Mover's own square";
    EXPECT_TRUE(g.play.RedoList().empty());
}

TEST(WalkTo, PrefersThePredecessorAboveThenLeftThenRightThenBelow) {
    struct Case {
        Rows rows;
        int x, y;
        const char* walk;
    };
    const Case cases[] = {
        // Walking back from the far corner, the square above wins: the walk goes along
        // the top row first.
        {{"#####", "#@  #", "#   #", "#   #", "#####"}, 3, 3, "rrdd"},
        // Around a wall block both ways are equally long; left of the target wins.
        {{"#######", "#  @  #", "# ### #", "#     #", "#######"}, 3, 3, "llddrr"},
        // Nothing above or to the left of the target: right wins over below.
        {{"#####", "#   #", "#   #", "#  @#", "#####"}, 1, 1, "uull"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walk);
        Game g(c.rows);
        ASSERT_TRUE(g.play.WalkTo(std::uint8_t(c.x), std::uint8_t(c.y)));
        EXPECT_EQ(Letters(g.play.RedoList()), c.walk);
        RedoAll(g.play);
        std::uint8_t mx, my;
        ASSERT_TRUE(g.play.FindMover(mx, my));
        EXPECT_EQ(mx, c.x);
        EXPECT_EQ(my, c.y);
    }
}

TEST(WalkTo, MarksTheWalkAsOneGroup) {
    Game g({"######", "#@   #", "######"});
    ASSERT_TRUE(g.play.WalkTo(2, 1));
    EXPECT_EQ(g.play.RedoList(),
              Records({MoveDone | MoveGroupFirst | MoveGroupLast | MoveRight}));

    ASSERT_TRUE(g.play.WalkTo(4, 1));
    // Back of the list first: first, inner, last.
    EXPECT_EQ(g.play.RedoList(), Records({MoveDone | MoveGroupLast | MoveRight,
                                          MoveDone | MoveGroupInner | MoveRight,
                                          MoveDone | MoveGroupFirst | MoveRight}));
    EXPECT_EQ(g.play.RedoGroup() & ~MoveSolved, MoveDone | MoveGroupLast | MoveRight);
    EXPECT_EQ(g.play.GetMoveCount(), 3);
    EXPECT_EQ(g.play.UndoGroup(), MoveDone | MoveGroupFirst | MoveRight);
    EXPECT_EQ(g.play.GetMoveCount(), 0);
}

// ---- Drags ----------------------------------------------------------------------------

TEST(PushObjectTo, PlansWalksAndPushesAsOneGroup) {
    Game g({"#########", "#@ $   .#", "#########"});
    ASSERT_TRUE(g.play.PushObjectTo(3, 1, 7, 1, true, Pushes));
    EXPECT_EQ(g.play.RedoList(),
              Records({MoveDone | MovePush | MoveGroupLast | MoveRight,
                       MoveDone | MovePush | MoveGroupInner | MoveRight,
                       MoveDone | MovePush | MoveGroupInner | MoveRight,
                       MoveDone | MovePush | MoveGroupInner | MoveRight,
                       MoveDone | MoveGroupFirst | MoveRight}));
    EXPECT_EQ(g.play.GetMoveCount(), 0) << "planning changes no square";
    std::int32_t last = 0;
    while (g.play.CanRedo()) last = g.play.Redo();
    EXPECT_NE(last & MoveSolved, 0);
    EXPECT_EQ(g.play.GetPushCount(), 4);
}

TEST(PushObjectTo, RefusesAndKeepsTheRedoList) {
    Game g({
        "########",
        "#@ $  .#",
        "#  ##  #",
        "#  @####",
        "########",
    });
    const Records kept = {MoveDone | MoveDown};
    struct Case {
        int ox, oy, tx, ty;
        bool mousePushing;
        const char* what;
    };
    const Case cases[] = {
        {3, 1, 5, 1, false, "mouse pushing off"},
        {2, 1, 5, 1, true, "no object on the square"},
        {3, 1, 3, 3, true, "two Movers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.play.SetRedoList(kept);
        EXPECT_FALSE(g.play.PushObjectTo(std::uint8_t(c.ox), std::uint8_t(c.oy),
                                         std::uint8_t(c.tx), std::uint8_t(c.ty), c.mousePushing,
                                         Moves));
        EXPECT_EQ(g.play.RedoList(), kept);
    }

    Game one({
        "########",
        "#@ $  .#",
        "#  ##  #",
        "########",
    });
    const Case unreachable[] = {
        {3, 1, 1, 2, true, "behind the object's back"},
        {3, 1, 5, 2, true, "a square no push leads to"},
        {3, 1, 0, 0, true, "a wall"},
        {3, 1, 255, 255, true, "no target at all"},
        {3, 1, 9, 1, true, "beyond the level"},
    };
    for (const Case& c : unreachable) {
        SCOPED_TRACE(c.what);
        for (PushOptimize mode : {Moves, Pushes}) {
            one.play.SetRedoList(kept);
            EXPECT_FALSE(one.play.PushObjectTo(std::uint8_t(c.ox), std::uint8_t(c.oy),
                                               std::uint8_t(c.tx), std::uint8_t(c.ty), true,
                                               mode));
            EXPECT_EQ(one.play.RedoList(), kept);
        }
    }
    // Already there: an empty plan, and the old redo list is gone.
    one.play.SetRedoList(kept);
    EXPECT_TRUE(one.play.PushObjectTo(3, 1, 3, 1, true, Moves));
    EXPECT_TRUE(one.play.RedoList().empty());
}

TEST(PushObjectTo, OptimizeModeChoosesBetweenMovesAndPushes) {
    // Two pushes (down, right) need a long walk round to the top of the object; four
    // pushes starting to the left save two moves.
    const Rows rows = {
        "######",
        "##  ##",
        "#  $@#",
        "#   .#",
        "######",
    };
    Game g(rows);
    ASSERT_TRUE(g.play.PushObjectTo(3, 2, 4, 3, true, Moves));
    EXPECT_EQ(Letters(g.play.RedoList()), "LulDldRR");
    RedoAll(g.play);
    EXPECT_TRUE(g.play.IsSolved());
    EXPECT_EQ(g.play.GetMoveCount(), 8);
    EXPECT_EQ(g.play.GetPushCount(), 4);

    Game h(rows);
    ASSERT_TRUE(h.play.PushObjectTo(3, 2, 4, 3, true, Pushes));
    EXPECT_EQ(Letters(h.play.RedoList()), "dlluurDldR");
    RedoAll(h.play);
    EXPECT_TRUE(h.play.IsSolved());
    EXPECT_EQ(h.play.GetMoveCount(), 10);
    EXPECT_EQ(h.play.GetPushCount(), 2);
}

TEST(PushObjectTo, AmongEqualResultsTheFirstFoundWins) {
    // Down-then-right and right-then-down both cost five moves and two pushes; pushes
    // down are tried before pushes right, so that way is found first.
    for (PushOptimize mode : {Moves, Pushes}) {
        Game g({"######", "#@   #", "# $  #", "#    #", "#    #", "######"});
        ASSERT_TRUE(g.play.PushObjectTo(2, 2, 3, 3, true, mode));
        EXPECT_EQ(Letters(g.play.RedoList()), "rDldR");
    }
}

TEST(PushObjectTo, PushesThroughTheMoversStartAndFreesTheStoreBelow) {
    // The first push moves the object onto the square the Mover stood on before he
    // walked round, and the store under the object comes free.
    for (PushOptimize mode : {Moves, Pushes}) {
        Game g({
            "#######",
            "#     #",
            "# *@  #",
            "#     #",
            "#######",
        });
        ASSERT_TRUE(g.play.PushObjectTo(2, 2, 4, 2, true, mode));
        EXPECT_EQ(Letters(g.play.RedoList()), "ulldRR");
        RedoAll(g.play);
        EXPECT_EQ(g.play.GetSquare(4, 2), Object);
        EXPECT_EQ(g.play.GetSquare(3, 2), Mover);
        EXPECT_EQ(g.play.GetSquare(2, 2), Store);
    }

    // In a corridor the Mover cannot get behind the object: only one way is open.
    Game corridor({"#######", "# *@  #", "#######"});
    EXPECT_FALSE(corridor.play.PushObjectTo(2, 1, 4, 1, true, Moves));
    ASSERT_TRUE(corridor.play.PushObjectTo(2, 1, 1, 1, true, Moves));
    EXPECT_EQ(corridor.play.RedoList(),
              Records({MoveDone | MovePush | MoveGroupFirst | MoveGroupLast | MoveLeft}));
}

// ---- Possible targets -----------------------------------------------------------------

std::vector<std::pair<int, int>> Marked(const TargetMap& map, const Level& level) {
    std::vector<std::pair<int, int>> squares;
    for (int x = 0; x < level.GetWidth(); ++x)
        for (int y = 0; y < level.GetHeight(); ++y)
            if (map[MapIndex(std::uint8_t(x), std::uint8_t(y))]) squares.emplace_back(x, y);
    return squares;
}

TEST(MarkPossibleTargets, MarksWhereTheObjectCanGo) {
    using Squares = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        Rows rows;
        int ox, oy;
        Squares marked;
    };
    const Case cases[] = {
        {"a corridor pushed one way only",
         {"#########", "#@ $   .#", "#########"}, 3, 1,
         {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
        {"a corner: only its own square",
         {"#####", "#$  #", "#  @#", "#####"}, 1, 1, {{1, 1}}},
        {"no side within reach: nothing",
         {"#######", "#@#$  #", "#######"}, 3, 1, {}},
        {"a corridor the Mover enters from both sides",
         {"#######", "#  $  #", "## # ##", "##@  ##", "#######"}, 3, 1,
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (PushOptimize mode : {Moves, Pushes}) {
            Game g(c.rows);
            auto map = MapOf(9);
            ASSERT_TRUE(g.play.MarkPossibleTargets(std::uint8_t(c.ox), std::uint8_t(c.oy),
                                                   *map, true, mode));
            EXPECT_EQ(Marked(*map, g.play), c.marked);
            // The level's other squares are cleared, the rest of the map is not touched.
            EXPECT_EQ((*map)[MapIndex(0, 0)], 0);
            EXPECT_EQ((*map)[MapIndex(g.play.GetWidth(), 0)], 9);
            EXPECT_EQ((*map)[MapIndex(0, g.play.GetHeight())], 9);
        }
    }
}

TEST(MarkPossibleTargets, RefusesWithoutMousePushingOrWithoutAnObject) {
    Game g({"#########", "#@ $   .#", "#########"});
    auto map = MapOf(5);
    EXPECT_FALSE(g.play.MarkPossibleTargets(3, 1, *map, false, Moves));
    EXPECT_FALSE(g.play.MarkPossibleTargets(2, 1, *map, true, Moves));
    EXPECT_FALSE(g.play.MarkPossibleTargets(200, 1, *map, true, Moves));
    EXPECT_TRUE(std::all_of(map->begin(), map->end(), [](std::uint8_t v) { return v == 5; }));
}

// ---- The search as first written --------------------------------------------------------
//
// Every queued state carries a whole copy of its board and of its path, and the path is
// copied into every child. Slow, but a direct reading of the rules, so the fast search
// must agree with it step record for step record.

struct LiteralCost {
    std::int32_t pushes = -1;
    std::int32_t moves = -1;
};

struct LiteralState {
    std::uint8_t ox, oy;
    std::int32_t pushes, moves;
    std::vector<Square> board;  // column by column, like the level
    Records path;               // newest first: the back is the first step
};

std::optional<Records> LiteralFindPushPath(const Level& level, std::vector<LiteralCost>& table,
                                           std::uint8_t ox, std::uint8_t oy, std::uint8_t tx,
                                           std::uint8_t ty, PushOptimize mode, bool buildPath) {
    const int w = level.GetWidth(), h = level.GetHeight();
    const bool movesFirst = mode == Moves;
    auto better = [movesFirst](std::int32_t p, std::int32_t m, std::int32_t bp, std::int32_t bm) {
        return movesFirst ? (m < bm || (m == bm && p < bp)) : (p < bp || (p == bp && m < bm));
    };
    auto grid = std::make_unique<SquareGrid>();
    auto distances = std::make_unique<DistanceMap>();
    const int dxs[4] = {0, 0, -1, 1}, dys[4] = {-1, 1, 0, 0};
    const std::int32_t directions[4] = {MoveUp, MoveDown, MoveLeft, MoveRight};

    std::deque<LiteralState> queue;
    queue.push_back({ox, oy, 0, 0, level.Squares(), {}});
    std::vector<LiteralState> results;
    while (!queue.empty()) {
        LiteralState current = std::move(queue.front());
        queue.pop_front();
        if (current.ox == tx && current.oy == ty) results.push_back(current);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                (*grid)[MapIndex(std::uint8_t(x), std::uint8_t(y))] = current.board[x * h + y];
        int moverIndex = -1;
        for (int i = 0; i < w * h; ++i)
            if (current.board[i] & MoverMask) moverIndex = i;
        for (int i = 0; i < 4; ++i) {
            const int sx = current.ox - dxs[i], sy = current.oy - dys[i];
            const int dx = current.ox + dxs[i], dy = current.oy + dys[i];
            const bool sInside = sx >= 0 && sy >= 0 && sx < w && sy < h;
            const bool dInside = dx >= 0 && dy >= 0 && dx < w && dy < h;
            if (moverIndex < 0) continue;
            ClearDistances(level, *distances);
            FloodFillTo(level, *distances, std::uint8_t(moverIndex / h),
                        std::uint8_t(moverIndex % h), std::uint8_t(sx), std::uint8_t(sy),
                        MoverBlockMask, grid.get());
            // A side off the level is one the fill never reaches.
            const std::int32_t walk =
                sInside ? (*distances)[MapIndex(std::uint8_t(sx), std::uint8_t(sy))] : -1;
            if (walk == -1) continue;
            Records walkSteps;
            if (buildPath)
                AppendWalkSteps(level, *distances, std::uint8_t(sx), std::uint8_t(sy), walkSteps);
            const std::int32_t p = current.pushes, m = current.moves + walk;
            LiteralCost& entry = table[(std::size_t(current.ox) * h + current.oy) * 4 + i];
            if (entry.pushes != -1 && !better(p, m, entry.pushes, entry.moves)) continue;
            entry = {p, m};
            if (!sInside || !dInside || !(current.board[dx * h + dy] & PushableMask)) continue;
            LiteralState child{std::uint8_t(dx), std::uint8_t(dy), p + 1, m + 1, current.board, {}};
            child.board[moverIndex] = Square(child.board[moverIndex] >> 4);
            Square& objectSquare = child.board[current.ox * h + current.oy];
            objectSquare = Square(objectSquare << 2);
            child.board[dx * h + dy] = Square(child.board[dx * h + dy] << 2);
            if (buildPath) {
                child.path.push_back(PlannedPush | directions[i]);
                child.path.insert(child.path.end(), walkSteps.begin(), walkSteps.end());
                child.path.insert(child.path.end(), current.path.begin(), current.path.end());
            }
            queue.push_back(std::move(child));
        }
    }
    if (!buildPath || results.empty()) return std::nullopt;
    std::size_t best = 0;
    for (std::size_t i = 1; i < results.size(); ++i)
        if (better(results[i].pushes, results[i].moves, results[best].pushes,
                   results[best].moves))
            best = i;
    Records path = results[best].path;
    MarkGroup(path);
    return path;
}

std::vector<std::uint8_t> LiteralTargets(const Level& level, std::uint8_t ox, std::uint8_t oy,
                                         PushOptimize mode) {
    const int w = level.GetWidth(), h = level.GetHeight();
    std::vector<LiteralCost> table(std::size_t(w) * h * 4);
    LiteralFindPushPath(level, table, ox, oy, 255, 255, mode, false);
    std::vector<std::uint8_t> marks(std::size_t(w) * h, 0);
    for (std::size_t i = 0; i < marks.size(); ++i)
        for (int k = 0; k < 4; ++k)
            if (table[i * 4 + k].pushes != -1) marks[i] = 1;
    return marks;
}

struct RandomBoard {
    StoredLevel level;
    std::vector<std::pair<int, int>> objects;
    bool hasNone = false;
};

// Small boards of every kind the search meets: rooms and mazes, with and without a ring of
// walls (so objects may stand on the edge), stores under objects and the Mover, and
// sometimes None squares inside that the Mover walks over but no object enters.
RandomBoard MakeRandomBoard(std::mt19937& rng) {
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    const int w = 3 + pick(8), h = 3 + pick(8);
    const bool ring = pick(4) != 0;
    const int wallPercent = pick(25), nonePercent = pick(3) == 0 ? 8 : 0;
    RandomBoard b{StoredLevel(std::uint8_t(w), std::uint8_t(h)), {}, false};
    std::vector<std::pair<int, int>> free;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            Square code = Ground;
            if ((ring && border) || pick(100) < wallPercent) code = Wall;
            else if (pick(100) < nonePercent) code = None;
            else if (pick(100) < 20) code = Store;
            if (code == None) b.hasNone = true;
            b.level.SetSquare(std::uint8_t(x), std::uint8_t(y), code);
            if (code & FreeMask) free.emplace_back(x, y);
        }
    }
    std::shuffle(free.begin(), free.end(), rng);
    if (free.size() < 2) return b;
    const int objects = 1 + pick(std::min<int>(4, int(free.size()) - 1));
    for (int i = 0; i <= objects; ++i) {
        const auto [x, y] = free[std::size_t(i)];
        const Square under = b.level.GetSquare(std::uint8_t(x), std::uint8_t(y));
        // The last one chosen is the Mover.
        b.level.SetSquare(std::uint8_t(x), std::uint8_t(y),
                          Square(i < objects ? under << 2 : under << 4));
        if (i < objects) b.objects.emplace_back(x, y);
    }
    return b;
}

TEST(FindPushPath, AgreesWithTheSearchAsFirstWrittenOnRandomBoards) {
    std::mt19937 rng(0x5eed2201u);
    int compared = 0, planned = 0;
    for (int n = 0; n < 300; ++n) {
        RandomBoard b = MakeRandomBoard(rng);
        const Level& level = b.level;
        const int w = level.GetWidth(), h = level.GetHeight();
        for (const auto& [ox, oy] : b.objects) {
            for (PushOptimize mode : {Moves, Pushes}) {
                SCOPED_TRACE("board " + std::to_string(n) + ", object (" + std::to_string(ox) +
                             "," + std::to_string(oy) + "), mode " +
                             std::to_string(int(mode)));
                std::vector<std::uint8_t> expected =
                    LiteralTargets(level, std::uint8_t(ox), std::uint8_t(oy), mode);
                auto map = MapOf(3);
                ASSERT_TRUE(FindPossibleTargets(level, std::uint8_t(ox), std::uint8_t(oy), *map));
                for (int x = 0; x < w; ++x)
                    for (int y = 0; y < h; ++y)
                        ASSERT_EQ((*map)[MapIndex(std::uint8_t(x), std::uint8_t(y))],
                                  expected[std::size_t(x) * h + y])
                            << "mark at (" << x << "," << y << ")";

                for (int tx = 0; tx < w; ++tx) {
                    for (int ty = 0; ty < h; ++ty) {
                        const auto at = "target (" + std::to_string(tx) + "," + std::to_string(ty) + ")";
                        const std::optional<Records> fast =
                            FindPushPath(level, std::uint8_t(ox), std::uint8_t(oy),
                                         std::uint8_t(tx), std::uint8_t(ty), mode);
                        ++compared;
                        // The search meets every square the object can be pushed to, so
                        // where it marks nothing no drag can end.
                        if (!expected[std::size_t(tx) * h + ty] && (tx != ox || ty != oy)) {
                            ASSERT_FALSE(fast.has_value()) << at;
                            continue;
                        }
                        std::vector<LiteralCost> table(std::size_t(w) * h * 4);
                        const std::optional<Records> slow =
                            LiteralFindPushPath(level, table, std::uint8_t(ox), std::uint8_t(oy),
                                                std::uint8_t(tx), std::uint8_t(ty), mode, true);
                        ASSERT_TRUE(slow.has_value()) << at;
                        ASSERT_TRUE(fast.has_value()) << at;
                        ASSERT_EQ(*slow, *fast) << at;
                        ++planned;
                        if (b.hasNone) continue;  // walks over None cannot be played
                        // The plan plays through and leaves the object on the target.
                        PlayingLevel play(b.level);
                        play.SetRedoList(*fast);
                        RedoAll(play);
                        EXPECT_NE(play.GetSquare(std::uint8_t(tx), std::uint8_t(ty)) & ObjectMask,
                                  0);
                    }
                }
            }
        }
    }
    // The boards must exercise the search, not just refuse it.
    EXPECT_GT(planned, compared / 20);
}

}  // namespace
}  // namespace bw
