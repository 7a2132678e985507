// Board grid: access, text rows in and out, queries and normalisations.
#include "level/Level.h"
#include "level/LevelSet.h"

#include "support/BoardPictures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bw {
namespace {

using test::Grid;
using test::Picture;
using test::Rows;

TEST(LevelGrid, ReadsOutsideTheGridAsNone) {
    StoredLevel level(10, 10);
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) level.SetSquare(std::uint8_t(x), std::uint8_t(y), Wall);

    EXPECT_EQ(level.GetSquare(9, 9), Wall);
    EXPECT_EQ(level.GetSquare(255, 0), None);
    EXPECT_EQ(level.GetSquare(10, 0), None);
    EXPECT_EQ(level.GetSquare(0, 10), None);
    const std::uint8_t zero = 0;
    EXPECT_EQ(level.GetSquare(std::uint8_t(zero - 1), 5), None);
    EXPECT_EQ(level.GetSquare(5, std::uint8_t(zero - 1)), None);

    StoredLevel empty;
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetHeight(), 0);
    EXPECT_EQ(empty.GetSquare(0, 0), None);
}

TEST(LevelGrid, StoresColumnByColumn) {
    // A non-square board shows whether x and y are confused anywhere.
    StoredLevel level(4, 2);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) level.SetSquare(std::uint8_t(x), std::uint8_t(y), Ground);
    level.SetSquare(3, 1, Store);
    level.SetSquare(1, 0, Wall);

    EXPECT_EQ(level.GetSquare(3, 1), Store);
    EXPECT_EQ(level.GetSquare(1, 3), None);
    ASSERT_EQ(level.Squares().size(), 8u);
    EXPECT_EQ(level.Squares()[3 * 2 + 1], Store);
    EXPECT_EQ(level.Squares()[1 * 2 + 0], Wall);
}

TEST(IsBoardLine, RecognisesRowsOfABoard) {
    struct Case {
        std::string line;
        bool expected;
    };
    const Case cases[] = {
        {"#####", true},
        {"  ####", true},
        {"--#--", true},
        {"#---#", true},
        {"__# #", true},
        {"#@", true},
        {"# .$*@+_-", true},
        {"   #  $ . #", true},
        {"", false},
        {"   ", false},
        {"-_- ", false},
        {"$###", false},
        {"  .##", false},
        {"@#", false},
        {"# wall", false},
        {"## # x #", false},
        {"####\r", false},
        {"#\t#", false},
        {"\t###", false},
        {"#!#", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBoardLine(c.line), c.expected) << "line \"" << c.line << "\"";
}

TEST(ParseBoardLines, ReadsTheWholeAlphabet) {
    StoredLevel level;
    ASSERT_TRUE(level.ParseBoardLines(Rows{"########", "#+-_.$*#", "#-  ####", "####"}));
    EXPECT_EQ(Picture(level),
              (Rows{"########", "#+  .$*#", "#   ####", "####~~~~"}));
}

TEST(ParseBoardLines, TakesTheWidthFromTheLongestLine) {
    StoredLevel level;
    ASSERT_TRUE(level.ParseBoardLines(Rows{"#####", "#@$.##", "#####"}));
    EXPECT_EQ(level.GetWidth(), 6);
    EXPECT_EQ(level.GetHeight(), 3);
    EXPECT_EQ(level.GetSquare(5, 0), None);
    EXPECT_EQ(Picture(level), (Rows{"#####~", "#@$.##", "#####~"}));
}

TEST(ParseBoardLines, AcceptsStringViews) {
    const std::string_view lines[] = {"#####", "#@ .#", "#####"};
    StoredLevel level;
    ASSERT_TRUE(level.ParseBoardLines(std::span<const std::string_view>(lines)));
    EXPECT_EQ(Picture(level), (Rows{"#####", "#@ .#", "#####"}));
}

// Leading spaces, enclosed floor and padding are outside; the reachable floor and every
// unreachable non-floor square keep their codes.
const Rows kOutsideRows = {
    "  #####",
    "  #@ .####",
    "  # $ # .#",
    "  #####$ #",
    "      ####",
};

TEST(ParseBoardLines, MarksTheOutside) {
    StoredLevel level;
    ASSERT_TRUE(level.ParseBoardLines(kOutsideRows));
    EXPECT_EQ(level.GetWidth(), 10);
    EXPECT_EQ(level.GetHeight(), 5);
    EXPECT_EQ(Picture(level), (Rows{
                                  "~~#####~~~",
                                  "~~#@ .####",
                                  "~~# $ #~.#",
                                  "~~#####$~#",
                                  "~~~~~~####",
                              }));
}

TEST(ParseBoardLines, SizeLimits) {
    const std::string wall255(255, '#');
    Rows wide = {wall255, "#@" + std::string(252, ' ') + "#", wall255};
    StoredLevel level;
    ASSERT_TRUE(level.ParseBoardLines(wide));
    EXPECT_EQ(level.GetWidth(), 255);
    EXPECT_EQ(level.GetHeight(), 3);
    EXPECT_EQ(level.GetSquare(253, 1), Ground);

    Rows tall = {"###", "#@#"};
    while (tall.size() < 254) tall.push_back("# #");
    tall.push_back("###");
    ASSERT_EQ(tall.size(), 255u);
    ASSERT_TRUE(level.ParseBoardLines(tall));
    EXPECT_EQ(level.GetWidth(), 3);
    EXPECT_EQ(level.GetHeight(), 255);
    EXPECT_EQ(level.GetSquare(1, 253), Ground);

    ASSERT_TRUE(level.ParseBoardLines(Rows{"###", "#@#", "###"}));
    EXPECT_EQ(level.GetWidth(), 3);
}

TEST(ParseBoardLines, RejectsInvalidSizesAndKeepsTheBoard) {
    Rows tooTall = {"###", "#@#"};
    while (tooTall.size() < 255) tooTall.push_back("# #");
    tooTall.push_back("###");
    ASSERT_EQ(tooTall.size(), 256u);

    struct Case {
        const char* name;
        Rows lines;
    };
    const Case cases[] = {
        {"two lines", {"#####", "#@$.#"}},
        {"longest line of two", {"##", "#@", "##"}},
        {"a line of 256 characters", {"###", "#@" + std::string(253, ' ') + "#", "###"}},
        {"a line of 300 characters", {"###", "#@" + std::string(297, ' ') + "#", "###"}},
        {"256 walls on every line",
         {std::string(256, '#'), "#@" + std::string(253, ' ') + "#", std::string(256, '#')}},
        {"256 lines", tooTall},
        {"no lines", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredLevel level;
        ASSERT_TRUE(level.ParseBoardLines(Rows{"####", "#@.#", "####"}));
        EXPECT_FALSE(level.ParseBoardLines(c.lines));
        EXPECT_EQ(Picture(level), (Rows{"####", "#@.#", "####"}));
    }
}

TEST(BoardText, OmitsTrailingNoneButKeepsTrailingGround) {
    const StoredLevel level = Grid({
        "###~~",
        "#@   ",
        "~#.~~",
        "~~~~~",
        "#~$~~",
    });
    EXPECT_EQ(level.BoardRows(), (Rows{"###", "#@   ", " #.", "", "# $"}));

    std::string out = "x\n";
    level.AppendBoardText(out);
    EXPECT_EQ(out, "x\n###\n#@   \n #.\n\n# $\n");
}

TEST(BoardText, WritesAParsedBoardBackAsItWasRead) {
    StoredLevel level;
    ASSERT_TRUE(level.ParseBoardLines(kOutsideRows));
    EXPECT_EQ(level.BoardRows(), kOutsideRows);
}

TEST(FindMover, TakesTheLastMoverColumnByColumn) {
    std::uint8_t x = 0, y = 0;

    // The rightmost column wins over a lower mover further left; within it the lowest.
    const StoredLevel three = Grid({
        "#####",
        "#~~+#",
        "#~~@#",
        "#@~~#",
        "#####",
    });
    ASSERT_TRUE(three.FindMover(x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 2);

    const StoredLevel onStore = Grid({"#####", "#@ +#", "#####"});
    ASSERT_TRUE(onStore.FindMover(x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);

    const StoredLevel none = Grid({"#####", "# $.#", "#####"});
    EXPECT_FALSE(none.FindMover(x, y));
}

TEST(LevelCounts, CountsObjectsStoresAndSolved) {
    const StoredLevel mixed = Grid({"#######", "#$**.+#", "#######"});
    EXPECT_EQ(mixed.CountObjects(), 3);
    EXPECT_EQ(mixed.CountStores(), 4);
    EXPECT_EQ(mixed.CountObjectsOnStores(), 2);
    EXPECT_FALSE(mixed.IsSolved());

    const StoredLevel allStored = Grid({"#####", "#**+#", "#####"});
    EXPECT_TRUE(allStored.IsSolved());
    EXPECT_EQ(allStored.CountObjectsOnStores(), 2);

    const StoredLevel noBoxes = Grid({"#####", "#@..#", "#####"});
    EXPECT_TRUE(noBoxes.IsSolved());
    EXPECT_EQ(noBoxes.CountObjects(), 0);
    EXPECT_EQ(noBoxes.CountStores(), 2);
}

TEST(WallJoin, AllSixteenNeighbourhoods) {
    struct Case {
        bool up, down, left, right;
        int expected;
    };
    const Case cases[] = {
        {false, false, false, false, 1}, {true, false, false, false, 2},
        {false, true, false, false, 3},  {false, false, true, false, 4},
        {false, false, false, true, 5},  {true, true, false, false, 6},
        {true, false, true, false, 7},   {true, false, false, true, 8},
        {false, true, true, false, 9},   {false, true, false, true, 10},
        {false, false, true, true, 11},  {true, true, true, false, 12},
        {true, true, false, true, 13},   {true, false, true, true, 14},
        {false, true, true, true, 15},   {true, true, true, true, 16},
    };
    for (const Square centre : {Wall, Ground}) {
        for (const auto& c : cases) {
            // Diagonal walls and the centre itself must not matter.
            StoredLevel level(3, 3);
            for (int x = 0; x < 3; ++x)
                for (int y = 0; y < 3; ++y)
                    level.SetSquare(std::uint8_t(x), std::uint8_t(y), Wall);
            level.SetSquare(1, 1, centre);
            level.SetSquare(1, 0, c.up ? Wall : Ground);
            level.SetSquare(1, 2, c.down ? Wall : Ground);
            level.SetSquare(0, 1, c.left ? Wall : Ground);
            level.SetSquare(2, 1, c.right ? Wall : Ground);
            EXPECT_EQ(level.WallJoin(1, 1), c.expected)
                << "U" << c.up << " D" << c.down << " L" << c.left << " R" << c.right
                << " centre " << int(centre);
        }
    }
}

TEST(WallJoin, OutsideTheGridIsNoWall) {
    const StoredLevel level = Grid({"##", "##"});
    EXPECT_EQ(level.WallJoin(0, 0), 10);
    EXPECT_EQ(level.WallJoin(1, 1), 7);
    EXPECT_EQ(level.WallJoin(1, 0), 9);
    EXPECT_EQ(level.WallJoin(0, 1), 8);
}

std::uint32_t Crc32ColumnByColumn(const Level& level) {
    std::vector<unsigned char> bytes;
    for (int x = 0; x < level.GetWidth(); ++x)
        for (int y = 0; y < level.GetHeight(); ++y)
            bytes.push_back(level.GetSquare(std::uint8_t(x), std::uint8_t(y)));
    return std::uint32_t(crc32(crc32(0L, Z_NULL, 0), bytes.data(), uInt(bytes.size())));
}

TEST(BoardChecksum, IsZlibCrc32OfTheCodesColumnByColumn) {
    StoredLevel level;
    ASSERT_TRUE(level.ParseBoardLines(kOutsideRows));
    const std::uint32_t expected = Crc32ColumnByColumn(level);
    EXPECT_EQ(level.BoardChecksum(), expected);

    // Any change of a square changes the key.
    level.SetSquare(4, 1, Object);
    EXPECT_NE(level.BoardChecksum(), expected);
    EXPECT_EQ(level.BoardChecksum(), Crc32ColumnByColumn(level));

    EXPECT_EQ(StoredLevel().BoardChecksum(), 0u);
}

TEST(BoardChecksum, IgnoresTheShapeOfTheGrid) {
    const Square codes[] = {Wall, Ground, Store, Object, ObjectStore, Mover};
    StoredLevel tall(2, 3), wide(3, 2);
    for (int i = 0; i < 6; ++i) {
        tall.SetSquare(std::uint8_t(i / 3), std::uint8_t(i % 3), codes[i]);
        wide.SetSquare(std::uint8_t(i / 2), std::uint8_t(i % 2), codes[i]);
    }
    EXPECT_EQ(tall.BoardChecksum(), wide.BoardChecksum());
    EXPECT_EQ(tall.BoardChecksum(), Crc32ColumnByColumn(tall));
}

TEST(RebuildWalls, RingsTheReachableAreaWithWalls) {
    StoredLevel level = Grid({
        "~~~~~~",
        "~~.~~~",
        "~~@$~~",
        "~~~ ~~",
        "~~~~~~",
    });
    level.RebuildWalls();
    // New walls do not cause further walls: (1, 4) stays outside.
    EXPECT_EQ(Picture(level), (Rows{
                                  "~###~~",
                                  "~#.##~",
                                  "~#@$#~",
                                  "~## #~",
                                  "~~###~",
                              }));
}

TEST(RebuildWalls, DropsEverythingTheMoverCannotReach) {
    StoredLevel level = Grid({"#######", "#@ # $#", "#######"});
    level.RebuildWalls();
    EXPECT_EQ(level.GetWidth(), 7);
    EXPECT_EQ(Picture(level), (Rows{"####~~~", "#@ #~~~", "####~~~"}));
}

TEST(Normalisations, LeaveABoardWithoutMoverUnchanged) {
    const Rows rows = {" ####", " #  #~", " #$.#", " ####"};
    StoredLevel level = Grid(rows);
    const Rows before = Picture(level);
    level.MarkOutside();
    EXPECT_EQ(Picture(level), before);
    level.RebuildWalls();
    EXPECT_EQ(Picture(level), before);

    StoredLevel parsed;
    ASSERT_TRUE(parsed.ParseBoardLines(Rows{"  ###", "  # #", "  ###"}));
    EXPECT_EQ(parsed.GetSquare(0, 0), Ground);
    EXPECT_EQ(parsed.GetSquare(3, 1), Ground);
}

TEST(SetDefaultName, NamesTheLevelByItsNumberPlusOne) {
    StoredLevel level;
    level.SetName("old");
    level.SetDefaultName();
    EXPECT_EQ(level.GetName(), "Level 1");

    level.SetNumber(41);
    level.SetDefaultName();
    EXPECT_EQ(level.GetName(), "Level 42");

    level.SetNumber(65535);
    level.SetDefaultName();
    EXPECT_EQ(level.GetName(), "Level 65536");
}

}  // namespace
}  // namespace bw
