// Re-planning a whole line of play run by run.
#include "engine/PathSearch.h"

#include "support/PlayedBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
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

}  // namespace
}  // namespace bw
