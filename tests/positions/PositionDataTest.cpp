// Position records: how they are made from play, how they compare, the best solutions,
// and the move-string texts of the clipboard.
#include "positions/PositionData.h"

#include "positions/PositionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

using namespace std::string_literals;
using test::Board;
using test::CorridorRows;
using test::Record;

TEST(MakePositionDataTest, AFreshLevelGivesAnEmptyUnsolvedRecordOfItsStoredBoard) {
    auto stored = Board(CorridorRows());
    PlayingLevel level(*stored);
    ASSERT_EQ(level.GetMoveString(), "*");
    const PositionData record = MakePositionData(level, "start");
    EXPECT_EQ(record.levelCrc, stored->BoardChecksum());
    EXPECT_FALSE(record.solved);
    EXPECT_EQ(record.name, "start");
    EXPECT_EQ(record.moves, "");
    EXPECT_EQ(record.MoveCount(), 0u);
    EXPECT_EQ(record.pushes, 0u);
}

TEST(MakePositionDataTest, OnlyTheDoneStepsCountAndTheKeyIsTheStartBoard) {
    auto stored = Board(CorridorRows());
    PlayingLevel level(*stored);
    level.PlayMoveString("rRR");
    ASSERT_TRUE(level.IsSolved());
    // The board being played is not the key: it changed, the stored one did not.
    ASSERT_NE(level.BoardChecksum(), stored->BoardChecksum());
    PositionData solved = MakePositionData(level, "");
    EXPECT_EQ(solved.levelCrc, stored->BoardChecksum());
    EXPECT_TRUE(solved.solved);
    EXPECT_EQ(solved.moves, "rRR");
    EXPECT_EQ(solved.pushes, 2u);

    level.Undo();  // the last push goes to the redo list and does not count
    PositionData part = MakePositionData(level, "");
    EXPECT_FALSE(part.solved);
    EXPECT_EQ(part.moves, "rR");
    EXPECT_EQ(part.pushes, 1u);
}

TEST(SamePositionTest, MovesIgnoreLetterCaseUpToANulNamesDoNot) {
    const PositionData base = Record(0x1234, true, "Alpha", "rRuL", 2);
    struct Case {
        const char* what;
        PositionData other;
        bool same;
    };
    const std::vector<Case> cases = {
        {"identical", base, true},
        {"moves in other case", Record(0x1234, true, "Alpha", "RrUl", 2), true},
        {"name in other case", Record(0x1234, true, "alpha", "rRuL", 2), false},
        {"longer name", Record(0x1234, true, "Alpha ", "rRuL", 2), false},
        {"other level", Record(0x1235, true, "Alpha", "rRuL", 2), false},
        {"other pushes", Record(0x1234, true, "Alpha", "rRuL", 3), false},
        {"not solved", Record(0x1234, false, "Alpha", "rRuL", 2), false},
        {"other moves", Record(0x1234, true, "Alpha", "rRuR", 2), false},
        {"moves cut short", Record(0x1234, true, "Alpha", "rRu", 2), false},
        {"text after a NUL", Record(0x1234, true, "Alpha", "rRuL\0xyz"s, 2), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SamePosition(base, c.other), c.same) << c.what;
        EXPECT_EQ(SamePosition(c.other, base), c.same) << c.what << " (swapped)";
    }
}

TEST(PositionBestTest, OnlySolutionsCountAndEachOrderHasItsTieBreak) {
    const std::vector<PositionData> records = {
        Record(1, false, "", std::string(3, 'r'), 1),  // shortest, but not a solution
        Record(1, true, "a", std::string(12, 'r'), 5),
        Record(1, true, "b", std::string(12, 'r'), 4),
        Record(1, true, "c", std::string(10, 'r'), 6),
    };
    EXPECT_EQ(BestByMoves(records), (MovesPushes{10, 6}));
    EXPECT_EQ(BestByPushes(records), (MovesPushes{12, 4}));
    // At equal moves fewer pushes wins; at equal pushes fewer moves wins.
    const std::vector<PositionData> ties = {
        Record(1, true, "", std::string(8, 'r'), 3),
        Record(1, true, "", std::string(8, 'r'), 2),
        Record(1, true, "", std::string(9, 'r'), 2),
    };
    EXPECT_EQ(BestByMoves(ties), (MovesPushes{8, 2}));
    EXPECT_EQ(BestByPushes(ties), (MovesPushes{8, 2}));

    EXPECT_EQ(BestByMoves({}), NoSolution);
    EXPECT_EQ(BestByPushes({records[0]}), NoSolution);
    EXPECT_EQ(NoSolution, (MovesPushes{0xFFFFFFFF, 0xFFFFFFFF}));

    MovesPushes byMoves, byPushes;
    BestSolutions(records, {0, 1, 2, 3}, byMoves, byPushes);
    EXPECT_EQ(byMoves, (MovesPushes{10, 6}));
    EXPECT_EQ(byPushes, (MovesPushes{12, 4}));
    BestSolutions(records, {0}, byMoves, byPushes);
    EXPECT_EQ(byMoves, NoSolution);
}

TEST(PositionImprovementTest, ANewSolutionMustBeatOneOfTheTwoBests) {
    const std::vector<PositionData> saved = {Record(7, true, "", std::string(10, 'r'), 4)};
    struct Case {
        std::uint32_t moves, pushes;
        bool improves;
    };
    for (Case c : {Case{10, 4, false}, Case{10, 3, true}, Case{12, 2, true}, Case{9, 9, true},
                   Case{11, 4, false}, Case{10, 5, false}}) {
        EXPECT_EQ(ImprovesOn(saved, c.moves, c.pushes), c.improves) << c.moves << "/" << c.pushes;
    }
    // Against two different bests: (10, 6) by moves and (14, 2) by pushes.
    const MovesPushes byMoves{10, 6}, byPushes{14, 2};
    EXPECT_FALSE(ImprovesOn(byMoves, byPushes, 12, 3));
    EXPECT_TRUE(ImprovesOn(byMoves, byPushes, 13, 2));
    EXPECT_TRUE(ImprovesOn(byMoves, byPushes, 10, 5));
    // Nothing solved yet: always an improvement, even the longest solution.
    EXPECT_TRUE(ImprovesOn(std::vector<PositionData>{}, 0xFFFFFFFF, 0xFFFFFFFF));
    EXPECT_TRUE(ImprovesOn({Record(7, false, "", "r", 0)}, 500, 20));
}

TEST(MoveStringClipboardTest, TheThreeCopiesAndThePasteAroundTheMark) {
    auto stored = Board({"#########", "#@      #", "#########"});
    PlayingLevel level(*stored);
    level.PlayMoveString("rrrrr*");
    level.Undo();
    level.Undo();
    ASSERT_EQ(level.GetMoveString(), "rrr*rr");
    EXPECT_EQ(MovesBeforeCurrentPosition(level), "rrr");
    EXPECT_EQ(MovesAfterCurrentPosition(level), "rr");
    EXPECT_EQ(AllMoves(level), "rrr*rr");

    // Pasting plays from where the player stands and leaves the pasted steps to redo.
    PastePosition(level, "ll");
    EXPECT_EQ(level.GetMoveString(), "rrr*ll");
    // A text with its own mark keeps its own split.
    PastePosition(level, "l*l");
    EXPECT_EQ(level.GetMoveString(), "rrrl*l");

    PlayingLevel fresh(*stored);
    EXPECT_EQ(MovesBeforeCurrentPosition(fresh), "");
    EXPECT_EQ(MovesAfterCurrentPosition(fresh), "");
    EXPECT_EQ(AllMoves(fresh), "*");
}

TEST(MoveKeystrokesTest, EveryCharacterHasItsPlaceAndCaseDoesNotMatter) {
    EXPECT_EQ(KeystrokesForMoves("rRuUdDlL x"),
              (std::vector<int>{KeyRight, KeyRight, KeyUp, KeyUp, KeyDown, KeyDown, KeyLeft,
                                KeyLeft, 0, 0}));
    EXPECT_EQ(KeyLeft, 37);
    EXPECT_EQ(KeyUp, 38);
    EXPECT_EQ(KeyRight, 39);
    EXPECT_EQ(KeyDown, 40);
}

TEST(OpenPositionTextTest, IconsFollowTheBestsAndCaptionsShowTheNameWhenThereIsOne) {
    const MovesPushes byMoves{10, 6}, byPushes{12, 4};
    EXPECT_EQ(PositionIcon(Record(1, false, "", std::string(10, 'r'), 6), byMoves, byPushes),
              PositionIconPosition);
    EXPECT_EQ(PositionIcon(Record(1, true, "", std::string(10, 'r'), 6), byMoves, byPushes),
              PositionIconBestMoves);
    EXPECT_EQ(PositionIcon(Record(1, true, "", std::string(12, 'r'), 4), byMoves, byPushes),
              PositionIconBestPushes);
    EXPECT_EQ(PositionIcon(Record(1, true, "", std::string(13, 'r'), 4), byMoves, byPushes),
              PositionIconSolution);
    EXPECT_EQ(PositionIcon(Record(1, true, "", std::string(10, 'r'), 6), byMoves, byMoves),
              PositionIconBestBoth);

    EXPECT_EQ(PositionCaption(Record(1, true, "Alpha", "rRr", 1), " moves, ", " pushes"),
              "Alpha - 3 moves, 1 pushes");
    EXPECT_EQ(PositionCaption(Record(1, true, "", "rRr", 1), " moves, ", " pushes"),
              "3 moves, 1 pushes");
}

}  // namespace
}  // namespace bw
