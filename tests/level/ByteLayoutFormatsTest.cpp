#include "level/ByteLayoutFormats.h"

#include "level/LevelSetFormats.h"

#include "support/SampleLevels.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;

// --- Building files ---------------------------------------------------------------------

// Boards are drawn as rows of characters; "~" is a square outside the level (None).
using test::At;
using test::Field;
using test::PutU16;
using test::PutU32;

// One .sls level: 320 values of 3 bits, packed through a bit list so the packing does not
// share its arithmetic with the reader's unpacking.
std::string SlsLevel(const std::vector<std::string>& rows) {
    static const std::map<char, unsigned> kValues = {{'$', 0}, {'*', 1}, {' ', 2}, {'.', 3},
                                                     {'@', 4}, {'+', 5}, {'#', 6}, {'~', 7}};
    std::vector<bool> bits;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            const unsigned v = kValues.at(At(rows, x, y));
            for (int b = 2; b >= 0; --b) bits.push_back((v >> b) & 1);
        }
    std::string out(120, '\0');
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) out[i / 8] = char(out[i / 8] | (0x80 >> (i % 8)));
    return out;
}

std::string SlsFile(const std::string& title, const std::vector<std::string>& levels,
                    int version = 1) {
    std::string out = "SLS";
    out += char(version);
    out += Field(title, 20);
    out += char(levels.size());
    out += "\x11\x22\x33\x44";  // skipped
    for (const std::string& level : levels) out += level;
    return out;
}

// One .dat level; the mover is given as column and row counted from 1.
std::string DatLevel(const std::vector<std::string>& rows, unsigned column, unsigned row) {
    static const std::map<char, unsigned char> kCodes = {
        {' ', 0}, {'#', 1}, {'$', 10}, {'.', 15}, {'*', 20}, {'~', 99}, {'?', 2}};
    std::string out;
    PutU16(out, column);
    PutU16(out, row);
    out += std::string(79, '\x01');  // skipped; would read as walls if taken for the board
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) out += char(kCodes.at(At(rows, x, y)));
    return out;
}

std::string DatFile(const std::string& title, const std::vector<std::string>& levels) {
    std::string out;
    out += '\x07';  // skipped
    out += char(levels.size());
    out += Field(title, 30);
    for (const std::string& level : levels) out += level;
    return out;
}

// An .sxl file from the 600 board bytes, row by row.
std::string SxlFile(const std::vector<unsigned char>& board) {
    std::string out = "DozuRavA";
    out += std::string(12, '\x05');  // skipped
    for (unsigned char b : board) out += char(b);
    out.resize(20 + 600, '\0');
    return out;
}

// Icon images: 16 palette colours (0xRRGGBB) and rows of palette indices, top row first.
struct IconImage {
    unsigned width;
    unsigned height;
    unsigned colourField;  // 16 for the images that become levels
    std::array<std::uint32_t, 16> palette;
    std::vector<std::vector<unsigned>> rows;
};

// The palette the tests draw with: index 0 ground, 1 wall, 2 store, 3 object, 4 object on
// store, 5 mover, 6 mover on store, 7 pure red, the rest black.
constexpr std::array<std::uint32_t, 16> kPalette = {
    0xC0C0C0, 0x808080, 0xFFFFFF, 0x0000FF, 0x000080, 0xFFFF00, 0x808000, 0xFF0000,
    0, 0, 0, 0, 0, 0, 0, 0};

// Index rows from characters: " " ground, "#" wall, "." store, "$" object, "*" object on
// store, "@" mover, "+" mover on store, "r" red, "~" black.
std::vector<std::vector<unsigned>> IconRows(const std::vector<std::string>& rows, unsigned width) {
    static const std::map<char, unsigned> kIndex = {{' ', 0}, {'#', 1}, {'.', 2}, {'$', 3},
                                                    {'*', 4}, {'@', 5}, {'+', 6}, {'r', 7},
                                                    {'~', 8}};
    std::vector<std::vector<unsigned>> out;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        out.emplace_back();
        for (unsigned x = 0; x < width; ++x) out.back().push_back(kIndex.at(At(rows, int(x), int(y))));
    }
    return out;
}

IconImage Image16(unsigned width, unsigned height, const std::vector<std::string>& rows) {
    IconImage image{width, height, 16, kPalette, {}};
    std::vector<std::string> full = rows;
    full.resize(height);
    image.rows = IconRows(full, width);
    return image;
}

// Pixel bytes of an image as the reader expects them: bottom row first, width / 2 bytes
// per row, high nibble on the left.
std::string IconPixels(const IconImage& image) {
    std::string out;
    for (unsigned r = image.height; r-- > 0;)
        for (unsigned j = 0; j < image.width / 2; ++j) {
            const unsigned left = image.rows[r][2 * j];
            const unsigned right = image.rows[r][2 * j + 1];
            out += char((left << 4) | right);
        }
    return out;
}

std::string IconImageBytes(const IconImage& image) {
    std::string out;
    PutU32(out, 40);  // bitmap information header: size, then skipped fields
    PutU32(out, image.width);
    PutU32(out, image.height * 2);
    out.resize(40, '\0');
    for (std::uint32_t colour : image.palette) {
        out += char(colour & 0xFF);
        out += char((colour >> 8) & 0xFF);
        out += char((colour >> 16) & 0xFF);
        out += '\0';
    }
    out += IconPixels(image);
    return out;
}

// The directory, then the images in order.
std::string IconFile(const std::vector<IconImage>& images) {
    std::string out;
    PutU32(out, 0x00010000);
    PutU16(out, unsigned(images.size()));
    std::size_t offset = 6 + 16 * images.size();
    std::string data;
    for (const IconImage& image : images) {
        const std::string bytes = IconImageBytes(image);
        out += char(image.width);
        out += char(image.height);
        PutU16(out, image.colourField);
        PutU16(out, 1);
        PutU16(out, 4);
        PutU32(out, std::uint32_t(bytes.size()));
        PutU32(out, std::uint32_t(offset));
        offset += bytes.size();
        data += bytes;
    }
    return out + data;
}

// --- Files on disk ----------------------------------------------------------------------

class ByteLayoutFiles : public test::ScratchFolder {
protected:
    ByteLayoutFiles() : ScratchFolder("bw-bytes-") {}
};

// Rows of a board: what the text writers would write.
std::vector<std::string> Rows(const Level& level) { return level.BoardRows(); }

void ExpectNumberedAndNamed(const LevelSet& set) {
    for (unsigned n = 0; n < set.GetCount(); ++n) {
        const StoredLevel* level = set.GetLevel(std::uint16_t(n));
        ASSERT_NE(level, nullptr) << n;
        EXPECT_EQ(level->GetName(), "Level " + std::to_string(n + 1));
    }
}

// --- .sls sets --------------------------------------------------------------------------

const std::vector<std::string> kSlsBoardA = {
    "~#######",
    "~#@ $. #",
    "~# *+  #",
    "~#######",
    "~~#   #",   // enclosed floor the mover cannot reach
    "~~#####",
};
const std::vector<std::string> kSlsBoardB = {
    "",
    "",
    "       #####",
    "       #@$.#",
    "       #####",
};

using SlsFiles = ByteLayoutFiles;

TEST_F(SlsFiles, ReadsTitleAndLevels) {
    const std::string path = WriteFile(
        "set.sls", SlsFile("Small Ones", {SlsLevel(kSlsBoardA), SlsLevel(kSlsBoardB)}));
    LevelSet set;
    ASSERT_EQ(LoadSlsFile(set, path), 0);
    EXPECT_EQ(set.GetTitle(), "Small Ones");
    EXPECT_EQ(set.GetAuthor(), "");
    EXPECT_EQ(set.GetCopyright(), "");
    ASSERT_EQ(set.GetCount(), 2);
    ExpectNumberedAndNamed(set);

    const StoredLevel& a = *set.GetLevel(0);
    EXPECT_EQ(a.GetWidth(), 20);
    EXPECT_EQ(a.GetHeight(), 16);
    EXPECT_EQ(Rows(a), (std::vector<std::string>{" #######", " #@ $. #", " # *+  #", " #######",
                                                 "  #   #", "  #####", "", "", "", "", "", "",
                                                 "", "", "", ""}));
    EXPECT_EQ(a.GetSquare(0, 0), None);         // value 7
    EXPECT_EQ(a.GetSquare(3, 1), Ground);       // reachable floor stays
    EXPECT_EQ(a.GetSquare(3, 4), None);         // unreachable floor is outside
    EXPECT_EQ(a.GetSquare(3, 2), ObjectStore);
    EXPECT_EQ(a.GetSquare(4, 2), MoverStore);
    EXPECT_EQ(a.GetSquare(19, 15), None);

    const StoredLevel& b = *set.GetLevel(1);
    EXPECT_EQ(Rows(b)[3], "       #@$.#");
    EXPECT_EQ(b.GetSquare(8, 3), Mover);
    EXPECT_EQ(b.GetSquare(10, 3), Store);
}

// Every value at every bit position within a byte: a level whose values run 0..7 over
// and over, so each value lands at all eight bit offsets.
TEST_F(SlsFiles, UnpacksEveryValueAtEveryBitOffset) {
    static const char kChars[] = "$* .@+#~";
    std::vector<std::string> rows(16, std::string(20, ' '));
    for (int k = 0; k < 320; ++k) rows[std::size_t(k / 20)][std::size_t(k % 20)] = kChars[k % 8];
    LevelSet set;
    ASSERT_EQ(ParseSlsFile(set, SlsFile("", {SlsLevel(rows)})), 0);
    const StoredLevel& level = *set.GetLevel(0);
    // Walls every eight squares do not enclose anything, so all floor is reachable from
    // the last mover and stays floor.
    static const Square kSquares[] = {Object, ObjectStore, Ground, Store,
                                      Mover,  MoverStore,  Wall,   None};
    for (int k = 0; k < 320; ++k)
        EXPECT_EQ(level.GetSquare(std::uint8_t(k % 20), std::uint8_t(k / 20)), kSquares[k % 8])
            << "value " << k;
}

TEST_F(SlsFiles, TitleFieldEndsAtZeroOrFillsTwentyBytes) {
    LevelSet cut;
    std::string bytes = SlsFile("", {});
    bytes.replace(4, 7, std::string("Abc\0xyz", 7));
    ASSERT_EQ(ParseSlsFile(cut, bytes), 0);
    EXPECT_EQ(cut.GetTitle(), "Abc");

    LevelSet full;
    ASSERT_EQ(ParseSlsFile(full, SlsFile("ABCDEFGHIJKLMNOPQRSTUVWXYZ", {})), 0);
    EXPECT_EQ(full.GetTitle(), "ABCDEFGHIJKLMNOPQRST");
}

struct SlsCase {
    const char* what;
    std::string bytes;
    int result;
    int levels;
};

TEST_F(SlsFiles, HeaderVersionAndLength) {
    const std::string one = SlsFile("T", {SlsLevel(kSlsBoardA)});
    const std::string two = SlsFile("T", {SlsLevel(kSlsBoardA), SlsLevel(kSlsBoardB)});
    const std::vector<SlsCase> cases = {
        {"version 2 is newer", SlsFile("T", {SlsLevel(kSlsBoardA)}, 2), 3, 0},
        {"version 0 is not 1 either", SlsFile("T", {SlsLevel(kSlsBoardA)}, 0), 3, 0},
        {"wrong magic", "SLT" + one.substr(3), 2, 0},
        {"lower-case magic", "sls" + one.substr(3), 2, 0},
        {"empty file", "", 2, 0},
        {"only the magic", "SLS", 2, 0},
        {"header cut short", one.substr(0, 28), 2, 0},
        {"no levels", SlsFile("T", {}), 0, 0},
        {"last level one byte short", two.substr(0, two.size() - 1), 2, 0},
        {"bytes after the last level", one + "trailing", 0, 1},
        {"count says fewer than there are", one + SlsLevel(kSlsBoardB), 0, 1},
    };
    for (const SlsCase& c : cases) {
        LevelSet set;
        EXPECT_EQ(ParseSlsFile(set, c.bytes), c.result) << c.what;
        EXPECT_EQ(set.GetCount(), c.levels) << c.what;
    }
}

TEST_F(SlsFiles, FullCountOf255Levels) {
    std::vector<std::string> levels(255, SlsLevel(kSlsBoardB));
    const std::string path = WriteFile("big.sls", SlsFile("Big", levels));
    LevelSet set;
    ASSERT_EQ(LoadSlsFile(set, path), 0);
    ASSERT_EQ(set.GetCount(), 255);
    EXPECT_EQ(set.GetLevel(254)->GetName(), "Level 255");
    EXPECT_EQ(Rows(*set.GetLevel(254))[3], "       #@$.#");
}

// --- .dat sets --------------------------------------------------------------------------

const std::vector<std::string> kDatBoard = {
    "~#####",
    "~#   #",
    "~# $.#",
    "~# *?#",   // "?" is a board byte without a meaning
    "~#####",
    "~~~~~~~#  #",  // floor the mover cannot reach
    "~~~~~~~####",
};

using DatFiles = ByteLayoutFiles;

TEST_F(DatFiles, ReadsTitleLevelsAndMover) {
    const std::string path = WriteFile(
        "set.dat", DatFile("Blue Set", {DatLevel(kDatBoard, 4, 2), DatLevel(kDatBoard, 5, 3)}));
    LevelSet set;
    ASSERT_EQ(LoadDatFile(set, path), 0);
    EXPECT_EQ(set.GetTitle(), "Blue Set");
    EXPECT_EQ(set.GetAuthor(), "Unknown");
    EXPECT_EQ(set.GetCopyright(), "Unknown");
    ASSERT_EQ(set.GetCount(), 2);
    ExpectNumberedAndNamed(set);

    const StoredLevel& a = *set.GetLevel(0);
    EXPECT_EQ(a.GetWidth(), 15);
    EXPECT_EQ(a.GetHeight(), 15);
    EXPECT_EQ(Rows(a), (std::vector<std::string>{" #####", " # @ #", " # $.#", " # * #",
                                                 " #####", "       #  #", "       ####", "", "",
                                                 "", "", "", "", "", ""}));
    EXPECT_EQ(a.GetSquare(3, 1), Mover);
    EXPECT_EQ(a.GetSquare(4, 3), None);   // byte 2
    EXPECT_EQ(a.GetSquare(0, 0), None);   // byte 99
    EXPECT_EQ(a.GetSquare(2, 2), Ground);
    EXPECT_EQ(a.GetSquare(8, 5), None);   // unreachable floor

    const StoredLevel& b = *set.GetLevel(1);
    EXPECT_EQ(b.GetSquare(4, 2), MoverStore);
    EXPECT_EQ(b.GetSquare(2, 1), Ground);
}

TEST_F(DatFiles, MoverOnlyOnFloorOrStoreInsideTheBoard) {
    struct Case {
        const char* what;
        unsigned column, row;
    };
    // None of these places a mover; without one nothing is marked outside either.
    const Case cases[] = {
        {"on a wall", 2, 1},       {"on an object", 4, 3},    {"on an object on a store", 4, 4},
        {"column 0", 0, 2},        {"row 0", 3, 0},           {"column past the board", 16, 2},
        {"row past the board", 3, 16}, {"huge column", 0xFFFF, 2},
    };
    for (const Case& c : cases) {
        LevelSet set;
        ASSERT_EQ(ParseDatFile(set, DatFile("", {DatLevel(kDatBoard, c.column, c.row)})), 0)
            << c.what;
        const StoredLevel& level = *set.GetLevel(0);
        std::uint8_t x, y;
        EXPECT_FALSE(level.FindMover(x, y)) << c.what;
        EXPECT_EQ(level.GetSquare(8, 5), Ground) << c.what;
    }
    // The bottom right corner is column 15, row 15.
    std::vector<std::string> corner(15, std::string(15, '#'));
    corner[14][14] = ' ';
    LevelSet set;
    ASSERT_EQ(ParseDatFile(set, DatFile("", {DatLevel(corner, 15, 15)})), 0);
    EXPECT_EQ(set.GetLevel(0)->GetSquare(14, 14), Mover);
}

TEST_F(DatFiles, LengthMustMatchTheCountExactly) {
    const std::string level = DatLevel(kDatBoard, 3, 2);
    const std::string two = DatFile("T", {level, level});
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        int levels;
    };
    std::string countThree = two;
    countThree[1] = 3;
    const std::vector<Case> cases = {
        {"one byte longer", two + "x", 2, 0},
        {"one byte shorter", two.substr(0, two.size() - 1), 2, 0},
        {"count larger than the levels", countThree, 2, 0},
        {"only two bytes", two.substr(0, 2), 2, 0},
        {"empty file", "", 2, 0},
        {"header alone with count 0", DatFile("T", {}), 0, 0},
        {"two levels", two, 0, 2},
    };
    for (const Case& c : cases) {
        LevelSet set;
        EXPECT_EQ(ParseDatFile(set, c.bytes), c.result) << c.what;
        EXPECT_EQ(set.GetCount(), c.levels) << c.what;
    }
}

TEST_F(DatFiles, LongestFileAndOneByteMore) {
    const std::vector<std::string> levels(255, DatLevel(kDatBoard, 3, 2));
    const std::string bytes = DatFile("Full", levels);
    LevelSet set;
    ASSERT_EQ(LoadDatFile(set, WriteFile("full.dat", bytes)), 0);
    EXPECT_EQ(set.GetCount(), 255);
    EXPECT_EQ(set.GetLevel(254)->GetName(), "Level 255");

    LevelSet longer;
    EXPECT_EQ(LoadDatFile(longer, WriteFile("longer.dat", bytes + "x")), 2);
    // Far longer than any .dat file can be, with a plausible count byte.
    LevelSet huge;
    EXPECT_EQ(LoadDatFile(huge, WriteFile("huge.dat", bytes + std::string(400000, '\0'))), 2);
}

TEST_F(DatFiles, TitleFieldEndsAtZeroOrFillsThirtyBytes) {
    LevelSet full;
    ASSERT_EQ(ParseDatFile(full, DatFile(std::string(40, 'x'), {})), 0);
    EXPECT_EQ(full.GetTitle(), std::string(30, 'x'));
    std::string bytes = DatFile("", {});
    bytes.replace(2, 5, std::string("ab\0cd", 5));
    LevelSet cut;
    ASSERT_EQ(ParseDatFile(cut, bytes), 0);
    EXPECT_EQ(cut.GetTitle(), "ab");
}

// --- .sxl levels ------------------------------------------------------------------------

using SxlFiles = ByteLayoutFiles;

TEST_F(SxlFiles, ReadsOneBoardTitledByTheFileName) {
    // Row 1 holds the codes 0..9 and 255 in order, rows 3..5 a small room with a pocket of
    // floor the mover cannot reach.
    std::vector<unsigned char> board(600, 0);
    const unsigned char codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 255};
    for (std::size_t x = 0; x < sizeof codes; ++x) board[30 + x] = codes[x];
    const char* room[] = {"#######", "#@ #  #", "#######"};
    static const std::map<char, unsigned char> kCodes = {{'#', 1}, {' ', 2}, {'@', 5}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) board[std::size_t((3 + y) * 30 + 20 + x)] = kCodes.at(room[y][x]);

    const std::string path = WriteFile("My Level.v2.sxl", SxlFile(board));
    LevelSet set;
    ASSERT_EQ(LoadSxlFile(set, path), 0);
    EXPECT_EQ(set.GetTitle(), "My Level.v2");
    EXPECT_EQ(set.GetAuthor(), "");
    EXPECT_EQ(set.GetCopyright(), "");
    ASSERT_EQ(set.GetCount(), 1);
    const StoredLevel& level = *set.GetLevel(0);
    EXPECT_EQ(level.GetNumber(), 0);
    EXPECT_EQ(level.GetName(), "Level 1");
    EXPECT_EQ(level.GetWidth(), 30);
    EXPECT_EQ(level.GetHeight(), 20);
    const Square expected[] = {None,  Wall,       Ground,      Object, Store, Mover,
                               MoverStore, ObjectStore, None,   None,  None};
    for (std::size_t x = 0; x < sizeof codes; ++x)
        EXPECT_EQ(level.GetSquare(std::uint8_t(x), 1), expected[x]) << "code " << int(codes[x]);
    // No outside marking: the pocket stays floor.
    EXPECT_EQ(level.GetSquare(24, 4), Ground);
    EXPECT_EQ(Rows(level)[4], "                    #@ #  #");
}

TEST_F(SxlFiles, MagicAndLength) {
    const std::string good = SxlFile(std::vector<unsigned char>(600, 1));
    struct Case {
        const char* what;
        std::string bytes;
        int result;
    };
    const std::vector<Case> cases = {
        {"complete", good, 0},
        {"bytes after the board", good + "more", 0},
        {"board one byte short", good.substr(0, good.size() - 1), 2},
        {"magic only", "DozuRavA", 2},
        {"magic in other case", "DOZURAVA" + good.substr(8), 2},
        {"magic cut short", "DozuRav", 2},
        {"empty", "", 2},
    };
    for (const Case& c : cases) {
        LevelSet set;
        EXPECT_EQ(ParseSxlFile(set, c.bytes, "a/b.sxl"), c.result) << c.what;
        EXPECT_EQ(set.GetCount(), c.result == 0 ? 1 : 0) << c.what;
    }
}

// --- Icon files -------------------------------------------------------------------------

using IconFiles = ByteLayoutFiles;

const std::vector<std::string> kIconRoom = {
    "~~~~~~~~",
    "~######~",
    "~#@ $.#~",
    "~#*+ r#~",
    "~######~",
    "~~#  #~~",  // floor the mover cannot reach
    "~~####~~",
    "~~~~~~~~",
};

TEST_F(IconFiles, SixteenColourImageBesideA256ColourOne) {
    IconImage rich = Image16(32, 32, {});
    rich.colourField = 0;  // 256 colours
    const std::string path =
        WriteFile("pictures.ico", IconFile({Image16(32, 32, kIconRoom), rich}));
    LevelSet set;
    ASSERT_EQ(LoadIconFile(set, path), 0);
    EXPECT_EQ(set.GetTitle(), "pictures");
    EXPECT_EQ(set.GetAuthor(), "Unknown");
    EXPECT_EQ(set.GetCopyright(), "Unknown");
    ASSERT_EQ(set.GetCount(), 1);
    const StoredLevel& level = *set.GetLevel(0);
    EXPECT_EQ(level.GetName(), "Level 1");
    EXPECT_EQ(level.GetWidth(), 32);
    EXPECT_EQ(level.GetHeight(), 32);
    // The top row of the picture is the top row of the board; the left nibble is the left
    // square.
    EXPECT_EQ(Rows(level)[1], " ######");
    EXPECT_EQ(Rows(level)[2], " #@ $.#");
    EXPECT_EQ(Rows(level)[3], " #*+  #");
    EXPECT_EQ(level.GetSquare(2, 2), Mover);
    EXPECT_EQ(level.GetSquare(3, 2), Ground);
    EXPECT_EQ(level.GetSquare(4, 2), Object);
    EXPECT_EQ(level.GetSquare(5, 2), Store);
    EXPECT_EQ(level.GetSquare(2, 3), ObjectStore);
    EXPECT_EQ(level.GetSquare(3, 3), MoverStore);
    EXPECT_EQ(level.GetSquare(5, 3), None);  // pure red
    EXPECT_EQ(level.GetSquare(0, 0), None);  // black
    EXPECT_EQ(level.GetSquare(3, 5), None);  // unreachable floor
    EXPECT_EQ(level.GetSquare(31, 31), None);
}

TEST_F(IconFiles, ColoursOfThePaletteDecideTheSquares) {
    // A 16 by 2 image whose top row shows the palette entries 0..15 in order.
    IconImage image{16, 2, 16, {}, {{}, std::vector<unsigned>(16, 0)}};
    for (unsigned i = 0; i < 16; ++i) image.rows[0].push_back(i);
    image.palette = {0xC0C0C0, 0x808080, 0xFFFFFF, 0x0000FF, 0x000080, 0xFFFF00, 0x808000,
                     0xFF0000, 0xC0C0C1, 0x00FF00, 0x0000FE, 0x000000, 0x800000, 0x008080,
                     0x00FFFF, 0xFF00FF};
    LevelSet set;
    ASSERT_EQ(ParseIconFile(set, IconFile({image}), "x.ico"), 0);
    const StoredLevel& level = *set.GetLevel(0);
    const Square expected[16] = {Ground, Wall, Store, Object, ObjectStore, Mover, MoverStore,
                                 None,   None, None,  None,   None,        None,  None,
                                 None,   None};
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(level.GetSquare(std::uint8_t(i), 0), expected[i]) << "entry " << i;
    // The reserved byte of a palette entry is not part of the colour.
    std::string bytes = IconFile({image});
    bytes[6 + 16 + 40 + 3] = '\x7F';  // reserved byte of entry 0
    LevelSet again;
    ASSERT_EQ(ParseIconFile(again, bytes, "x.ico"), 0);
    EXPECT_EQ(again.GetLevel(0)->GetSquare(0, 0), Ground);
}

TEST_F(IconFiles, LevelsNumberedOverTheImagesKept) {
    IconImage skipped = Image16(8, 8, kIconRoom);
    skipped.colourField = 2;
    IconImage big = Image16(8, 8, kIconRoom);
    big.width = 0;  // 256 in the icon layout
    const IconImage small = Image16(8, 4, {"~####", "~#@.#", "~####"});
    LevelSet set;
    ASSERT_EQ(ParseIconFile(set, IconFile({Image16(8, 8, kIconRoom), skipped, big, small}),
                            "dir.x/icons.ico"),
              0);
    EXPECT_EQ(set.GetTitle(), "icons");
    ASSERT_EQ(set.GetCount(), 2);
    ExpectNumberedAndNamed(set);
    EXPECT_EQ(set.GetLevel(1)->GetHeight(), 4);
    EXPECT_EQ(Rows(*set.GetLevel(1))[1], " #@.#");
}

TEST_F(IconFiles, OddWidthLeavesTheLastColumnOutside) {
    // 7 wide: three bytes per row cover six columns.
    std::vector<IconImage> images = {Image16(7, 3, {"######", "#@ $.#", "######"})};
    images[0].rows = IconRows({"#######", "#@ $.##", "#######"}, 7);
    LevelSet set;
    ASSERT_EQ(ParseIconFile(set, IconFile(images), "odd.ico"), 0);
    const StoredLevel& level = *set.GetLevel(0);
    EXPECT_EQ(level.GetWidth(), 7);
    EXPECT_EQ(Rows(level), (std::vector<std::string>{"######", "#@ $.#", "######"}));
    for (std::uint8_t y = 0; y < 3; ++y) EXPECT_EQ(level.GetSquare(6, y), None);
    // One column: no pixel bytes at all.
    LevelSet narrow;
    ASSERT_EQ(ParseIconFile(narrow, IconFile({Image16(1, 3, {"#", "@", "#"})}), "n.ico"), 0);
    EXPECT_EQ(narrow.GetLevel(0)->GetSquare(0, 1), None);
}

TEST_F(IconFiles, DamagedFilesAreRefused) {
    const std::string good = IconFile({Image16(8, 8, kIconRoom)});
    IconImage rich = Image16(8, 8, kIconRoom);
    rich.colourField = 0;
    std::string cursor = good;
    cursor[2] = 2;  // type 2
    std::string manyEntries = good;
    manyEntries[4] = 20;  // a directory longer than the file
    std::string offsetPastEnd = good;
    offsetPastEnd[6 + 12 + 3] = '\x7F';
    // Two entries that share one image: the file cannot be a real icon file.
    std::string shared = IconFile({Image16(8, 8, kIconRoom), Image16(8, 8, kIconRoom)});
    const std::string firstOffset = shared.substr(6 + 12, 4);
    shared.replace(6 + 16 + 12, 4, firstOffset);
    shared.resize(shared.size() - (good.size() - 6 - 16));

    struct Case {
        const char* what;
        std::string bytes;
        int result;
    };
    const std::vector<Case> cases = {
        {"complete", good, 0},
        {"bytes after the images", good + "tail", 0},
        {"cursor file", cursor, 2},
        {"no images at all", IconFile({}), 2},
        {"only a 256-colour image", IconFile({rich}), 2},
        {"header cut short", good.substr(0, 5), 2},
        {"directory past the end", manyEntries, 2},
        {"pixels one byte short", good.substr(0, good.size() - 1), 2},
        {"palette cut", good.substr(0, 6 + 16 + 40 + 10), 2},
        {"image offset past the end", offsetPastEnd, 2},
        {"two entries share one image", shared, 2},
    };
    for (const Case& c : cases) {
        LevelSet set;
        EXPECT_EQ(ParseIconFile(set, c.bytes, "i.ico"), c.result) << c.what;
    }
}

// Many directory entries pointing at one large image would ask for far more levels than
// the file holds; it is refused before that memory is taken.
TEST_F(IconFiles, EntriesRepeatingOneImageAreRefused) {
    const IconImage image = Image16(254, 254, kIconRoom);
    const std::string imageBytes = IconImageBytes(image);
    const unsigned count = 65535;
    std::string bytes;
    PutU32(bytes, 0x00010000);
    PutU16(bytes, count);
    const std::uint32_t offset = 6 + 16 * count;
    for (unsigned i = 0; i < count; ++i) {
        bytes += char(254);
        bytes += char(254);
        PutU16(bytes, 16);
        PutU32(bytes, 0);
        PutU32(bytes, std::uint32_t(imageBytes.size()));
        PutU32(bytes, offset);
    }
    bytes += imageBytes;
    LevelSet set;
    EXPECT_EQ(LoadIconFile(set, WriteFile("bomb.ico", bytes)), 2);
}

// --- All four on disk -------------------------------------------------------------------

using SlsDatSxlIconFiles = ByteLayoutFiles;

TEST_F(SlsDatSxlIconFiles, MissingFileOrFolderCannotBeRead) {
    using Loader = LoadResult (*)(LevelSet&, const std::string&);
    const Loader loaders[] = {LoadSlsFile, LoadDatFile, LoadSxlFile, LoadIconFile};
    fs::create_directories(Folder() / "folder.ico");
    for (Loader load : loaders) {
        LevelSet missing;
        EXPECT_EQ(load(missing, PathOf("missing.file")), 1);
        LevelSet folder;
        EXPECT_EQ(load(folder, PathOf("folder.ico")), 1);
    }
}

// Each layout is found by the detection chain in a file whose extension says nothing,
// and each reader refuses the others' files.
TEST_F(SlsDatSxlIconFiles, DetectedWithoutExtensionAndNotMistakenForEachOther) {
    using Loader = LoadResult (*)(LevelSet&, const std::string&);
    struct Format {
        const char* name;
        std::string bytes;
        Loader load;
        int levels;
    };
    const std::vector<Format> formats = {
        {"a.bin", SlsFile("S", {SlsLevel(kSlsBoardA)}), LoadSlsFile, 1},
        {"b.bin", DatFile("D", {DatLevel(kDatBoard, 3, 2), DatLevel(kDatBoard, 3, 2)}),
         LoadDatFile, 2},
        {"c.bin", SxlFile(std::vector<unsigned char>(600, 1)), LoadSxlFile, 1},
        {"d.bin", IconFile({Image16(8, 8, kIconRoom)}), LoadIconFile, 1},
    };
    for (const Format& f : formats) {
        const std::string path = WriteFile(f.name, f.bytes);
        LevelSet set;
        EXPECT_EQ(LoadLevelSet(set, path, FormatALL), 0) << f.name;
        EXPECT_EQ(set.GetCount(), f.levels) << f.name;
        for (const Format& other : formats) {
            if (other.load == f.load) continue;
            LevelSet wrong;
            EXPECT_EQ(other.load(wrong, path), 2) << f.name << " read by the reader of " << other.name;
        }
    }
}

}  // namespace
}  // namespace bw
