// Re-planning a whole line of play run by run.
#include "engine/PathSearch.h"
#include "engine/PushRunLines.h"
#include "engine/ReferencePathSearch.h"

#include "support/Mazes.h"
#include "support/PlayedBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bw {
namespace {

using test::Game;
using test::Rows;

constexpr auto Moves = PushOptimize::Moves;
constexpr auto Pushes = PushOptimize::Pushes;

const Rows kRoom = {
    "#######",
    "#@    #",
    "#  $  #",
    "#    .#",
    "#######",
};

// The board the played line leaves, to compare with the optimized one.
std::vector<Square> EndOf(const Rows& rows, const std::string& line) {
    Game g(rows);
    g.play.PlayMoveString(line);
    while (g.play.CanRedo()) g.play.Redo();
    return g.play.Squares();
}

bool HasGroupBits(const std::vector<std::int32_t>& records) {
    return std::any_of(records.begin(), records.end(),
                       [](std::int32_t r) { return (r & MoveGroupMask) != 0; });
}

TEST(Optimize, ReplansEachRunAndTheFinalWalk) {
    struct Case {
        const char* what;
        Rows rows;
        std::string line;
        PushOptimize mode;
        const char* optimized;
    };
    const Case cases[] = {
        // Aimless steps go; of the equally short plans the one pushing down first is found
        // first. The Mover then walks to where the line left him.
        {"wandering", kRoom, "rlrlrdRRurD", Pushes, "rrDldRRur*"},
        {"wandering, part of it still to redo", kRoom, "rlrlrdRR*urD", Moves, "rrDldRRur*"},
        {"no pushes: one shortest walk", kRoom, "rrllddrr*ll", Moves, "dd*"},
        {"not solved yet", kRoom, "rrrrdlL", Pushes, "rrrdL*"},
        // The same object, one mode trading pushes for moves and the other the reverse.
        {"fewest moves",
         {"######", "##  ##", "#  $@#", "#   .#", "######"}, "dlluurDldR", Moves, "LulDldRR*"},
        {"fewest pushes",
         {"######", "##  ##", "#  $@#", "#   .#", "######"}, "LulDldRR", Pushes, "dlluurDldR*"},
        // The last run brings its object back where it was: it is left out, only the walk
        // remains.
        {"last run returns its object",
         {"#######", "#     #", "#@$   #", "#     #", "#######"}, "RurrdL", Moves, "urrd*"},
        // An earlier run that returns its object plans nothing; the next run is planned
        // from there.
        {"earlier run returns its object",
         {"#######", "#     #", "#@$   #", "#   $ #", "#######"}, "RurrdLrrdL", Moves,
         "urrrrddL*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g(c.rows);
        g.play.PlayMoveString(c.line);
        ASSERT_TRUE(g.play.Optimize(true, c.mode));
        EXPECT_EQ(g.play.GetMoveString(), c.optimized);
        EXPECT_EQ(g.play.Squares(), EndOf(c.rows, c.line));
        EXPECT_FALSE(g.play.CanRedo());
        EXPECT_FALSE(HasGroupBits(g.play.History()));
    }
}

TEST(Optimize, KeepsTheOrderOfRunsOnSeveralObjects) {
    // Object A, then B, then A again: three runs, each re-planned where it was played.
    const Rows rows = {
        "#########",
        "#@      #",
        "# $     #",
        "#    $  #",
        "#       #",
        "#########",
    };
    const std::string line = "dRRlrurrrddLLU";
    Game g(rows);
    g.play.PlayMoveString(line);
    ASSERT_EQ(g.play.GetBoxChangeCount(), 3);
    const int pushes = g.play.GetPushCount();
    const int moves = g.play.GetMoveCount();

    ASSERT_TRUE(g.play.Optimize(true, Moves));
    EXPECT_EQ(g.play.Squares(), EndOf(rows, line));
    EXPECT_EQ(g.play.GetBoxChangeCount(), 3);
    EXPECT_EQ(g.play.GetPushCount(), pushes);
    EXPECT_LT(g.play.GetMoveCount(), moves);
}

TEST(Optimize, EmptyLineSucceedsAtTheStart) {
    Game g(kRoom);
    EXPECT_TRUE(g.play.Optimize(true, Moves));
    EXPECT_EQ(g.play.GetMoveString(), "*");
    EXPECT_EQ(g.play.Squares(), g.stored.Squares());

    PlayingLevel unlinked;
    EXPECT_FALSE(unlinked.Optimize(true, Moves)) << "no stored level to start from";
}

TEST(Optimize, WithoutMousePushingOnlyWalksCanBeReplanned) {
    Game g(kRoom);
    g.play.PlayMoveString("rlrlrdRR*urD");
    EXPECT_FALSE(g.play.Optimize(false, Moves));
    // The level stands at the end of its line, with all of it done.
    EXPECT_EQ(g.play.GetMoveString(), "rlrlrdRRurD*");
    EXPECT_EQ(g.play.Squares(), EndOf(kRoom, "rlrlrdRRurD"));

    Game walk(kRoom);
    walk.play.PlayMoveString("rrllddrr*ll");
    EXPECT_TRUE(walk.play.Optimize(false, Moves));
    EXPECT_EQ(walk.play.GetMoveString(), "dd*");
}

TEST(Optimize, LineOfPlannedGroupsLosesItsGroupBits) {
    Game g(kRoom);
    ASSERT_TRUE(g.play.PushObjectTo(3, 2, 5, 3, true, Pushes));
    while (g.play.CanRedo()) g.play.Redo();
    ASSERT_TRUE(g.play.WalkTo(1, 1));
    while (g.play.CanRedo()) g.play.Redo();
    ASSERT_TRUE(HasGroupBits(g.play.History()));
    const std::vector<Square> end = g.play.Squares();
    const int moves = g.play.GetMoveCount();

    ASSERT_TRUE(g.play.Optimize(true, Pushes));
    EXPECT_FALSE(HasGroupBits(g.play.History()));
    EXPECT_EQ(g.play.Squares(), end);
    EXPECT_EQ(g.play.GetMoveCount(), moves) << "a planned line is already the best";
    EXPECT_TRUE(g.play.IsSolved());
}

// ---- Long lines on large boards ---------------------------------------------------------

// The optimizer's steps once more, with the object search before its rewrite planning the
// runs: the optimized line, or none when the boards at the end differ.
std::optional<std::string> OptimizeWithTheSearchBefore(const StoredLevel& stored,
                                                       const std::string& line,
                                                       PushOptimize mode) {
    PlayingLevel real(stored), scratch(stored);
    real.PlayMoveString(line);
    while (real.Undo() != 0) {
    }
    std::uint8_t mx = 0, my = 0;
    if (!real.FindMover(mx, my)) return std::nullopt;
    int startX = -1, startY = -1, endX = -1, endY = -1, boxChanges = 0;
    auto replan = [&] {
        const std::optional<std::vector<std::int32_t>> path = test::ReferenceFindPushPath(
            scratch, std::uint8_t(startX), std::uint8_t(startY), std::uint8_t(endX),
            std::uint8_t(endY), mode);
        if (path) scratch.SetRedoList(*path);
        while (scratch.CanRedo()) scratch.Redo();
    };
    while (real.CanRedo()) {
        const std::int32_t result = real.Redo();
        mx = std::uint8_t(mx + DirectionDx(result));
        my = std::uint8_t(my + DirectionDy(result));
        if (real.GetBoxChangeCount() > boxChanges) {
            if (boxChanges != 0) replan();
            startX = mx;
            startY = my;
            boxChanges = real.GetBoxChangeCount();
        }
        if (result & MovePush) {
            endX = mx + DirectionDx(result);
            endY = my + DirectionDy(result);
        }
    }
    if (endX != startX || endY != startY) replan();
    std::uint8_t sx = 0, sy = 0;
    if (!scratch.FindMover(sx, sy) || sx != mx || sy != my) {
        scratch.WalkTo(mx, my);
        while (scratch.CanRedo()) scratch.Redo();
    }
    if (scratch.Squares() != real.Squares()) return std::nullopt;
    return scratch.GetMoveString();
}

// Objects (a quarter on stores) and the Mover on random Ground squares.
void Scatter(StoredLevel& level, int objects, std::mt19937& rng) {
    std::vector<std::pair<int, int>> free;
    for (int x = 0; x < level.GetWidth(); ++x)
        for (int y = 0; y < level.GetHeight(); ++y)
            if (level.GetSquare(std::uint8_t(x), std::uint8_t(y)) == Ground) free.emplace_back(x, y);
    std::shuffle(free.begin(), free.end(), rng);
    for (int i = 0; i <= objects; ++i) {
        const auto [x, y] = free[std::size_t(i)];
        level.SetSquare(std::uint8_t(x), std::uint8_t(y),
                        i == objects ? Mover : (i % 4 == 0 ? ObjectStore : Object));
    }
}

StoredLevel ScatteredRoom(int w, int h, int wallPercent, int objects, std::mt19937& rng) {
    StoredLevel level{std::uint8_t(w), std::uint8_t(h)};
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            level.SetSquare(std::uint8_t(x), std::uint8_t(y),
                            border || int(rng() % 100) < wallPercent ? Wall : Ground);
        }
    }
    Scatter(level, objects, rng);
    return level;
}

StoredLevel LoopedMaze(int w, int h, int loopPercent, int objects, std::mt19937& rng) {
    StoredLevel level{std::uint8_t(w), std::uint8_t(h)};
    test::CarveMaze(level, rng);
    for (int x = 1; x + 1 < w; ++x)
        for (int y = 1; y + 1 < h; ++y)
            if ((x + y) % 2 == 1 && int(rng() % 100) < loopPercent)
                level.SetSquare(std::uint8_t(x), std::uint8_t(y), Ground);
    Scatter(level, objects, rng);
    return level;
}

TEST(Optimize, AgreesWithTheSearchBeforeOnLongLinesOfManyRuns) {
    // Every run is planned on the board the runs before it left, so one plan that differs
    // shows in all that follows; the largest boards make each plan's search reach far.
    std::mt19937 rng(0x0b71a1e5u);
    struct Case {
        const char* what;
        StoredLevel level;
        int runs;
        PushOptimize mode;
    };
    const Case cases[] = {
        {"small room", ScatteredRoom(14, 10, 5, 6, rng), 10, Moves},
        {"small room, pushes first", ScatteredRoom(14, 10, 5, 6, rng), 10, Pushes},
        {"small maze", LoopedMaze(21, 17, 60, 8, rng), 6, Moves},
        {"room 60 x 50", ScatteredRoom(60, 50, 8, 120, rng), 80, Pushes},
        {"room 255 x 255", ScatteredRoom(255, 255, 4, 600, rng), 80, Moves},
        {"maze 255 x 255", LoopedMaze(255, 255, 40, 300, rng), 50, Pushes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line = test::ManyRunsLine(c.level, c.runs, unsigned(c.runs));
        PlayingLevel played(c.level);
        played.PlayMoveString(line);
        ASSERT_GE(played.GetBoxChangeCount(), c.runs) << "the line has too few runs to test";
        const std::vector<Square> end = played.Squares();
        const int pushes = played.GetPushCount(), moves = played.GetMoveCount();

        const std::optional<std::string> before = OptimizeWithTheSearchBefore(c.level, line, c.mode);
        ASSERT_TRUE(before.has_value());
        ASSERT_TRUE(played.Optimize(true, c.mode));
        EXPECT_EQ(played.GetMoveString(), *before);
        EXPECT_EQ(played.Squares(), end);
        EXPECT_FALSE(played.CanRedo());
        // Each run is planned for the best in the mode's order, so the line as a whole
        // never gets worse in the first count.
        if (c.mode == Pushes)
            EXPECT_LE(played.GetPushCount(), pushes);
        else
            EXPECT_LE(played.GetMoveCount(), moves);
    }
}

}  // namespace
}  // namespace bw
