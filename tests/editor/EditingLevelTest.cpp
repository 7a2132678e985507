#include "editor/EditingLevel.h"

#include "support/BoardPictures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace bw {
namespace {

using test::Grid;
using test::Picture;
using test::Rows;

// The stored level must outlive the editing level that links to it.
struct Edited {
    explicit Edited(const Rows& rows) : stored(Grid(rows)), level(stored) {}
    Edited(std::uint8_t width, std::uint8_t height, Square code)
        : stored(Filled(width, height, code)), level(stored) {}

    static StoredLevel Filled(std::uint8_t width, std::uint8_t height, Square code) {
        StoredLevel board(width, height);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) board.SetSquare(std::uint8_t(x), std::uint8_t(y), code);
        return board;
    }

    StoredLevel stored;
    EditingLevel level;
};

using Point = std::pair<int, int>;

std::set<Point> SquaresOf(const Level& level, Square code) {
    std::set<Point> points;
    for (int x = 0; x < level.GetWidth(); ++x)
        for (int y = 0; y < level.GetHeight(); ++y)
            if (level.GetSquare(std::uint8_t(x), std::uint8_t(y)) == code) points.insert({x, y});
    return points;
}

// ---- Drawing -------------------------------------------------------------------------

struct LineCase {
    int x1, y1, x2, y2;
    std::vector<Point> points;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

class DrawLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(DrawLineTest, SetsBresenhamPointsAndNothingElse) {
    const LineCase& c = GetParam();
    Edited e(8, 8, Ground);
    e.level.DrawLine(std::uint8_t(c.x1), std::uint8_t(c.y1), std::uint8_t(c.x2),
                     std::uint8_t(c.y2), Wall);
    EXPECT_EQ(SquaresOf(e.level, Wall), std::set<Point>(c.points.begin(), c.points.end()));
    EXPECT_EQ(e.level.UndoCount(), 1u);
    e.level.Undo();
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
}

// The error term starts at half the major length, so a line and its reverse differ.
INSTANTIATE_TEST_SUITE_P(
    AllOctants, DrawLineTest,
    ::testing::Values(
        LineCase{0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        LineCase{4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        LineCase{0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        LineCase{2, 4, 0, 0, {{2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
        LineCase{4, 0, 0, 2, {{4, 0}, {3, 1}, {2, 1}, {1, 2}, {0, 2}}},
        LineCase{0, 2, 4, 0, {{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
        LineCase{0, 4, 2, 0, {{0, 4}, {1, 3}, {1, 2}, {2, 1}, {2, 0}}},
        LineCase{2, 0, 0, 4, {{2, 0}, {1, 1}, {1, 2}, {0, 3}, {0, 4}}},
        LineCase{0, 0, 6, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}},
        LineCase{0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        LineCase{1, 3, 5, 3, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        LineCase{3, 5, 3, 1, {{3, 5}, {3, 4}, {3, 3}, {3, 2}, {3, 1}}},
        LineCase{2, 2, 2, 2, {{2, 2}}},
        LineCase{0, 7, 7, 0, {{0, 7}, {1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 1}, {7, 0}}}));

TEST(EditingLevelDrawTest, RectanglesInAnyCornerOrder) {
    struct Case {
        bool filled;
        int x1, y1, x2, y2;
        Rows expected;
    };
    const std::vector<Case> cases = {
        {false, 1, 1, 4, 3, {"      ", " #### ", " #  # ", " #### ", "      "}},
        {false, 4, 3, 1, 1, {"      ", " #### ", " #  # ", " #### ", "      "}},
        {true, 4, 1, 1, 3, {"      ", " #### ", " #### ", " #### ", "      "}},
        {false, 2, 2, 2, 2, {"      ", "      ", "  #   ", "      ", "      "}},
        {true, 2, 2, 2, 2, {"      ", "      ", "  #   ", "      ", "      "}},
        {false, 1, 2, 4, 2, {"      ", "      ", " #### ", "      ", "      "}},
        {false, 3, 0, 3, 4, {"   #  ", "   #  ", "   #  ", "   #  ", "   #  "}},
        {false, 0, 0, 5, 1, {"######", "######", "      ", "      ", "      "}},
        // Corners past the grid: only the edges inside are drawn.
        {false, 3, 2, 200, 200, {"      ", "      ", "   ###", "   #  ", "   #  "}},
        {true, 3, 2, 200, 200, {"      ", "      ", "   ###", "   ###", "   ###"}},
    };
    for (const Case& c : cases) {
        Edited e(6, 5, Ground);
        const auto x1 = std::uint8_t(c.x1), y1 = std::uint8_t(c.y1);
        const auto x2 = std::uint8_t(c.x2), y2 = std::uint8_t(c.y2);
        if (c.filled) e.level.DrawFilledRectangle(x1, y1, x2, y2, Wall);
        else e.level.DrawRectangle(x1, y1, x2, y2, Wall);
        EXPECT_EQ(Picture(e.level), c.expected) << c.filled << " " << c.x1 << "," << c.y1;
        e.level.Undo();
        EXPECT_EQ(Picture(e.level), Picture(e.stored)) << c.x1 << "," << c.y1;
        e.level.Redo();
        EXPECT_EQ(Picture(e.level), c.expected) << c.x1 << "," << c.y1;
    }
}

TEST(EditingLevelDrawTest, FloodFillTakesOnlyTheFourConnectedAreaOfOneCode) {
    // The two squares at (3, 4) and (4, 3) touch only at a corner.
    Edited e({"#######",
              "#  #  #",
              "# ##. #",
              "#  # ##",
              "##  # #",
              "#######"});
    e.level.FloodFill(1, 1, Store);
    EXPECT_EQ(Picture(e.level), (Rows{"#######",
                                      "#..#  #",
                                      "#.##. #",
                                      "#..# ##",
                                      "##..# #",
                                      "#######"}));
    e.level.FloodFill(0, 0, None);
    EXPECT_EQ(Picture(e.level), (Rows{"~~~~~~~",
                                      "~..~  ~",
                                      "~.~~. ~",
                                      "~..~ ~~",
                                      "~~..~ ~",
                                      "~~~~~~~"}));
    e.level.Undo();
    e.level.Undo();
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
}

TEST(EditingLevelDrawTest, FillWithItsOwnCodeChangesNothingButRecordsOneState) {
    Edited e({"#####", "#   #", "#####"});
    e.level.FloodFill(2, 1, Ground);
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
    EXPECT_EQ(e.level.UndoCount(), 1u);
    // The new state empties the redo stack as any other change does.
    e.level.DrawSquare(1, 1, Wall);
    e.level.Undo();
    ASSERT_TRUE(e.level.CanRedo());
    e.level.FloodFill(2, 1, Ground);
    EXPECT_FALSE(e.level.CanRedo());
    e.level.Undo();
    e.level.Undo();
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
}

// Stripes joined by one column: many short runs per column, so the fill falls back to its
// bounding box. Undo must still bring back every square, the walls between included.
TEST(EditingLevelDrawTest, RaggedFillUndoesExactly) {
    Rows rows;
    for (int y = 0; y < 60; ++y) rows.push_back(y % 2 ? std::string(1, ' ') + std::string(59, '#')
                                                      : std::string(60, ' '));
    Edited e(rows);
    e.level.FloodFill(0, 0, Store);
    EXPECT_EQ(SquaresOf(e.level, Store).size(), SquaresOf(e.stored, Ground).size());
    EXPECT_TRUE(SquaresOf(e.level, Ground).empty());
    e.level.Undo();
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
    e.level.Redo();
    EXPECT_TRUE(SquaresOf(e.level, Ground).empty());
}

// ---- Transformations ------------------------------------------------------------------

TEST(EditingLevelTransformTest, ResizeKeepsTheTopLeft) {
    struct Case {
        int width, height;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {10, 20, true}, {19, 16, true}, {30, 5, true},   {1, 1, true},    {255, 255, true},
        {255, 1, true}, {0, 16, false}, {19, 0, false}, {256, 16, false}, {19, 256, false},
        {-1, 5, false},
    };
    for (const Case& c : cases) {
        // 19 by 16, every square telling its column and row apart.
        StoredLevel start(19, 16);
        const Square codes[] = {Ground, Store, Object, ObjectStore, Mover, MoverStore, Wall};
        for (int x = 0; x < 19; ++x)
            for (int y = 0; y < 16; ++y)
                start.SetSquare(std::uint8_t(x), std::uint8_t(y), codes[(x * 3 + y) % 7]);
        EditingLevel level(start);
        EXPECT_EQ(level.ResizeLevel(c.width, c.height), c.accepted) << c.width << "x" << c.height;
        if (!c.accepted) {
            EXPECT_FALSE(level.CanUndo());
            EXPECT_EQ(Picture(level), Picture(start));
            continue;
        }
        ASSERT_EQ(level.GetWidth(), c.width);
        ASSERT_EQ(level.GetHeight(), c.height);
        for (int x = 0; x < c.width; ++x)
            for (int y = 0; y < c.height; ++y) {
                const Square expected = x < 19 && y < 16 ? codes[(x * 3 + y) % 7] : None;
                ASSERT_EQ(level.GetSquare(std::uint8_t(x), std::uint8_t(y)), expected)
                    << c.width << "x" << c.height << " at " << x << "," << y;
            }
        const Rows resized = Picture(level);
        level.Undo();
        EXPECT_EQ(level.GetWidth(), 19);
        EXPECT_EQ(level.GetHeight(), 16);
        EXPECT_EQ(Picture(level), Picture(start));
        level.Redo();
        EXPECT_EQ(Picture(level), resized);
    }
}

TEST(EditingLevelTransformTest, RotateTurnsClockwiseAndFourTurnsReturn) {
    Edited e({"#$.@", " *+#", "~~ #"});
    e.level.RotateLevel();
    EXPECT_EQ(Picture(e.level), (Rows{"~ #", "~*$", " +.", "##@"}));
    for (int i = 0; i < 3; ++i) e.level.RotateLevel();
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
    // Undoing turns back one quarter at a time.
    e.level.Undo();
    e.level.Undo();
    EXPECT_EQ(Picture(e.level), (Rows{"# ~~", "#+* ", "@.$#"}));
    e.level.Redo();
    e.level.Redo();
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
}

TEST(EditingLevelTransformTest, RotateAtTheSizeLimits) {
    for (auto [width, height] : {std::pair{255, 1}, std::pair{255, 254}, std::pair{1, 1}}) {
        Edited e(std::uint8_t(width), std::uint8_t(height), Ground);
        e.level.DrawSquare(std::uint8_t(width - 1), 0, Mover);
        e.level.RotateLevel();
        EXPECT_EQ(e.level.GetWidth(), height);
        EXPECT_EQ(e.level.GetHeight(), width);
        EXPECT_EQ(e.level.GetSquare(std::uint8_t(height - 1), std::uint8_t(width - 1)), Mover);
        for (int i = 0; i < 3; ++i) e.level.RotateLevel();
        EXPECT_EQ(e.level.GetSquare(std::uint8_t(width - 1), 0), Mover);
        EXPECT_EQ(e.level.GetWidth(), width);
    }
}

TEST(EditingLevelTransformTest, FlipMirrorsTopToBottomAndTwoFlipsReturn) {
    Edited e({"#$.@", " *+#", "~~ #"});
    e.level.FlipLevel();
    EXPECT_EQ(Picture(e.level), (Rows{"~~ #", " *+#", "#$.@"}));
    e.level.FlipLevel();
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
    e.level.Undo();
    EXPECT_EQ(Picture(e.level), (Rows{"~~ #", " *+#", "#$.@"}));
}

TEST(EditingLevelTransformTest, ScrollLosesTheLineShiftedOut) {
    const Rows start{"#$.", " *+", "@ #"};
    struct Case {
        std::int32_t direction;
        Rows expected;
    };
    const std::vector<Case> cases = {
        {MoveUp, {" *+", "@ #", "~~~"}},
        {MoveDown, {"~~~", "#$.", " *+"}},
        {MoveLeft, {"$.~", "*+~", " #~"}},
        {MoveRight, {"~#$", "~ *", "~@ "}},
    };
    for (const Case& c : cases) {
        Edited e(start);
        e.level.ScrollLevel(c.direction);
        EXPECT_EQ(Picture(e.level), c.expected) << c.direction;
        e.level.Undo();
        EXPECT_EQ(Picture(e.level), start) << c.direction;
        e.level.Redo();
        EXPECT_EQ(Picture(e.level), c.expected) << c.direction;
    }

    // Up and then down: the former top row is gone.
    Edited e(start);
    e.level.ScrollLevel(MoveUp);
    e.level.ScrollLevel(MoveDown);
    EXPECT_EQ(Picture(e.level), (Rows{"~~~", " *+", "@ #"}));
    // A single column scrolled sideways is lost entirely.
    Edited narrow({"#", "@", "."});
    narrow.level.ScrollLevel(MoveRight);
    EXPECT_EQ(Picture(narrow.level), (Rows{"~", "~", "~"}));
    // Not a direction: nothing happens and nothing is recorded.
    narrow.level.ScrollLevel(MoveUp | MoveLeft);
    EXPECT_EQ(narrow.level.UndoCount(), 1u);
}

// ---- The Mover in edit mode ------------------------------------------------------------

TEST(EditingLevelMoveTest, WalksPullsAndStepsBack) {
    struct Case {
        const char* what;
        Rows start;
        std::int32_t direction;
        std::int32_t result;
        Rows expected;
    };
    const std::vector<Case> cases = {
        {"walk", {"#####", "# @ #", "#####"}, MoveRight, MoveDone | MoveRight,
         {"#####", "#  @#", "#####"}},
        {"pull", {"######", "#$@  #", "######"}, MoveRight, MoveDone | MovePush | MoveRight,
         {"######", "# $@ #", "######"}},
        {"pull off a store onto a store", {"#####", "#*+.#", "#####"}, MoveRight,
         MoveDone | MovePush | MoveRight, {"#####", "#.*+#", "#####"}},
        {"pull upwards", {"###", "# #", "#@#", "#$#", "###"}, MoveUp,
         MoveDone | MovePush | MoveUp, {"###", "#@#", "#$#", "# #", "###"}},
        {"step back from an object", {"######", "#  @$#", "######"}, MoveRight,
         MoveDone | MoveLeft, {"######", "# @ $#", "######"}},
        {"step back onto a store", {"#####", "#.@$#", "#####"}, MoveRight, MoveDone | MoveLeft,
         {"#####", "#+ $#", "#####"}},
        {"object in front, wall behind", {"#####", "#@$ #", "#####"}, MoveRight, 0,
         {"#####", "#@$ #", "#####"}},
        {"against a wall", {"####", "#@ #", "####"}, MoveLeft, 0, {"####", "#@ #", "####"}},
        {"object behind, wall in front", {"####", "#$@#", "####"}, MoveRight, 0,
         {"####", "#$@#", "####"}},
        {"at the edge, nothing behind", {"@ $"}, MoveRight, MoveDone | MoveRight, {" @$"}},
        {"towards the edge", {" $@"}, MoveRight, 0, {" $@"}},
        {"pulled from the edge", {"$@ "}, MoveRight, MoveDone | MovePush | MoveRight, {" $@"}},
    };
    for (const Case& c : cases) {
        Edited e(c.start);
        EXPECT_EQ(e.level.DoMove(std::uint16_t(c.direction), false), c.result) << c.what;
        EXPECT_EQ(Picture(e.level), c.expected) << c.what;
        // Recorded also when nothing moved.
        EXPECT_EQ(e.level.UndoCount(), 1u) << c.what;
        e.level.Undo();
        EXPECT_EQ(Picture(e.level), c.start) << c.what;
    }
}

TEST(EditingLevelMoveTest, WithoutMoverTheBoardStays) {
    Edited e({"#####", "# $ #", "#####"});
    EXPECT_EQ(e.level.DoMove(MoveLeft, false), 0);
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
    EXPECT_EQ(e.level.DoMove(0, false), 0);
}

// ---- Undo and redo ----------------------------------------------------------------------

TEST(EditingLevelUndoTest, PencilUndoRedoAndANewStrokeClearsRedo) {
    Edited e({"#####", "#   #", "#####"});
    EXPECT_FALSE(e.level.CanUndo());
    EXPECT_EQ(e.level.Undo(), 0);
    EXPECT_EQ(e.level.Redo(), 0);

    EXPECT_EQ(e.level.ApplyTool(ToolPencil, Object, 1, 1, 3, 1), Object);
    EXPECT_EQ(e.level.ApplyTool(ToolPencil, Store, 2, 1, 2, 1), Store);
    EXPECT_EQ(Picture(e.level), (Rows{"#####", "#$. #", "#####"}));
    EXPECT_EQ(e.level.Undo(), 0);
    EXPECT_EQ(Picture(e.level), (Rows{"#####", "#$  #", "#####"}));
    EXPECT_TRUE(e.level.CanRedo());
    e.level.Redo();
    EXPECT_EQ(Picture(e.level), (Rows{"#####", "#$. #", "#####"}));
    EXPECT_FALSE(e.level.CanRedo());

    e.level.Undo();
    e.level.Undo();
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
    EXPECT_FALSE(e.level.CanUndo());
    EXPECT_EQ(e.level.RedoCount(), 2u);
    e.level.Redo();
    e.level.ApplyTool(ToolPencil, Wall, 3, 1, 3, 1);
    EXPECT_FALSE(e.level.CanRedo());
    EXPECT_EQ(Picture(e.level), (Rows{"#####", "#$ ##", "#####"}));
}

TEST(EditingLevelUndoTest, ToolsOfTheBoardController) {
    Edited e({"######", "#    #", "######"});
    EXPECT_EQ(e.level.ApplyTool(ToolDropper, Ground, 0, 0, 4, 1), Wall);
    EXPECT_FALSE(e.level.CanUndo());
    e.level.ApplyTool(ToolLine, Store, 1, 1, 4, 1);
    EXPECT_EQ(Picture(e.level), (Rows{"######", "#....#", "######"}));
    e.level.ApplyTool(ToolFill, Object, 2, 1, 0, 0);
    EXPECT_EQ(Picture(e.level), (Rows{"######", "#$$$$#", "######"}));
    e.level.ApplyTool(ToolRectangle, Ground, 0, 0, 5, 2);
    EXPECT_EQ(Picture(e.level), (Rows{"      ", " $$$$ ", "      "}));
    e.level.ApplyTool(ToolFilledRectangle, Wall, 5, 2, 4, 1);
    EXPECT_EQ(Picture(e.level), (Rows{"      ", " $$$##", "    ##"}));
    EXPECT_EQ(e.level.ApplyTool(0, Wall, 1, 1, 1, 1), Wall);
    EXPECT_EQ(e.level.ApplyTool(7, Wall, 1, 1, 1, 1), Wall);
    EXPECT_EQ(e.level.UndoCount(), 4u);
}

TEST(EditingLevelUndoTest, SavedStateUndoesChangesMadeFromOutside) {
    Edited e({"####", "#  #", "####"});
    e.level.SaveUndoState(false);
    e.level.SetSize(2, 2);
    e.level.SetSquare(0, 0, Mover);
    e.level.Undo();
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
    e.level.Redo();
    EXPECT_EQ(Picture(e.level), (Rows{"@~", "~~"}));
    // keepRedo leaves the redo stack as it was.
    e.level.Undo();
    e.level.SaveUndoState(true);
    EXPECT_TRUE(e.level.CanRedo());
    e.level.SaveUndoState(false);
    EXPECT_FALSE(e.level.CanRedo());
}

TEST(EditingLevelUndoTest, ResetAndApplying) {
    Edited e({"#####", "#@$.#", "#####"});
    e.stored.SetNumber(7);
    e.stored.SetName("Seven");
    e.stored.SetAuthor("Someone");
    e.stored.SetComment("one\ntwo");
    EXPECT_FALSE(e.level.IsLevelModified());
    e.level.DrawSquare(3, 1, Ground);
    EXPECT_TRUE(e.level.IsLevelModified());
    e.level.DrawSquare(3, 1, Store);
    EXPECT_FALSE(e.level.IsLevelModified());
    e.level.ResizeLevel(5, 4);
    EXPECT_TRUE(e.level.IsLevelModified());

    const auto applied = e.level.MakeStoredLevel();
    EXPECT_EQ(applied->GetNumber(), 7);
    EXPECT_EQ(applied->GetName(), "Seven");
    EXPECT_EQ(applied->GetAuthor(), "Someone");
    EXPECT_EQ(applied->GetComment(), "one\ntwo");
    EXPECT_EQ(Picture(*applied), Picture(e.level));

    e.level.Reset();
    EXPECT_FALSE(e.level.CanUndo());
    EXPECT_FALSE(e.level.CanRedo());
    EXPECT_FALSE(e.level.IsLevelModified());
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
}

// Every operation mixed at random: undoing all of them passes through each earlier grid
// and size exactly, and redoing all passes through them again.
TEST(EditingLevelUndoTest, LongMixedHistoryRestoresEveryState) {
    Edited e({"#########", "#  .  $ #", "# @ ## .#", "#  $    #", "#########"});
    std::mt19937 random(1234);
    auto coordinate = [&](int limit) { return std::uint8_t(random() % unsigned(limit + 2)); };
    const Square items[] = {None, Ground, Store, Object, ObjectStore, Mover, MoverStore, Wall};
    const std::int32_t directions[] = {MoveUp, MoveLeft, MoveRight, MoveDown};

    std::vector<Rows> states{Picture(e.level)};
    for (int i = 0; i < 400; ++i) {
        const int w = e.level.GetWidth(), h = e.level.GetHeight();
        const Square item = items[random() % 8];
        switch (random() % 11) {
        case 0: e.level.ResizeLevel(1 + int(random() % 14), 1 + int(random() % 14)); break;
        case 1: e.level.RotateLevel(); break;
        case 2: e.level.FlipLevel(); break;
        case 3: e.level.ScrollLevel(directions[random() % 4]); break;
        case 4: e.level.FloodFill(coordinate(w), coordinate(h), item); break;
        case 5: e.level.DoMove(std::uint16_t(directions[random() % 4]), false); break;
        case 6: e.level.DrawLine(coordinate(w), coordinate(h), coordinate(w), coordinate(h), item); break;
        case 7: e.level.DrawRectangle(coordinate(w), coordinate(h), coordinate(w), coordinate(h), item); break;
        case 8: e.level.DrawFilledRectangle(coordinate(w), coordinate(h), coordinate(w), coordinate(h), item); break;
        case 9: e.level.DrawSquare(coordinate(w), coordinate(h), item); break;
        default:
            e.level.SaveUndoState(false);
            e.level.SetSquare(coordinate(w), coordinate(h), item);
            break;
        }
        // A resize outside 1 .. 255 records nothing; none is asked for here.
        ASSERT_EQ(e.level.UndoCount(), states.size()) << "step " << i;
        states.push_back(Picture(e.level));
        // Now and then go back a little and forth again.
        if (random() % 5 == 0) {
            e.level.Undo();
            ASSERT_EQ(Picture(e.level), states[states.size() - 2]) << "step " << i;
            e.level.Redo();
            ASSERT_EQ(Picture(e.level), states.back()) << "step " << i;
        }
    }
    for (std::size_t i = states.size() - 1; i-- > 0;) {
        e.level.Undo();
        ASSERT_EQ(Picture(e.level), states[i]) << "undo to " << i;
    }
    EXPECT_FALSE(e.level.CanUndo());
    for (std::size_t i = 1; i < states.size(); ++i) {
        e.level.Redo();
        ASSERT_EQ(Picture(e.level), states[i]) << "redo to " << i;
    }
    EXPECT_FALSE(e.level.CanRedo());
}

// ---- Memory of the undo records --------------------------------------------------------

TEST(EditingLevelMemoryTest, PencilStrokesHoldOnlyWhatTheyChanged) {
    Edited e(255, 255, Ground);
    for (int i = 0; i < 1000; ++i)
        e.level.DrawSquare(std::uint8_t(i % 255), std::uint8_t(i / 255), Wall);
    EXPECT_EQ(e.level.UndoCount(), 1000u);
    // A whole grid is 65,025 bytes; a square's record must stay far below.
    EXPECT_LT(e.level.UndoMemoryBytes(), 1000u * 256u);
    for (int i = 0; i < 1000; ++i)
        e.level.DrawLine(0, std::uint8_t(i % 255), 254, std::uint8_t(254 - i % 255), Store);
    EXPECT_LT(e.level.UndoMemoryBytes(), 1000u * 256u + 1000u * 2048u);
    for (int i = 0; i < 2000; ++i) e.level.Undo();
    EXPECT_EQ(Picture(e.level), Picture(e.stored));
}

TEST(EditingLevelMemoryTest, ThousandLargestStrokesStayUnder100MB) {
    Edited e(255, 255, Ground);
    const Square items[] = {Wall, Ground, Store};
    for (int i = 0; i < 1000; ++i) {
        switch (i % 5) {
        case 0: e.level.DrawFilledRectangle(0, 0, 254, 254, items[i % 3]); break;
        case 1: e.level.FloodFill(std::uint8_t(i % 255), 7, items[(i + 1) % 3]); break;
        case 2: e.level.DrawRectangle(0, 0, 254, 254, items[(i + 2) % 3]); break;
        case 3: e.level.ResizeLevel(255 - (i / 5) % 2, 255); break;
        default: e.level.RotateLevel(); break;
        }
    }
    EXPECT_EQ(e.level.UndoCount(), 1000u);
    const std::size_t bytes = e.level.UndoMemoryBytes();
    EXPECT_LT(bytes, 100u * 1000u * 1000u);
    for (int i = 0; i < 500; ++i) e.level.Undo();
    // Moving records between the stacks does not grow them.
    EXPECT_LT(e.level.UndoMemoryBytes(), 100u * 1000u * 1000u);
    EXPECT_LE(e.level.UndoMemoryBytes(), bytes + 1000u * 100u);
}

}  // namespace
}  // namespace bw
