#include "level/ForeignTextFormats.h"

#include "support/ByteStrings.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

using Rows = std::vector<std::string>;

class ForeignFiles : public test::ScratchFolder {
protected:
    ForeignFiles() : ScratchFolder("bw-foreign-") {}
};

class Vs1Pack : public ForeignFiles {};
class Vs2Pack : public ForeignFiles {};
class RdfFile : public ForeignFiles {};
class HtmlPage : public ForeignFiles {};

std::string CrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

using test::RandomBytes;
using test::Repeat;

// ---------------------------------------------------------------------------------------
// First pack

const std::string kVs1Magic = "[Visual Plovast Pack File]\n";
const std::string kVs1Owner = "// These levels are copyrighted by ";

// A 304-digit level line from up to 16 rows, each padded to 19 squares with "9" (None).
std::string Vs1Line(const Rows& rows) {
    std::string line;
    for (std::size_t y = 0; y < 16; ++y) {
        std::string row = y < rows.size() ? rows[y] : "";
        row.resize(19, '9');
        line += row;
    }
    return line + "\n";
}

TEST_F(Vs1Pack, ReadsDigitBoardsWithoutMarkingOutside) {
    const std::string pack = kVs1Magic +
        "// a remark\n" +
        Vs1Line({"2222222", "2013456x2", "2222222", "", "9999999999" "0"}) +
        std::string(303, '2') + "\n" +  // one short of a level: ignored
        Vs1Line({"222", "212", "222"});
    LevelSet set;
    ASSERT_EQ(LoadVs1Pack(set, WriteFile("classic.pak", CrLf(pack))), 0);
    EXPECT_EQ(set.GetTitle(), "classic");
    EXPECT_EQ(set.GetAuthor(), "Unknown");
    EXPECT_EQ(set.GetCopyright(), "Unknown");
    ASSERT_EQ(set.GetCount(), 2);

    const StoredLevel& first = *set.GetLevel(0);
    EXPECT_EQ(first.GetName(), "Level 1");
    EXPECT_EQ(first.GetWidth(), 19);
    EXPECT_EQ(first.GetHeight(), 16);
    const Square row1[] = {Wall, Ground, Mover, Object, Store, ObjectStore, MoverStore, None, Wall, None};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(first.GetSquare(std::uint8_t(x), 1), row1[x]) << "x " << x;
    // Ground the mover cannot reach stays: this format marks nothing outside.
    EXPECT_EQ(first.GetSquare(10, 4), Ground);
    EXPECT_EQ(first.GetSquare(18, 15), None);

    const StoredLevel& second = *set.GetLevel(1);
    EXPECT_EQ(second.GetNumber(), 1);
    EXPECT_EQ(second.GetName(), "Level 2");
    EXPECT_EQ(second.GetSquare(1, 1), Mover);
}

TEST_F(Vs1Pack, CopyrightLineGivesAuthorAndCopyright) {
    struct Case {
        const char* what;
        std::string line;
        std::string owner;
    };
    const std::vector<Case> cases = {
        // The two characters before the marker are dropped, whatever they are.
        {"space before the marker", kVs1Owner + "John Doe  //", "John Do"},
        {"name right before the marker", kVs1Owner + "Jane Roe //", "Jane R"},
        {"the last marker counts", kVs1Owner + "A // B //", "A //"},
        {"text after the marker", kVs1Owner + "Ann Lee  // 1999", "Ann Le"},
        {"no marker: the rest of the line", kVs1Owner + "Jane", "Jane"},
        {"marker too close", kVs1Owner + "x //", ""},
        {"no copyright line", "// These levels are by Nobody //", "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        ASSERT_EQ(ParseVs1Pack(set, kVs1Magic + c.line + "\n", "p.pak"), 0);
        EXPECT_EQ(set.GetAuthor(), c.owner);
        EXPECT_EQ(set.GetCopyright(), c.owner);
        EXPECT_EQ(set.GetCount(), 0);
    }
}

TEST_F(Vs1Pack, MagicLineAndBadInput) {
    const std::string level = Vs1Line({"222", "212", "222"});
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        int levels;
    };
    const std::vector<Case> cases = {
        {"empty file", "", 2, 0},
        {"second pack's magic", "[Visual Plovast 2 Database]\n" + level, 2, 0},
        {"magic with a trailing blank", "[Visual Plovast Pack File] \n" + level, 2, 0},
        {"magic not on the first line", "\n" + kVs1Magic + level, 2, 0},
        {"magic alone", "[Visual Plovast Pack File]", 0, 0},
        {"last line without line feed", kVs1Magic + level.substr(0, 304), 0, 1},
        // A line over 9999 characters ends the reading; what was read stays.
        {"over-long line", kVs1Magic + level + std::string(10000, '2') + "\n" + level, 0, 1},
        {"longest allowed line", kVs1Magic + level + std::string(9999, '2') + "\n" + level, 0, 2},
        {"random bytes", kVs1Magic + RandomBytes(64 * 1024, 7), 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        EXPECT_EQ(ParseVs1Pack(set, c.bytes, "p.pak"), c.result);
        if (c.levels >= 0) {
            EXPECT_EQ(set.GetCount(), c.levels);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Second pack

const std::string kVs2Magic = "[Visual Plovast 2 Database]\n";

TEST_F(Vs2Pack, RunLengthLevelIsRingedWithWalls) {
    const std::string pack = kVs2Magic +
        "no semicolon here\n"
        "#####!#@$.#!#####;Jane Roe\n"
        "C#!#@#!C#;Bob;1999;more\n";
    LevelSet set;
    ASSERT_EQ(LoadVs2Pack(set, WriteFile("second.pak", CrLf(pack))), 0);
    EXPECT_EQ(set.GetTitle(), "second");
    EXPECT_EQ(set.GetAuthor(), "Unknown");
    EXPECT_EQ(set.GetCopyright(), "Unknown");
    ASSERT_EQ(set.GetCount(), 2);

    const StoredLevel& first = *set.GetLevel(0);
    EXPECT_EQ(first.GetName(), "Level 1");
    EXPECT_EQ(first.GetAuthor(), "Jane Roe");
    // One ring of walls round the board; only what the mover reaches keeps its walls.
    EXPECT_EQ(first.GetWidth(), 7);
    EXPECT_EQ(first.GetHeight(), 5);
    EXPECT_EQ(first.BoardRows(), (Rows{"", " #####", " #@$.#", " #####", ""}));

    const StoredLevel& second = *set.GetLevel(1);
    EXPECT_EQ(second.GetNumber(), 1);
    EXPECT_EQ(second.GetName(), "Level 2");
    EXPECT_EQ(second.GetAuthor(), "Bob");
    EXPECT_EQ(second.BoardRows(), (Rows{"", " ###", " #@#", " ###", ""}));
}

TEST_F(Vs2Pack, RepeatLettersAndIgnoredCharacters) {
    struct Case {
        const char* what;
        std::string board;
        std::string moverRow;  // row 2, inside the ring
        int width;
    };
    const std::vector<Case> cases = {
        {"letters count from A", "E#!#@B .#!E#", " #@  .#", 8},
        {"a count serves one square only", "G#!#@C $#!G#", " #@   $#", 9},
        {"Z is twenty-six", "Z#!#@X #!Z#", " #@" + std::string(24, ' ') + "#", 29},
        {"digits, dashes and lower case are ignored", "5#-x!#@1*$.#!######", " #@*$.#", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        ASSERT_EQ(ParseVs2Pack(set, kVs2Magic + c.board + ";a\n", "p.pak"), 0);
        ASSERT_EQ(set.GetCount(), 1);
        const Rows rows = set.GetLevel(0)->BoardRows();
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[2], c.moverRow);
        EXPECT_EQ(set.GetLevel(0)->GetWidth(), c.width);
    }
}

TEST_F(Vs2Pack, AuthorField) {
    struct Case {
        std::string tail;
        std::string author;
    };
    const std::vector<Case> cases = {
        {";Jane", "Jane"}, {";Jane;x;y", "Jane"}, {";", ""}, {";;Jane", ""}, {"; spaced ", " spaced "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        LevelSet set;
        ASSERT_EQ(ParseVs2Pack(set, kVs2Magic + "###!#@#!###" + c.tail + "\n", "p.pak"), 0);
        ASSERT_EQ(set.GetCount(), 1);
        EXPECT_EQ(set.GetLevel(0)->GetAuthor(), c.author);
    }
}

// A board of n rows whose middle row holds the mover and n - 2 floor squares.
std::string Vs2Board(std::size_t columns, std::size_t rows) {
    std::string wallRow(columns, '#');
    std::string board = wallRow;
    for (std::size_t y = 1; y + 1 < rows; ++y)
        board += "!#" + std::string(columns - 2, y == 1 ? ' ' : '#') + "#";
    board[wallRow.size() + 2] = '@';
    return board + "!" + wallRow;
}

TEST_F(Vs2Pack, BoardsBeyondTheByteSizesAreDropped) {
    struct Case {
        const char* what;
        std::string board;
        int width;  // 0: dropped
        int height;
    };
    const std::vector<Case> cases = {
        {"253 columns fit with the ring", Vs2Board(253, 3), 255, 5},
        {"254 columns do not", Vs2Board(254, 3), 0, 0},
        {"253 rows fit", Vs2Board(4, 253), 6, 255},
        {"254 rows do not", Vs2Board(4, 254), 0, 0},
        {"repeat counts running over", Repeat("Z#", 10) + "!#@#!###", 0, 0},
        {"an empty board", "", 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        // The level after the refused one is still read.
        ASSERT_EQ(ParseVs2Pack(set, kVs2Magic + c.board + ";x\n###!#@#!###;y\n", "p.pak"), 0);
        ASSERT_EQ(set.GetCount(), c.width ? 2 : 1);
        if (c.width) {
            EXPECT_EQ(set.GetLevel(0)->GetWidth(), c.width);
            EXPECT_EQ(set.GetLevel(0)->GetHeight(), c.height);
        }
        EXPECT_EQ(set.GetLevel(std::uint16_t(set.GetCount() - 1))->GetAuthor(), "y");
        EXPECT_EQ(set.GetLevel(std::uint16_t(set.GetCount() - 1))->GetNumber(), set.GetCount() - 1);
    }
}

TEST_F(Vs2Pack, MagicLineAndBadInput) {
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        int levels;
    };
    const std::vector<Case> cases = {
        {"empty file", "", 2, 0},
        {"first pack's magic", kVs1Magic + "###!#@#!###;a\n", 2, 0},
        {"magic in lower case", "[visual plovast 2 database]\n###!#@#!###;a\n", 2, 0},
        {"magic alone", kVs2Magic, 0, 0},
        {"over-long line ends the reading",
         kVs2Magic + "###!#@#!###;a\n" + std::string(10000, '#') + ";\n###!#@#!###;b\n", 0, 1},
        {"random bytes", kVs2Magic + RandomBytes(64 * 1024, 11), 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        EXPECT_EQ(ParseVs2Pack(set, c.bytes, "p.pak"), c.result);
        if (c.levels >= 0) {
            EXPECT_EQ(set.GetCount(), c.levels);
        }
    }
}

// ---------------------------------------------------------------------------------------
// .rdf

TEST_F(RdfFile, ReadsLevelLines) {
    const std::string file =
        "# a comment line with = and quotes \"\n"
        "abc\n"  // too short to be anything
        "no equals sign but long enough\n"
        "First=\"020222222f20002f20302f20012f22222\"\n"
        "=\"0101222f202f222\" trailing text\n";
    LevelSet set;
    ASSERT_EQ(LoadRdfFile(set, WriteFile("boards.rdf", CrLf(file))), 0);
    EXPECT_EQ(set.GetTitle(), "boards");
    EXPECT_EQ(set.GetAuthor(), "Unknown");
    EXPECT_EQ(set.GetCopyright(), "Unknown");
    ASSERT_EQ(set.GetCount(), 2);

    const StoredLevel& first = *set.GetLevel(0);
    EXPECT_EQ(first.GetNumber(), 0);
    EXPECT_EQ(first.GetName(), "First");
    EXPECT_EQ(first.BoardRows(), (Rows{"#####", "#@  #", "# $ #", "#  .#", "#####"}));

    // An empty name stays empty; the mover at row 1, column 1 lands on a wall and is dropped.
    const StoredLevel& second = *set.GetLevel(1);
    EXPECT_EQ(second.GetNumber(), 1);
    EXPECT_EQ(second.GetName(), "");
    EXPECT_EQ(second.BoardRows(), (Rows{"###", "# #", "###"}));
}

TEST_F(RdfFile, BoardCharacters) {
    struct Case {
        const char* what;
        std::string level;  // after "n="
        Rows rows;
    };
    const std::vector<Case> cases = {
        {"other characters repeat the square before", "\"0202" "2xxxxf20x02f2&&&&", {"#####", "#@  #", "#####"}},
        {"a repeat after f copies the last square", "\"0202" "2222f2002fxxxx", {"####", "#@ #", "####"}},
        {"a store under the mover", "\"0202" "2222f2102f2222", {"####", "#+ #", "####"}},
        {"objects on stores", "\"0302" "22222f24302f20002f22222", {"#####", "#*$ #", "#@  #", "#####"}},
        {"upper-case hex digits", "\"0A02" + Repeat("222f", 9) + "202f222",
         {"###", "###", "###", "###", "###", "###", "###", "###", "###", "#@#", "###"}},
        {"the last row is cut to the width", "\"0202" "222f202f22222", {"###", "#@#", "###"}},
        {"a short last row", "\"0202" "222f202f2", {"###", "#@#", "#"}},
        {"no closing quote: the board ends with the line", "\"0202" "222f202f222", {"###", "#@#", "###"}},
        {"the board ends at the quote", "\"0202" "222f202f222\"f2222f", {"###", "#@#", "###"}},
        {"any character opens the field", "x0202" "222f202f222", {"###", "#@#", "###"}},
        {"mover outside the board", "\"0909" "222f202f222", {"###", "# #", "###"}},
        {"row zero is no row", "\"0002" "222f202f222", {"###", "# #", "###"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        ASSERT_EQ(ParseRdfFile(set, "n=" + c.level + "\n", "r.rdf"), 0);
        ASSERT_EQ(set.GetCount(), 1);
        EXPECT_EQ(set.GetLevel(0)->BoardRows(), c.rows);
    }
}

TEST_F(RdfFile, UnreachableFloorIsOutside) {
    LevelSet set;
    ASSERT_EQ(ParseRdfFile(set, "n=\"0202" "22222f20202f22222\n", "r.rdf"), 0);
    ASSERT_EQ(set.GetCount(), 1);
    const StoredLevel& level = *set.GetLevel(0);
    EXPECT_EQ(level.GetSquare(1, 1), Mover);
    EXPECT_EQ(level.GetSquare(3, 1), None);
}

TEST_F(RdfFile, IncompleteAndOversizedLinesAreDropped) {
    const std::string good = "ok=\"0202222f202f222\n";
    struct Case {
        const char* what;
        std::string line;
        int width;  // 0: dropped
        int height;
    };
    const std::vector<Case> cases = {
        {"no mover field", "bad=\"02\n", 0, 0},
        {"not hexadecimal", "bad=\"0g02222f202f222\n", 0, 0},
        {"empty board", "e=\"0101\n", 0, 1},
        {"255 columns", "w=\"0202" + std::string(255, '2') + "f202\n", 255, 2},
        {"256 columns", "w=\"0202" + std::string(256, '2') + "f202\n", 0, 0},
        {"a long last row is cut, not refused", "w=\"0202222f" + std::string(400, '2') + "\n", 3, 2},
        {"255 rows", "h=\"0202" + std::string(254, 'f') + "\n", 0, 255},
        {"256 rows", "h=\"0202" + std::string(255, 'f') + "\n", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        ASSERT_EQ(ParseRdfFile(set, c.line + good, "r.rdf"), 0);
        const bool kept = c.width || c.height;
        ASSERT_EQ(set.GetCount(), kept ? 2 : 1);
        if (kept) {
            EXPECT_EQ(set.GetLevel(0)->GetWidth(), c.width);
            EXPECT_EQ(set.GetLevel(0)->GetHeight(), c.height);
        }
        const StoredLevel& last = *set.GetLevel(std::uint16_t(set.GetCount() - 1));
        EXPECT_EQ(last.GetName(), "ok");
        EXPECT_EQ(last.GetNumber(), set.GetCount() - 1);
    }
}

TEST_F(RdfFile, EmptyAndHostileFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        int levels;
    };
    const std::vector<Case> cases = {
        {"empty file", "", 0},
        {"comments only", "# one\n#two=\"0101\n", 0},
        {"over-long line ends the reading",
         "a=\"0202222f202f222\n" + std::string(10000, '2') + "\nb=\"0202222f202f222\n", 1},
        {"random bytes", RandomBytes(64 * 1024, 5), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        EXPECT_EQ(ParseRdfFile(set, c.bytes, "r.rdf"), 0);
        if (c.levels >= 0) {
            EXPECT_EQ(set.GetCount(), c.levels);
        }
    }
}

// The set holds at most MaxLevelCount levels; the readers stop there.
TEST_F(RdfFile, StopsWhenTheSetIsFull) {
    std::string file;
    for (std::size_t i = 0; i < MaxLevelCount + 3; ++i) file += "n=\"01012\n";
    LevelSet set;
    ASSERT_EQ(ParseRdfFile(set, file, "r.rdf"), 0);
    EXPECT_EQ(set.GetCount(), MaxLevelCount);
    EXPECT_EQ(set.GetLevel(std::uint16_t(MaxLevelCount - 1))->GetNumber(), MaxLevelCount - 1);
}

TEST_F(Vs1Pack, StopsAddingWhenTheSetIsFullButReadsOn) {
    std::string file = kVs1Magic;
    const std::string level = Vs1Line({"222", "212", "222"});
    for (std::size_t i = 0; i < MaxLevelCount + 3; ++i) file += level;
    file += kVs1Owner + "Late Owner //\n";
    LevelSet set;
    ASSERT_EQ(ParseVs1Pack(set, file, "p.pak"), 0);
    EXPECT_EQ(set.GetCount(), MaxLevelCount);
    EXPECT_EQ(set.GetAuthor(), "Late Own");
}

TEST_F(Vs2Pack, StopsWhenTheSetIsFull) {
    std::string file = kVs2Magic;
    for (std::size_t i = 0; i < MaxLevelCount + 3; ++i) file += "@;\n";
    LevelSet set;
    ASSERT_EQ(ParseVs2Pack(set, file, "p.pak"), 0);
    EXPECT_EQ(set.GetCount(), MaxLevelCount);
}

// ---------------------------------------------------------------------------------------
// HTML

TEST_F(HtmlPage, PageTextWithoutEntities) {
    struct Case {
        const char* what;
        std::string page;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"white space next to tags goes", "a \n <b>\t c\n", "ac "},
        {"other white space becomes one space", "a  \t b\r\n\r\nc", "a b c "},
        {"a lone carriage return is white space", "a\rb", "a b "},
        {"line-break tags", "a<br>b<BR>c<p>d<P>e", "a\nb\nc\nd\ne "},
        {"other spellings are plain tags", "a<Br>b<br/>c<p class=x>d", "abcd "},
        {"line breaks lose the white space around them", "a <br> b", "a\nb "},
        {"an unclosed tag takes the rest", "ab<cd\nef", "ab"},
        {"a pre block keeps the page as it is", "<pre>a  b\n\tc</pre>\n", "a  b\n\tc\n"},
        {"upper-case pre", "<PRE> x </PRE>", " x \n"},
        {"a pre block elsewhere keeps the whole page", "a  b<br>\n<pre>c</pre>", "a  b\n\nc\n"},
        {"other cases of pre do not", "<Pre>a  b</Pre>", "a b"},
        {"an over-long line ends the reading",
         "<pre>ok\n" + std::string(1000, 'x') + "\nmore\n", "ok\n"},
        {"the longest allowed line", "<pre>ok\n" + std::string(999, 'x') + "\n", "ok\n" + std::string(999, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HtmlPageText(c.page), c.text);
    }
}

TEST_F(HtmlPage, ReadsTheLevelOfAPage) {
    const std::string page =
        "<html><body><pre>#####\n"
        "#@ $.#\n"
        "#####\n"
        "Title: Pre page\n"
        "Author: Jane\n"
        "</pre>\n"
        "</body></html>\n";
    LevelSet set;
    ASSERT_EQ(LoadHtmlPage(set, WriteFile("page.html", CrLf(page))), 0);
    EXPECT_EQ(set.GetTitle(), "page");
    EXPECT_EQ(set.GetAuthor(), "Unknown");
    EXPECT_EQ(set.GetCopyright(), "Unknown");
    ASSERT_EQ(set.GetCount(), 1);
    const StoredLevel& level = *set.GetLevel(0);
    EXPECT_EQ(level.GetNumber(), 0);
    EXPECT_EQ(level.GetName(), "Pre page");
    EXPECT_EQ(level.GetAuthor(), "Jane");
    EXPECT_EQ(level.BoardRows(), (Rows{"#####", "#@ $.#", "#####"}));
}

TEST_F(HtmlPage, ResultsOfPagesWithoutALevel) {
    struct Case {
        const char* what;
        std::string page;
        int result;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"board written with line breaks", "<b>####</b><br>#@.#<br>####<br>", 0, "Level 1"},
        {"empty page", "", 2, ""},
        {"no board", "<html><body>Hello</body></html>", 2, ""},
        {"text before the board", "<h1>Title</h1><br>####<br>#@.#<br>####<br>", 2, ""},
        {"board three columns wide", "###<br>#@#<br>###<br>", 2, ""},
        // Normalised to one line of 1000 characters or more, the page is too long to read.
        {"one long line", "####<br>#@.#<br>####<br>\n" + Repeat(std::string(99, 'x') + "\n", 12), 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        EXPECT_EQ(ParseHtmlPage(set, c.page, "p.htm"), c.result);
        ASSERT_EQ(set.GetCount(), c.result == 0 ? 1 : 0);
        if (c.result == 0) {
            EXPECT_EQ(set.GetLevel(0)->GetName(), c.name);
        }
    }
}

TEST_F(HtmlPage, AllFourReadersAnswerOneForUnreadableFiles) {
    using Loader = LoadResult (*)(LevelSet&, const std::string&);
    const Loader loaders[] = {LoadVs1Pack, LoadVs2Pack, LoadRdfFile, LoadHtmlPage};
    for (Loader load : loaders) {
        LevelSet missing, folder;
        EXPECT_EQ(load(missing, PathOf("missing.file")), 1);
        EXPECT_EQ(load(folder, Folder().generic_string()), 1);
    }
}

// The tests below need the entity decoder of the XML reader.

TEST_F(HtmlPage, LevelWithLineBreaksAndNonBreakingSpaces) {
    const std::string page =
        "<html>\n<head></head>\n<body>\n"
        "<tt>#####<br>\n"
        "#@&nbsp;$.#<br>\n"
        "#&nbsp;&nbsp;&nbsp;#<br>\n"
        "#####<br>\n"
        "Title: Spaced&nbsp;out<br>\n"
        "</tt>\n</body>\n</html>\n";
    const std::string plain = "#####\n#@ $.#\n#   #\n#####\nTitle: Spaced out\n";
    LevelSet fromPage;
    ASSERT_EQ(ParseHtmlPage(fromPage, page, "p.htm"), 0) << HtmlPageText(page);
    ASSERT_EQ(fromPage.GetCount(), 1);
    LevelSet fromText;
    ASSERT_EQ(ParseHtmlPage(fromText, "<pre>" + plain, "p.htm"), 0);
    ASSERT_EQ(fromText.GetCount(), 1);
    EXPECT_EQ(fromPage.GetLevel(0)->BoardRows(), fromText.GetLevel(0)->BoardRows());
    EXPECT_EQ(fromPage.GetLevel(0)->GetName(), "Spaced out");
}

TEST_F(HtmlPage, EntitiesAreDecodedBeforeTagsGo) {
    struct Case {
        const char* what;
        std::string page;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"an escaped tag opens a tag", "a&lt;b&gt;c", "ac "},
        {"an escaped line break breaks the line", "a&lt;br&gt;b", "a\nb "},
        {"a lone escaped < takes the rest", "ab&lt;cd", "ab"},
        {"an escaped > alone stays", "a&gt;b", "a>b "},
        {"decoded spaces are not normalised", "a&nbsp;&nbsp;<br>", "a  \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HtmlPageText(c.page), c.text);
    }
}

}  // namespace
}  // namespace bw
