// The level being played: steps, pushes, undo and redo, statistics and move strings.
#include "engine/PlayingLevel.h"

#include "support/PlayedBoard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bw {
namespace {

using test::Game;
using test::Picture;
using test::Rows;
using Records = std::vector<std::int32_t>;

std::int32_t Step(PlayingLevel& level, std::int32_t step, bool keepRedo = false) {
    return level.DoMove(std::uint16_t(step), keepRedo);
}

std::int32_t DirectionOf(char letter) {
    switch (letter) {
    case 'u': case 'U': return MoveUp;
    case 'l': case 'L': return MoveLeft;
    case 'r': case 'R': return MoveRight;
    case 'd': case 'D': return MoveDown;
    default: return 0;
    }
}

// Plays letters through DoMove, independently of the move-string reader.
void Play(PlayingLevel& level, const std::string& letters) {
    for (const char letter : letters) {
        const std::int32_t result = Step(level, DirectionOf(letter));
        ASSERT_NE(result & MoveDone, 0) << "step '" << letter << "' was blocked";
        ASSERT_EQ((result & MovePush) != 0, letter >= 'A' && letter <= 'Z')
            << "step '" << letter << "'";
    }
}

// A corridor with a store at its end and an object that can never reach it, so no step
// here ever solves the level.
const Rows kCorridor = {
    "############",
    "#@        .#",
    "#$##########",
};

// Room to push one object right several times and to walk around it.
const Rows kPushLine = {
    "########",
    "#      #",
    "#@$    #",
    "########",
};

int MoverX(const Level& level) {
    std::uint8_t x = 0, y = 0;
    EXPECT_TRUE(level.FindMover(x, y));
    return x;
}

TEST(PlayingLevel, StartsFromTheStoredSquares) {
    Game g(kPushLine);
    g.stored.SetName("Seven");
    g.stored.SetNumber(6);
    EXPECT_EQ(Picture(g.play), kPushLine);
    EXPECT_FALSE(g.play.CanUndo());
    EXPECT_FALSE(g.play.CanRedo());
    EXPECT_EQ(g.play.GetStoredLevel(), &g.stored);
    EXPECT_EQ(g.play.GetName(), "Seven");
    EXPECT_EQ(g.play.GetNumber(), 6);

    Play(g.play, "R");
    EXPECT_EQ(Picture(g.stored), kPushLine) << "the played level must own its squares";
}

TEST(DoMove, StepsPushesAndSolves) {
    Game g({"#######", "#@ $ .#", "#######"});

    EXPECT_EQ(Step(g.play, MoveRight), MoveDone | MoveRight);
    EXPECT_EQ(Picture(g.play), (Rows{"#######", "# @$ .#", "#######"}));

    EXPECT_EQ(Step(g.play, MoveRight), MoveDone | MovePush | MoveRight);
    EXPECT_EQ(Picture(g.play), (Rows{"#######", "#  @$.#", "#######"}));

    EXPECT_EQ(Step(g.play, MoveRight), MoveDone | MovePush | MoveRight | MoveSolved);
    EXPECT_EQ(Picture(g.play), (Rows{"#######", "#   @*#", "#######"}));

    // The solved bit is returned, never recorded.
    EXPECT_EQ(g.play.History(),
              (Records{MoveDone | MoveRight, MoveDone | MovePush | MoveRight,
                       MoveDone | MovePush | MoveRight}));
    EXPECT_TRUE(g.play.CanUndo());
}

TEST(DoMove, SolvedWithoutObjectsOrWithSpareStores) {
    Game empty({"#####", "#@ .#", "#####"});
    EXPECT_EQ(Step(empty.play, MoveRight), MoveDone | MoveRight | MoveSolved);
    EXPECT_EQ(empty.play.History(), (Records{MoveDone | MoveRight}));

    Game spare({"#######", "#@$. .#", "#######"});
    EXPECT_EQ(Step(spare.play, MoveRight), MoveDone | MovePush | MoveRight | MoveSolved);
}

TEST(DoMove, BlockedStepsChangeNothing) {
    struct Case {
        const char* name;
        Rows rows;
        std::int32_t direction;
    };
    const Case cases[] = {
        {"push into a wall", {"####", "#@$#", "####"}, MoveRight},
        {"push into an object", {"######", "#@$$ #", "######"}, MoveRight},
        {"push into an object on a store", {"######", "#@$* #", "######"}, MoveRight},
        {"push onto an outside square", {"~~~~~", "~@$~~", "~~~~~"}, MoveRight},
        {"push beyond the right edge", {" @$", "   ", "   "}, MoveRight},
        {"push beyond the left edge", {"$@ ", "   ", "   "}, MoveLeft},
        {"push beyond the top edge", {" $ ", " @ ", "   "}, MoveUp},
        {"push beyond the bottom edge", {"   ", " @ ", " $ "}, MoveDown},
        {"step into a wall", {"###", "#@#", "###"}, MoveRight},
        {"step onto an outside square", {"~@ ", "   ", "   "}, MoveLeft},
        {"step beyond the left edge", {"@  ", "   ", "   "}, MoveLeft},
        {"step beyond the top edge", {" @ ", "   ", "   "}, MoveUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(c.rows);
        // Boards without objects count as solved, which a blocked step may still report.
        EXPECT_EQ(Step(g.play, c.direction) & ~MoveSolved, 0);
        EXPECT_EQ(Picture(g.play), c.rows);
        EXPECT_FALSE(g.play.CanUndo());
    }
}

TEST(Undo, RestoresMoverAndObjectWithTheirStores) {
    struct Case {
        const char* name;
        Rows before;
        std::int32_t direction;
        Rows after;
        std::int32_t record;
    };
    const Case cases[] = {
        {"push right on ground", {"#####", "#@$ #", "#####"}, MoveRight,
         {"#####", "# @$#", "#####"}, MoveDone | MovePush | MoveRight},
        {"push from store to store", {"#####", "#+*.#", "#####"}, MoveRight,
         {"#####", "#.+*#", "#####"}, MoveDone | MovePush | MoveRight},
        {"push off a store", {"######", "#@*  #", "######"}, MoveRight,
         {"######", "# +$ #", "######"}, MoveDone | MovePush | MoveRight},
        {"push left onto ground", {"######", "# *@ #", "######"}, MoveLeft,
         {"######", "#$+  #", "######"}, MoveDone | MovePush | MoveLeft},
        {"push up onto a store", {"###", "# #", "#.#", "#$#", "#@#", "###"}, MoveUp,
         {"###", "# #", "#*#", "#@#", "# #", "###"}, MoveDone | MovePush | MoveUp},
        {"push down from a store", {"###", "#+#", "#*#", "# #", "###"}, MoveDown,
         {"###", "#.#", "#+#", "#$#", "###"}, MoveDone | MovePush | MoveDown},
        {"step onto a store", {"#####", "#.@ #", "#####"}, MoveLeft,
         {"#####", "#+  #", "#####"}, MoveDone | MoveLeft},
        {"step off a store", {"####", "#+ #", "####"}, MoveRight,
         {"####", "#.@#", "####"}, MoveDone | MoveRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(c.before);
        EXPECT_EQ(Step(g.play, c.direction) & ~MoveSolved, c.record);
        EXPECT_EQ(Picture(g.play), c.after);
        EXPECT_EQ(g.play.History(), (Records{c.record}));

        EXPECT_EQ(g.play.Undo(), c.record);
        EXPECT_EQ(Picture(g.play), c.before);
        EXPECT_FALSE(g.play.CanUndo());
        EXPECT_EQ(g.play.RedoList(), (Records{c.record}));

        EXPECT_EQ(g.play.Redo() & ~MoveSolved, c.record);
        EXPECT_EQ(Picture(g.play), c.after);
        EXPECT_FALSE(g.play.CanRedo());
        EXPECT_EQ(g.play.History(), (Records{c.record}));
    }
}

TEST(Undo, EmptyListsGiveZero) {
    Game g(kPushLine);
    EXPECT_EQ(g.play.Undo(), 0);
    EXPECT_EQ(g.play.Redo(), 0);
    EXPECT_EQ(Picture(g.play), kPushLine);
    EXPECT_FALSE(g.play.CanRedo());
}

// Three different steps, so the order of the redo list is visible.
class RedoTest : public testing::Test {
protected:
    void SetUp() override {
        boards.push_back(Picture(g.play));
        for (const char letter : std::string("Rur")) {
            Play(g.play, std::string(1, letter));
            boards.push_back(Picture(g.play));
        }
        records = g.play.History();
        ASSERT_EQ(records, (Records{MoveDone | MovePush | MoveRight, MoveDone | MoveUp,
                                    MoveDone | MoveRight}));
    }

    Game g{kPushLine};
    std::vector<Rows> boards;  // start and after each step
    Records records;
};

TEST_F(RedoTest, RedoReplaysInOrderAndKeepsTheRest) {
    for (int i = 0; i < 3; ++i) g.play.Undo();
    EXPECT_EQ(Picture(g.play), boards[0]);
    EXPECT_EQ(g.play.RedoList(), (Records{records[2], records[1], records[0]}));

    EXPECT_EQ(g.play.Redo(), records[0]);
    EXPECT_EQ(Picture(g.play), boards[1]);
    EXPECT_EQ(g.play.RedoList(), (Records{records[2], records[1]}));

    EXPECT_EQ(g.play.Redo(), records[1]);
    EXPECT_EQ(Picture(g.play), boards[2]);
    EXPECT_EQ(g.play.RedoList(), (Records{records[2]}));
    EXPECT_EQ(g.play.GetRedoCount(), 1);
    EXPECT_EQ(g.play.History(), (Records{records[0], records[1]}));
}

TEST_F(RedoTest, NewStepClearsTheRedoListUnlessKept) {
    g.play.Undo();
    g.play.Undo();
    ASSERT_EQ(g.play.GetRedoCount(), 2);

    EXPECT_EQ(Step(g.play, MoveLeft), MoveDone | MoveLeft);
    EXPECT_EQ(g.play.GetRedoCount(), 0);
    EXPECT_EQ(g.play.GetMoveCount(), 2);

    g.play.Undo();
    g.play.Undo();
    ASSERT_EQ(g.play.GetRedoCount(), 2);
    EXPECT_EQ(Step(g.play, MoveUp, true), MoveDone | MoveUp);
    EXPECT_EQ(g.play.GetRedoCount(), 2);
    EXPECT_EQ(g.play.GetMoveCount(), 1);

    // A blocked step is no step: the redo list survives it.
    EXPECT_EQ(Step(g.play, MoveUp), 0);
    EXPECT_EQ(g.play.GetRedoCount(), 2);
}

TEST(Redo, RecomputesAllButDirectionAndGroupBits) {
    Game g(kCorridor);
    g.play.SetRedoList({MoveRight | MovePush | MoveGroupInner});
    EXPECT_EQ(g.play.Redo(), MoveDone | MoveRight | MoveGroupInner);
    EXPECT_EQ(g.play.History(), (Records{MoveDone | MoveRight | MoveGroupInner}));
    EXPECT_EQ(MoverX(g.play), 2);
}

TEST(DoMove, CopiesTheGroupBits) {
    Game g(kCorridor);
    EXPECT_EQ(Step(g.play, MoveRight | MoveGroupFirst), MoveDone | MoveRight | MoveGroupFirst);
    EXPECT_EQ(Step(g.play, MoveRight | MoveGroupInner), MoveDone | MoveRight | MoveGroupInner);
    EXPECT_EQ(Step(g.play, MoveRight | MoveGroupLast), MoveDone | MoveRight | MoveGroupLast);
    EXPECT_EQ(g.play.History(),
              (Records{MoveDone | MoveRight | MoveGroupFirst, MoveDone | MoveRight | MoveGroupInner,
                       MoveDone | MoveRight | MoveGroupLast}));

    EXPECT_EQ(g.play.Undo(), MoveDone | MoveRight | MoveGroupLast);
    EXPECT_EQ(g.play.Redo(), MoveDone | MoveRight | MoveGroupLast);
}

TEST(UndoGroup, UndoesAndRedoesWholeGroups) {
    Game g(kCorridor);
    const std::int32_t plain = MoveDone | MoveRight;
    Step(g.play, MoveRight);
    Step(g.play, MoveRight | MoveGroupFirst);
    Step(g.play, MoveRight | MoveGroupInner);
    Step(g.play, MoveRight | MoveGroupLast);
    Step(g.play, MoveRight | MoveGroupFirst | MoveGroupLast);
    Step(g.play, MoveRight);
    ASSERT_EQ(g.play.GetMoveCount(), 6);
    ASSERT_EQ(MoverX(g.play), 7);

    EXPECT_EQ(g.play.UndoGroup(), plain);
    EXPECT_EQ(g.play.GetMoveCount(), 5);
    EXPECT_EQ(g.play.UndoGroup(), plain | MoveGroupFirst | MoveGroupLast);
    EXPECT_EQ(g.play.GetMoveCount(), 4);
    EXPECT_EQ(g.play.UndoGroup(), plain | MoveGroupFirst);
    EXPECT_EQ(g.play.GetMoveCount(), 1);
    EXPECT_EQ(MoverX(g.play), 2);
    EXPECT_EQ(g.play.UndoGroup(), plain);
    EXPECT_EQ(g.play.GetMoveCount(), 0);
    EXPECT_EQ(g.play.UndoGroup(), 0);
    EXPECT_EQ(g.play.GetRedoCount(), 6);

    EXPECT_EQ(g.play.RedoGroup(), plain);
    EXPECT_EQ(g.play.GetMoveCount(), 1);
    EXPECT_EQ(g.play.RedoGroup(), plain | MoveGroupLast);
    EXPECT_EQ(g.play.GetMoveCount(), 4);
    EXPECT_EQ(MoverX(g.play), 5);
    EXPECT_EQ(g.play.RedoGroup(), plain | MoveGroupFirst | MoveGroupLast);
    EXPECT_EQ(g.play.GetMoveCount(), 5);
    EXPECT_EQ(g.play.RedoGroup(), plain);
    EXPECT_EQ(g.play.GetMoveCount(), 6);
    EXPECT_EQ(g.play.RedoGroup(), 0);
    EXPECT_EQ(MoverX(g.play), 7);
}

// A group cut short of its first step is undone until a first step or the start; one cut
// short of its last step is redone until a last step or the end. Plain steps on the way do
// not end it.
TEST(UndoGroup, GroupWithoutFirstStepIsUndoneToTheStart) {
    Game g(kCorridor);
    Step(g.play, MoveRight);
    Step(g.play, MoveRight);
    Step(g.play, MoveRight | MoveGroupInner);
    Step(g.play, MoveRight | MoveGroupLast);
    g.play.UndoGroup();
    EXPECT_EQ(g.play.GetMoveCount(), 0);
    EXPECT_EQ(MoverX(g.play), 1);
}

TEST(UndoGroup, GroupWithoutLastStepIsRedoneToTheEnd) {
    Game g(kCorridor);
    g.play.SetRedoList({MoveRight | MoveGroupLast, MoveRight, MoveRight | MoveGroupInner,
                        MoveRight | MoveGroupFirst});
    g.play.RedoGroup();
    EXPECT_EQ(g.play.GetMoveCount(), 4);
    EXPECT_EQ(MoverX(g.play), 5);
}

TEST(UndoGroup, RedoGroupReportsASolution) {
    Game g({"#######", "#@ $. #", "#######"});
    Step(g.play, MoveRight | MoveGroupFirst);
    Step(g.play, MoveRight | MoveGroupLast);
    g.play.UndoGroup();
    ASSERT_EQ(g.play.GetMoveCount(), 0);
    EXPECT_EQ(g.play.RedoGroup(), MoveDone | MovePush | MoveRight | MoveGroupLast | MoveSolved);
    EXPECT_TRUE(g.play.IsSolved());
}

TEST(Statistics, CountsOverTheHistory) {
    struct Case {
        const char* name;
        Rows rows;
        std::string letters;
        int moves, pushes, linePushes, sessions, boxChanges;
    };
    const Rows twoObjects = {
        "#######",
        "#     #",
        "#@$   #",
        "#     #",
        "# $   #",
        "#     #",
        "#######",
    };
    const Case cases[] = {
        {"nothing", kPushLine, "", 0, 0, 0, 0, 0},
        {"walks only", kPushLine, "urld", 4, 0, 0, 0, 0},
        {"three pushes in a row", kPushLine, "RRR", 3, 3, 1, 1, 1},
        {"same line after a walk", kPushLine, "RRudR", 5, 3, 2, 2, 1},
        {"right then up", {"#####", "#   #", "# $ #", "#@$ #", "#####"}, "RU", 2, 2, 2, 1, 2},
        {"object A, B, then A again", twoObjects, "RlddRuuR", 8, 3, 3, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(c.rows);
        Play(g.play, c.letters);
        EXPECT_EQ(g.play.GetMoveCount(), c.moves);
        EXPECT_EQ(g.play.GetPushCount(), c.pushes);
        EXPECT_EQ(g.play.GetLinePushCount(), c.linePushes);
        EXPECT_EQ(g.play.GetPushingSessionCount(), c.sessions);
        EXPECT_EQ(g.play.GetBoxChangeCount(), c.boxChanges);
        EXPECT_EQ(g.play.GetRedoCount(), 0);
    }
}

TEST(Statistics, UndoneStepsNoLongerCount) {
    Game g(kPushLine);
    Play(g.play, "RRudR");
    g.play.Undo();
    EXPECT_EQ(g.play.GetMoveCount(), 4);
    EXPECT_EQ(g.play.GetPushCount(), 2);
    EXPECT_EQ(g.play.GetLinePushCount(), 1);
    EXPECT_EQ(g.play.GetPushingSessionCount(), 1);
    EXPECT_EQ(g.play.GetBoxChangeCount(), 1);
    EXPECT_EQ(g.play.GetRedoCount(), 1);
}

TEST(MoveString, MarksTheCurrentPosition) {
    Game g(kPushLine);
    EXPECT_EQ(g.play.GetMoveString(), "*");
    Play(g.play, "RR");
    EXPECT_EQ(g.play.GetMoveString(), "RR*");
    Play(g.play, "udR");
    g.play.Undo();
    g.play.Undo();
    EXPECT_EQ(g.play.GetMoveString(), "RRu*dR");
}

TEST(MoveString, RoundTripsHistoryAndRedoList) {
    Game g(kPushLine);
    Play(g.play, "RRudR");
    g.play.Undo();
    g.play.Undo();
    const std::string text = g.play.GetMoveString();

    Game replay(kPushLine);
    replay.play.PlayMoveString(text);
    EXPECT_EQ(Picture(replay.play), Picture(g.play));
    EXPECT_EQ(replay.play.History(), g.play.History());
    EXPECT_EQ(replay.play.RedoList(), g.play.RedoList());
    EXPECT_EQ(replay.play.GetMoveString(), text);
}

TEST(MoveString, TheBoardDecidesWhatIsAPush) {
    Game g(kPushLine);
    g.play.PlayMoveString("rrur");
    EXPECT_EQ(g.play.GetMoveString(), "RRur*");
    Game h(kPushLine);
    h.play.PlayMoveString("UDR");
    EXPECT_EQ(h.play.GetMoveString(), "udR*");
}

TEST(MoveString, RepeatCounts) {
    struct Case {
        std::string text;
        int moves;
        int moverX;
    };
    const Case cases[] = {
        {"3r", 3, 4},     {"12r", 2, 3},    {"0r", 0, 1},   {"3rr", 4, 5},
        {"3x r", 3, 4},   {"0rr", 1, 2},    {"2r3l", 4, 1}, {"r 2\nr", 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Game g(kCorridor);
        g.play.PlayMoveString(c.text);
        EXPECT_EQ(g.play.GetMoveCount(), c.moves);
        EXPECT_EQ(MoverX(g.play), c.moverX);
        EXPECT_EQ(g.play.GetRedoCount(), 0);
    }
}

TEST(MoveString, ReturnsTheLastResult) {
    Game g(kCorridor);
    EXPECT_EQ(g.play.PlayMoveString("0r"), 0);
    EXPECT_EQ(g.play.PlayMoveString(""), 0);
    EXPECT_EQ(g.play.PlayMoveString("2r"), MoveDone | MoveRight);
    EXPECT_EQ(g.play.PlayMoveString("l*r"), MoveDone | MoveRight);  // the undone record
    EXPECT_EQ(g.play.GetMoveCount(), 3);
    EXPECT_EQ(g.play.GetRedoCount(), 1);
}

TEST(MoveString, MarkUndoesBackToIt) {
    struct Case {
        std::string text;
        int moves, redo;
    };
    const Case cases[] = {
        {"rr*rr", 2, 2},
        {"r*r*r", 2, 1},
        {"rrr*", 3, 0},
        {"*rr", 0, 2},
        {"r*rl*", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Game g(kCorridor);
        g.play.PlayMoveString(c.text);
        EXPECT_EQ(g.play.GetMoveCount(), c.moves);
        EXPECT_EQ(g.play.GetRedoCount(), c.redo);
    }
}

TEST(MoveString, MarkCountsStepsMadeBefore) {
    Game g(kCorridor);
    Play(g.play, "rr");
    g.play.PlayMoveString("r*r");
    EXPECT_EQ(g.play.GetMoveCount(), 3);
    EXPECT_EQ(g.play.GetRedoCount(), 1);
    EXPECT_EQ(MoverX(g.play), 4);
}

TEST(BackToStart, RememberingMovesKeepsThemForRedo) {
    Game g(kPushLine);
    Play(g.play, "RRudR");
    const Rows end = Picture(g.play);
    g.play.Undo();

    g.play.BackToStart(true);
    EXPECT_EQ(Picture(g.play), kPushLine);
    EXPECT_EQ(g.play.GetMoveCount(), 0);
    EXPECT_EQ(g.play.GetRedoCount(), 5);
    EXPECT_EQ(g.play.GetMoveString(), "*RRudR");

    while (g.play.Redo() != 0) {
    }
    EXPECT_EQ(Picture(g.play), end);
    EXPECT_EQ(g.play.GetMoveCount(), 5);
}

TEST(BackToStart, ForgettingMovesStartsAfresh) {
    Game g(kPushLine);
    Play(g.play, "RRu");
    g.play.Undo();
    g.play.BackToStart(false);
    EXPECT_EQ(Picture(g.play), kPushLine);
    EXPECT_FALSE(g.play.CanUndo());
    EXPECT_FALSE(g.play.CanRedo());
    EXPECT_EQ(g.play.GetBoxChangeCount(), 0);

    // The Mover is found again where he starts.
    Play(g.play, "Ru");
    EXPECT_EQ(Picture(g.play), (Rows{"########", "# @    #", "#  $   #", "########"}));

    g.play.Reset();
    EXPECT_EQ(Picture(g.play), kPushLine);
    EXPECT_FALSE(g.play.CanUndo());
    Play(g.play, "R");
    EXPECT_EQ(Picture(g.play), (Rows{"########", "#      #", "# @$   #", "########"}));
}

TEST(PlayingLevel, BoardWithoutMoverStaysUnchanged) {
    const Rows rows = {"#####", "# $.#", "#####"};
    Game g(rows);
    for (const std::int32_t direction : {MoveUp, MoveLeft, MoveRight, MoveDown})
        EXPECT_EQ(Step(g.play, direction), 0);
    EXPECT_EQ(g.play.PlayMoveString("udlr"), 0);
    EXPECT_EQ(g.play.Undo(), 0);
    g.play.SetRedoList({MoveRight});
    g.play.Redo();
    EXPECT_EQ(Picture(g.play), rows);
    EXPECT_FALSE(g.play.CanUndo());
    EXPECT_EQ(g.play.GetBoxChangeCount(), 0);
}

TEST(PlayingLevel, TwoMoversMoveTheOneFindMoverGives) {
    // Each step moves the last Mover in column-major order as it stands at that moment.
    Game g({
        "#######",
        "# @   #",
        "#  @  #",
        "#######",
    });
    struct Expect {
        std::int32_t direction;
        std::int32_t result;
        Rows after;
    };
    const Expect steps[] = {
        {MoveLeft, MoveDone | MoveLeft, {"#######", "# @   #", "# @   #", "#######"}},
        {MoveLeft, MoveDone | MoveLeft, {"#######", "# @   #", "#@    #", "#######"}},
        {MoveRight, MoveDone | MoveRight, {"#######", "#  @  #", "#@    #", "#######"}},
        {MoveDown, MoveDone | MoveDown, {"#######", "#     #", "#@ @  #", "#######"}},
        {MoveLeft, MoveDone | MoveLeft, {"#######", "#     #", "#@@   #", "#######"}},
        {MoveLeft, 0, {"#######", "#     #", "#@@   #", "#######"}},  // the other Mover blocks
    };
    int i = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << i++);
        EXPECT_EQ(Step(g.play, s.direction) & ~MoveSolved, s.result);
        EXPECT_EQ(Picture(g.play), s.after);
    }
}

TEST(PlayingLevel, CopiesAreIndependent) {
    Game g(kPushLine);
    Play(g.play, "RRu");
    g.play.Undo();

    PlayingLevel copy(g.play);
    EXPECT_EQ(Picture(copy), Picture(g.play));
    EXPECT_EQ(copy.History(), g.play.History());
    EXPECT_EQ(copy.RedoList(), g.play.RedoList());
    EXPECT_EQ(copy.GetStoredLevel(), &g.stored);

    const Rows original = Picture(g.play);
    const Records history = g.play.History();
    const Records redo = g.play.RedoList();
    Play(copy, "R");
    EXPECT_EQ(Picture(copy), (Rows{"########", "#      #", "#   @$ #", "########"}));
    EXPECT_EQ(Picture(g.play), original);
    EXPECT_EQ(g.play.History(), history);
    EXPECT_EQ(g.play.RedoList(), redo);

    const Rows copied = Picture(copy);
    g.play.Undo();
    EXPECT_EQ(Picture(copy), copied);
    EXPECT_EQ(copy.GetMoveCount(), 3);

    Game other(kCorridor);
    PlayingLevel assigned(other.play);
    assigned = copy;
    EXPECT_EQ(assigned.GetStoredLevel(), &g.stored);
    EXPECT_EQ(Picture(assigned), copied);
    EXPECT_EQ(assigned.History(), copy.History());
    Play(assigned, "u");
    EXPECT_EQ(Picture(copy), copied);
    EXPECT_EQ(copy.GetMoveCount(), 3);
    EXPECT_EQ(assigned.GetMoveCount(), 4);
}

// With several Movers a step may move another one than the step before, so going back
// to the mark can meet a step that cannot be taken back; the replay must still end.
TEST(MoveString, AMarkOnABoardOfSeveralMoversEnds) {
    const Rows twoMovers = {
        "#######",
        "# @@$.#",
        "#    .#",
        "#   $ #",
        "#######",
    };
    std::uint32_t seed = 12345;
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        for (int i = 0; i < 12; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += "udlr*"[(seed >> 16) % 5];
        }
        SCOPED_TRACE(text);
        Game g(twoMovers);
        g.play.PlayMoveString(text);
        EXPECT_LE(g.play.GetMoveCount(), 12);
    }
}

}  // namespace
}  // namespace bw
