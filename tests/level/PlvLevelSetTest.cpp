#include "level/PlvLevelSet.h"

#include "level/LevelSetFormats.h"
#include "level/TextLevelSet.h"

#include "support/BoardPictures.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;

class PlvFiles : public test::ScratchFolder {
protected:
    PlvFiles() : ScratchFolder("bw-plv-") {}
};

void AddLevel(LevelSet& set, const std::vector<std::string>& rows, std::string name = {},
              std::string author = {}, std::string comment = {}) {
    test::AddNumbered(set, test::NewParsedBoard(rows, std::move(name), std::move(author),
                                                std::move(comment)));
}

const std::vector<std::string> kSmall = {"#####", "#@$.#", "#####"};
// Leading None, rows of different lengths and interior floor.
const std::vector<std::string> kIrregular = {
    "  #####",  "###   #",  "#.@$  #",  "### $.#",  "#.##$ #",
    "# # . ##", "#$ *$$.#", "#   .  #", "########",
};

// Splits at CR LF; a line feed without a carriage return before it fails the test.
std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t lf = bytes.find('\n', pos);
        if (lf == std::string::npos) {
            ADD_FAILURE() << "last line has no line end";
            lines.push_back(bytes.substr(pos));
            break;
        }
        EXPECT_TRUE(lf > pos && bytes[lf - 1] == '\r') << "bare line feed at byte " << lf;
        lines.push_back(bytes.substr(pos, lf > pos ? lf - pos - 1 : 0));
        pos = lf + 1;
    }
    return lines;
}

// What follows the 131 lines of the fixed block.
std::string AfterHeaderBlock(const std::string& bytes) {
    std::size_t pos = 0;
    for (int i = 0; i < 131 && pos != std::string::npos; ++i) {
        pos = bytes.find("\r\n", pos);
        if (pos != std::string::npos) pos += 2;
    }
    return pos == std::string::npos ? std::string() : bytes.substr(pos);
}

void ExpectSameBoard(const Level& expected, const Level& actual, const std::string& what) {
    EXPECT_EQ(expected.GetWidth(), actual.GetWidth()) << what;
    EXPECT_EQ(expected.GetHeight(), actual.GetHeight()) << what;
    EXPECT_EQ(expected.Squares(), actual.Squares()) << what;
}

// --- Text layout ------------------------------------------------------------------------

using PlvTextLayout = PlvFiles;

TEST_F(PlvTextLayout, SavedSetReadsBackWithItsFields) {
    LevelSet set;
    set.SetTitle("Classic Rooms");
    set.SetAuthor("A. Maker");
    set.SetCopyright("Free to share");
    set.SetDescription("First line about the set\nSecond line");
    AddLevel(set, kIrregular, "Warm-up", "B. Builder", "Short one.\nTry the left box first.");
    AddLevel(set, kSmall, "Corridor", "", "Comment without an author");
    AddLevel(set, kSmall, "Last Room", "C. Third", "");
    AddLevel(set, kIrregular, "Plain", "", "");

    const std::string path = PathOf("classic.plv");
    ASSERT_TRUE(SavePlvLevelSet(set, path));

    struct Way {
        const char* what;
        LevelSetFormat format;
    };
    for (const Way way : {Way{"detected from .plv", FormatALL}, Way{"text layout code", FormatPLV}}) {
        SCOPED_TRACE(way.what);
        LevelSet back;
        ASSERT_EQ(LoadLevelSet(back, path, way.format), LoadOk);
        EXPECT_EQ(back.GetTitle(), set.GetTitle());
        EXPECT_EQ(back.GetAuthor(), set.GetAuthor());
        EXPECT_EQ(back.GetCopyright(), set.GetCopyright());
        EXPECT_EQ(back.GetDescription(), set.GetDescription());
        ASSERT_EQ(back.GetCount(), set.GetCount());
        for (std::uint16_t n = 0; n < set.GetCount(); ++n) {
            const StoredLevel* want = set.GetLevel(n);
            const StoredLevel* got = back.GetLevel(n);
            ASSERT_NE(got, nullptr) << n;
            EXPECT_EQ(got->GetName(), want->GetName()) << n;
            EXPECT_EQ(got->GetAuthor(), want->GetAuthor()) << n;
            EXPECT_EQ(got->GetComment(), want->GetComment()) << n;
            ExpectSameBoard(*want, *got, want->GetName());
        }
    }
}

TEST_F(PlvTextLayout, HeaderBlockIsFramedAndSkippedByTheReader) {
    LevelSet set;
    AddLevel(set, kSmall, "Only");
    const std::string path = PathOf("framed.plv");
    ASSERT_TRUE(SaveLevelSet(set, path, FormatPLV));
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes, PlvLevelSetBytes(set));

    const std::vector<std::string> lines = CrLfLines(bytes);
    ASSERT_GT(lines.size(), 134u);
    EXPECT_EQ(lines[0], std::string(60, ':'));
    int separators = 0;
    bool namesVersion = false;
    for (std::size_t i = 0; i < 131; ++i) {
        const std::string& line = lines[i];
        EXPECT_EQ(line.size(), 60u) << "line " << i + 1 << ": " << line;
        EXPECT_EQ(line.substr(0, 2), "::") << "line " << i + 1;
        EXPECT_EQ(line.substr(line.size() - 2), "::") << "line " << i + 1;
        if (line == std::string(60, ':')) ++separators;
        if (line.find("0.04") != std::string::npos) namesVersion = true;
    }
    EXPECT_GE(separators, 3) << "sections are separated by lines of colons";
    EXPECT_TRUE(namesVersion);
    EXPECT_EQ(lines[130], std::string(60, ':'));
    EXPECT_EQ(lines[131], "");
    EXPECT_EQ(lines[132], "Game: Plovast");
    EXPECT_EQ(lines[133], "");

    // Nothing of the block may reach the set or a level, and no line of it is a board row.
    LevelSet back;
    ASSERT_EQ(LoadLevelSet(back, path, FormatALL), LoadOk);
    EXPECT_EQ(back.GetDescription(), "");
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetLevel(0)->GetName(), "Only");
    EXPECT_EQ(back.GetLevel(0)->GetComment(), "");
    ExpectSameBoard(*set.GetLevel(0), *back.GetLevel(0), "Only");
}

TEST_F(PlvTextLayout, WhatFollowsTheHeaderBlock) {
    struct Case {
        const char* what;
        std::string title, author, copyright, description;
        struct Entry {
            std::string name, author, comment;
        };
        std::vector<Entry> levels;
        std::string expected;
    };
    const std::string board = "#####\r\n#@$.#\r\n#####\r\n";
    const std::vector<Case> cases = {
        {"empty fields are left out, an unnamed first level counts from 0",
         "", "", "", "", {{"", "", ""}},
         "\r\nGame: Plovast\r\n\r\n\r\nLevel 0\r\n\r\n" + board + "\r\n"},
        {"a comment without an author follows the board directly",
         "Set", "", "", "", {{"Room", "", "Only a comment"}},
         "\r\nGame: Plovast\r\n\r\nTitle: Set\r\n\r\nRoom\r\n\r\n" + board +
             "Only a comment\r\n\r\n"},
        {"every field, the author after an empty line, several comment lines",
         "Set", "Me", "Mine", "About\nthe set",
         {{"Room", "You", "one\ntwo"}},
         "\r\nGame: Plovast\r\n\r\nTitle: Set\r\nAuthor: Me\r\nCopyright: Mine\r\nAbout\r\nthe set\r\n"
         "\r\nRoom\r\n\r\n" + board + "\r\nAuthor: You\r\none\r\ntwo\r\n\r\n"},
        {"unnamed levels are numbered from 0, named ones keep their name",
         "", "Me", "", "", {{"", "", ""}, {"Named", "", ""}, {"", "", ""}},
         "\r\nGame: Plovast\r\n\r\nAuthor: Me\r\n\r\nLevel 0\r\n\r\n" + board + "\r\nNamed\r\n\r\n" +
             board + "\r\nLevel 2\r\n\r\n" + board + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        set.SetTitle(c.title);
        set.SetAuthor(c.author);
        set.SetCopyright(c.copyright);
        set.SetDescription(c.description);
        for (const auto& e : c.levels) AddLevel(set, kSmall, e.name, e.author, e.comment);
        EXPECT_EQ(AfterHeaderBlock(PlvLevelSetBytes(set)), c.expected);
    }
}

TEST_F(PlvTextLayout, EmptyFieldsReadBackWithTheReaderDefaults) {
    LevelSet set;
    AddLevel(set, kSmall);
    AddLevel(set, kIrregular);
    const std::string path = PathOf("nameless.plv");
    ASSERT_TRUE(SavePlvLevelSet(set, path));

    LevelSet back;
    ASSERT_EQ(LoadLevelSet(back, path, FormatPLV), LoadOk);
    EXPECT_EQ(back.GetTitle(), "nameless");
    EXPECT_EQ(back.GetAuthor(), "Unknown");
    EXPECT_EQ(back.GetCopyright(), "Unknown");
    EXPECT_EQ(back.GetDescription(), "");
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetLevel(0)->GetName(), "Level 0");
    EXPECT_EQ(back.GetLevel(1)->GetName(), "Level 1");
    EXPECT_EQ(back.GetLevel(0)->GetComment(), "");
    EXPECT_EQ(back.GetLevel(1)->GetComment(), "");
}

TEST_F(PlvTextLayout, UnwritableFileIsReported) {
    LevelSet set;
    AddLevel(set, kSmall, "Room");
    EXPECT_FALSE(SavePlvLevelSet(set, PathOf("no-such-folder/set.plv")));
    EXPECT_FALSE(SaveLevelSet(set, PathOf("no-such-folder/set.plv"), FormatPLV));
    EXPECT_FALSE(fs::exists(Folder() / "no-such-folder"));
}

// --- Byte layout ------------------------------------------------------------------------

constexpr int kW = 31;
constexpr int kH = 21;

// One board of the byte layout: 651 bytes, column by column.
struct BoardBytes {
    std::array<std::uint8_t, kW * kH> bytes{};  // all 0: floor
    void Set(int x, int y, std::uint8_t b) { bytes[std::size_t(x * kH + y)] = b; }
    // A ring of wall bytes around the rectangle from (x0, y0) to (x1, y1).
    void Ring(int x0, int y0, int x1, int y1, std::uint8_t wall) {
        for (int x = x0; x <= x1; ++x) Set(x, y0, wall), Set(x, y1, wall);
        for (int y = y0; y <= y1; ++y) Set(x0, y, wall), Set(x1, y, wall);
    }
    std::string Str() const { return std::string(bytes.begin(), bytes.end()); }
};

std::string PString(std::string_view s) {
    return std::string(1, char(s.size())) + std::string(s);
}

struct PlvHeader {
    std::string title = "Byte Set";
    std::string author = "Other Program";
    std::string email = "maker@example.org";
    std::string website = "http://example.org";
    std::string difficulty = "hard";
    std::string skipped = "ignored";
    int count = 0;

    std::string Str() const {
        // The skipped bytes are not zero, so a reader that skips too few or too many
        // reads nonsense.
        return "PLV" + std::string("\x11\x22\x33\x44\x55\x66\x77\x88", 8) + PString(title) +
               PString(author) + PString(email) + PString(website) + PString(difficulty) +
               PString(skipped) + std::string(1, char(count));
    }
};

std::string PRecord(std::string_view name, const BoardBytes& board) {
    return PString(name) + std::string("\xA1\xA2\xB1\xB2\xB3\xB4\xC1\xC2\xC3\xC4", 10) + board.Str();
}

BoardBytes FirstBoard() {
    BoardBytes b;
    b.Ring(2, 2, 9, 6, 15);
    b.Set(3, 3, 1);    // mover
    b.Set(4, 3, 7);    // object
    b.Set(5, 3, 2);    // store
    b.Set(6, 3, 12);   // object on store
    b.Set(4, 5, 200);  // wall inside the room
    b.Set(20, 10, 2);  // store outside the walls
    b.Set(21, 10, 3);  // object outside the walls
    return b;
}

BoardBytes SecondBoard() {
    BoardBytes b;
    b.Ring(0, 0, 30, 20, 255);
    b.Set(29, 1, 1);
    b.Set(1, 19, 9);
    return b;
}

using PlvByteLayout = PlvFiles;

TEST_F(PlvByteLayout, TwoLevelsWithTheirNamesAndBoards) {
    PlvHeader header;
    header.count = 2;
    const std::string bytes =
        header.Str() + PRecord("First Byte Level", FirstBoard()) + PRecord("Second", SecondBoard());

    LevelSet set;
    ASSERT_EQ(ParsePlvByteLayout(set, bytes), LoadOk);
    EXPECT_EQ(set.GetTitle(), "Byte Set");
    EXPECT_EQ(set.GetAuthor(), "Other Program");
    EXPECT_EQ(set.GetCopyright(), "");
    EXPECT_EQ(set.GetDescription(),
              "E-mail: maker@example.org\nWebsite: http://example.org\nDifficulty: hard\n");
    ASSERT_EQ(set.GetCount(), 2);

    const StoredLevel& first = *set.GetLevel(0);
    EXPECT_EQ(first.GetNumber(), 0);
    EXPECT_EQ(first.GetName(), "First Byte Level");
    EXPECT_EQ(first.GetAuthor(), "");
    EXPECT_EQ(first.GetComment(), "");
    EXPECT_EQ(first.GetWidth(), kW);
    EXPECT_EQ(first.GetHeight(), kH);
    EXPECT_EQ(first.GetSquare(3, 3), Mover);
    EXPECT_EQ(first.GetSquare(4, 3), Object);
    EXPECT_EQ(first.GetSquare(5, 3), Store);
    EXPECT_EQ(first.GetSquare(6, 3), ObjectStore);
    EXPECT_EQ(first.GetSquare(4, 5), Wall);
    EXPECT_EQ(first.GetSquare(2, 2), Wall);
    EXPECT_EQ(first.GetSquare(9, 6), Wall);
    EXPECT_EQ(first.GetSquare(8, 5), Ground) << "floor the mover reaches";
    EXPECT_EQ(first.GetSquare(0, 0), None) << "floor outside the walls";
    EXPECT_EQ(first.GetSquare(30, 20), None);
    EXPECT_EQ(first.GetSquare(20, 10), Store) << "outside, but not floor";
    EXPECT_EQ(first.GetSquare(21, 10), Object);

    const StoredLevel& second = *set.GetLevel(1);
    EXPECT_EQ(second.GetNumber(), 1);
    EXPECT_EQ(second.GetName(), "Second");
    EXPECT_EQ(second.GetSquare(29, 1), Mover);
    EXPECT_EQ(second.GetSquare(1, 19), ObjectStore);
    EXPECT_EQ(second.GetSquare(15, 10), Ground);
    EXPECT_EQ(second.GetSquare(30, 0), Wall);
    EXPECT_EQ(second.CountObjects(), 1);
}

TEST_F(PlvByteLayout, EverySquareByte) {
    for (int b = 0; b < 256; ++b) {
        Square expected = Wall;
        if (b == 0) expected = Ground;
        else if (b == 1) expected = Mover;
        else if (b == 2) expected = Store;
        else if (b <= 8) expected = Object;
        else if (b <= 14) expected = ObjectStore;

        BoardBytes board;
        board.Ring(0, 0, 4, 4, 64);
        board.Set(1, 1, 1);
        board.Set(3, 2, std::uint8_t(b));
        if (b == 1) board.Set(1, 1, 0);  // one mover only
        PlvHeader header;
        header.count = 1;
        LevelSet set;
        ASSERT_EQ(ParsePlvByteLayout(set, header.Str() + PRecord("b", board)), LoadOk) << b;
        ASSERT_EQ(set.GetCount(), 1);
        EXPECT_EQ(set.GetLevel(0)->GetSquare(3, 2), expected) << "byte " << b;
    }
}

TEST_F(PlvByteLayout, StringsEndAtTheirFirstZeroByte) {
    PlvHeader header;
    header.title = std::string("Ab\0cd", 5);
    header.author = std::string("\0hidden", 7);
    header.difficulty = std::string("easy\0\0\0", 7);
    header.skipped = std::string("\0\0\0", 3);
    header.count = 1;
    const std::string bytes = header.Str() + PRecord(std::string("Name\0rest", 9), SecondBoard());

    LevelSet set;
    ASSERT_EQ(ParsePlvByteLayout(set, bytes), LoadOk);
    EXPECT_EQ(set.GetTitle(), "Ab");
    EXPECT_EQ(set.GetAuthor(), "");
    EXPECT_EQ(set.GetDescription(),
              "E-mail: maker@example.org\nWebsite: http://example.org\nDifficulty: easy\n");
    ASSERT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetLevel(0)->GetName(), "Name");
    EXPECT_EQ(set.GetLevel(0)->GetSquare(29, 1), Mover) << "the board starts after all 9 name bytes";
}

TEST_F(PlvByteLayout, EmptyStringsAndNoLevels) {
    PlvHeader header;
    header.title = header.author = header.email = header.website = header.difficulty =
        header.skipped = "";
    LevelSet set;
    ASSERT_EQ(ParsePlvByteLayout(set, header.Str()), LoadOk);
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.GetTitle(), "");
    EXPECT_EQ(set.GetAuthor(), "");
    EXPECT_EQ(set.GetCopyright(), "");
    EXPECT_EQ(set.GetDescription(), "E-mail: \nWebsite: \nDifficulty: \n");
}

TEST_F(PlvByteLayout, LargestFileAndTrailingBytes) {
    PlvHeader header;
    const std::string longest(255, 'x');
    header.title = header.author = header.email = header.website = header.difficulty =
        header.skipped = longest;
    header.count = 255;
    std::string bytes = header.Str();
    for (int i = 0; i < 255; ++i) bytes += PRecord(std::string(255, char('a' + i % 26)), SecondBoard());
    bytes += "bytes after the last level are not looked at";

    LevelSet set;
    ASSERT_EQ(ParsePlvByteLayout(set, bytes), LoadOk);
    EXPECT_EQ(set.GetTitle(), longest);
    ASSERT_EQ(set.GetCount(), 255);
    EXPECT_EQ(set.GetLevel(254)->GetNumber(), 254);
    EXPECT_EQ(set.GetLevel(254)->GetName(), std::string(255, char('a' + 254 % 26)));
    EXPECT_EQ(set.GetLevel(254)->GetSquare(29, 1), Mover);

    // The same through a file, which is read only as far as the layout can reach.
    LevelSet fromFile;
    ASSERT_EQ(LoadPlvByteLayout(fromFile, WriteFile("largest.plv", bytes)), LoadOk);
    EXPECT_EQ(fromFile.GetCount(), 255);
}

TEST_F(PlvByteLayout, CutShortFilesKeepOnlyCompleteLevels) {
    PlvHeader header;
    header.count = 2;
    const std::string head = header.Str();
    const std::string first = PRecord("First", FirstBoard());
    const std::string bytes = head + first + PRecord("Second", SecondBoard());
    const std::size_t firstEnd = head.size() + first.size();

    for (std::size_t size = 0; size < bytes.size(); ++size) {
        LevelSet set;
        ASSERT_EQ(ParsePlvByteLayout(set, std::string_view(bytes).substr(0, size)), LoadNotValid)
            << size;
        const int complete = size >= firstEnd ? 1 : 0;
        ASSERT_EQ(set.GetCount(), complete) << size;
        if (complete) {
            EXPECT_EQ(set.GetLevel(0)->GetName(), "First");
        }
    }
    // More levels announced than present.
    header.count = 3;
    LevelSet set;
    EXPECT_EQ(ParsePlvByteLayout(set, header.Str() + bytes.substr(head.size())), LoadNotValid);
    EXPECT_EQ(set.GetCount(), 2);
}

TEST_F(PlvByteLayout, WrongMagicIsNotThisLayout) {
    PlvHeader header;
    const std::string good = header.Str();
    const std::vector<std::string> inputs = {
        "", "P", "PL", "PLX" + good.substr(3), "plv" + good.substr(3), " PLV" + good.substr(3),
        std::string(60, ':') + "\r\n",
    };
    for (const std::string& input : inputs) {
        LevelSet set;
        EXPECT_EQ(ParsePlvByteLayout(set, input), LoadNotValid) << input;
        EXPECT_EQ(set.GetCount(), 0);
        EXPECT_EQ(set.GetTitle(), "");
        EXPECT_EQ(set.GetDescription(), "");
    }
}

TEST_F(PlvByteLayout, FilesThroughTheFormatCodes) {
    PlvHeader header;
    header.count = 2;
    const std::string bytes =
        header.Str() + PRecord("One", FirstBoard()) + PRecord("Two", SecondBoard());
    LevelSet textSet;
    AddLevel(textSet, kSmall, "Text Room");
    const std::string textBytes = PlvLevelSetBytes(textSet);

    struct Case {
        const char* what;
        std::string file;
        std::string bytes;  // not written when empty
        LevelSetFormat format;
        int result;
        int levels;
        int width;
    };
    const std::vector<Case> cases = {
        {"byte layout by its code", "bytes.plv", bytes, FormatMCI, 0, 2, kW},
        {"byte layout detected", "bytes.plv", bytes, FormatALL, 0, 2, kW},
        {"detected with an upper-case extension", "BYTES.PLV", bytes, FormatALL, 0, 2, kW},
        {"text layout is not the byte layout", "text.plv", textBytes, FormatMCI, 2, 0, 0},
        {"text layout detected after the byte layout fails", "text.plv", textBytes, FormatALL, 0, 1, 5},
        {"a cut byte-layout file is not text either", "cut.plv", bytes.substr(0, 700), FormatALL, 2, 0, 0},
        {"missing file", "missing.plv", "", FormatMCI, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.bytes.empty() ? PathOf(c.file) : WriteFile(c.file, c.bytes);
        LevelSet set;
        EXPECT_EQ(LoadLevelSet(set, path, c.format), c.result);
        if (c.result != LoadOk) continue;
        ASSERT_EQ(set.GetCount(), c.levels);
        EXPECT_EQ(set.GetLevel(0)->GetWidth(), c.width);
    }

    LevelSet set;
    EXPECT_EQ(LoadPlvByteLayout(set, PathOf("missing.plv")), LoadIOError);
    EXPECT_EQ(LoadPlvByteLayout(set, Folder().generic_string()), LoadIOError) << "a folder";
}

}  // namespace
}  // namespace bw
