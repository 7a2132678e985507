#include "level/TextLevelSet.h"

#include "support/BoardPictures.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;

// Two small valid boards of different widths, so a test can tell which one a level holds.
const std::string kBoardA = "#####\n#@$.#\n#####\n";    // 5 by 3
const std::string kBoardB = "######\n#@ $.#\n######\n";  // 6 by 3

class TextLevelSetFiles : public test::ScratchFolder {
protected:
    TextLevelSetFiles() : ScratchFolder("bw-text-") {}

    int Load(LevelSet& set, const std::string& text, const std::string& name = "set.txt") const {
        return LoadTextLevelSet(set, WriteFile(name, text));
    }
};

std::vector<std::string> Rows(const Level& level) { return level.BoardRows(); }

// File names of the cases of one table.
std::string CaseFile(const char* stem, int n) {
    std::string name = stem;
    name += std::to_string(n);
    name += ".txt";
    return name;
}

// --- The title rule ---------------------------------------------------------------------

struct TitleCase {
    const char* what;
    std::string header;  // before board A
    std::string notes;   // between board A and board B
    std::string name0;
    std::string name1;
    std::string description;
    std::string comment0;
};

TEST_F(TextLevelSetFiles, TitleRuleAboveFirstBoardAndBetweenBoards) {
    const std::vector<TitleCase> cases = {
        {"title line above board", "Alpha\n", "\n", "Alpha", "Level 2", "", ""},
        {"blank lines between title and board", "Alpha\n\n\n", "\n", "Alpha", "Level 2", "", ""},
        {"text directly above is no separator", "Intro\nAlpha\n", "\n", "Level 1", "Level 2",
         "Intro\nAlpha", ""},
        {"blank separator", "Intro\n\nAlpha\n", "\n", "Alpha", "Level 2", "Intro", ""},
        {"comment-only separator", "Intro\n; #\t\nAlpha\n", "\n", "Alpha", "Level 2",
         "Intro\n; #", ""},
        {"comment characters leave the title", ";# \tAlpha beta\n", "\n", "Alpha beta",
         "Level 2", "", ""},
        {"trailing blanks of a title stay", "Alpha  \n", "\n", "Alpha  ", "Level 2", "", ""},
        {"a colon means no title", "Level: one\n", "\n", "Level 1", "Level 2", "Level: one", ""},
        {"title of comment characters only is kept", "; ;\n", "\n", "; ;", "Level 2", "", ""},
        // The title is taken before definitions are moved out of the header.
        {"definition line directly above board", "x=1\n", "\n", "x=1", "Level 2", "", ""},
        {"title below previous board", "", "\nBeta\n", "Level 1", "Beta", "", ""},
        {"line right under a board titles the next", "", "Beta\n", "Level 1", "Beta", "", ""},
        {"notes text directly above", "", "Said\nBeta\n", "Level 1", "Level 2", "",
         "Said\nBeta"},
        {"notes blank separator", "", "Said\n\nBeta\n\n", "Level 1", "Beta", "", "Said"},
        {"notes comment separator", "", "Said\n;;\nBeta\n", "Level 1", "Beta", "", "Said\n;;"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        ASSERT_EQ(Load(set, c.header + kBoardA + c.notes + kBoardB,
                       CaseFile("title", i++)),
                  0);
        ASSERT_EQ(set.GetCount(), 2);
        EXPECT_EQ(set.GetLevel(0)->GetName(), c.name0);
        EXPECT_EQ(set.GetLevel(1)->GetName(), c.name1);
        EXPECT_EQ(set.GetDescription(), c.description);
        EXPECT_EQ(set.GetLevel(0)->GetComment(), c.comment0);
        EXPECT_EQ(set.GetLevel(0)->GetWidth(), 5);
        EXPECT_EQ(set.GetLevel(1)->GetWidth(), 6);
    }
}

// --- Set metadata -----------------------------------------------------------------------

TEST_F(TextLevelSetFiles, HeaderKeysFillSetMetadataAndDescription) {
    const std::string header =
        "   \n"
        "Title: First title\n"
        "Author:  Jane Doe  \n"
        "Copyright:\t(c) 2024\n"
        "Game: Plovast\n"
        "author: lower case is description\n"
        "Comment: first comment\n"
        "Comments of the day: second\n"
        "Comment without colon\n"
        ":: ignored\n"
        "Name: Final title\n"
        "Comment:\n"
        "\n";
    LevelSet set;
    ASSERT_EQ(Load(set, header + kBoardA), 0);
    EXPECT_EQ(set.GetTitle(), "Final title");
    EXPECT_EQ(set.GetAuthor(), "Jane Doe  ");
    EXPECT_EQ(set.GetCopyright(), "(c) 2024");
    EXPECT_EQ(set.GetDescription(),
              "author: lower case is description\nfirst comment\nsecond\nComment without colon");
    ASSERT_EQ(set.GetCount(), 1);
    // A lone level is named like its set.
    EXPECT_EQ(set.GetLevel(0)->GetName(), "Final title");
    EXPECT_EQ(set.GetLevel(0)->GetAuthor(), "");
}

// --- Definitions and references ---------------------------------------------------------

TEST_F(TextLevelSetFiles, DefinitionsExpandInDescriptionAndComments) {
    const std::string text =
        "x=one\\ntwo\n"
        "Name:Foo=bar\n"
        "y= spaced \n"
        "x2=first\n"
        "x2=second\n"
        "Before <#x#/> after\n"
        "[<#y#/>][<#Name:Foo#/>][<#nope#/>][<#x2#/>]\n"
        "tail <#x#/> then <#x unterminated\n"
        "\n" +
        kBoardA +
        "Hello <#x#/>\n"
        "z=3\n";
    LevelSet set;
    ASSERT_EQ(Load(set, text), 0);
    EXPECT_EQ(set.GetDescription(),
              "Before one\r\ntwo after\n[ spaced ][bar][][second]\ntail one\r\ntwo then <#x "
              "unterminated");
    // "Name:Foo=bar" is a definition, so the title falls back to the file name.
    EXPECT_EQ(set.GetTitle(), "set");
    ASSERT_EQ(set.GetCount(), 1);
    // Definitions come from the header only; below a board "z=3" is plain comment text.
    EXPECT_EQ(set.GetLevel(0)->GetComment(), "Hello one\r\ntwo\nz=3");
}

TEST_F(TextLevelSetFiles, SelfReferringDefinitionsStop) {
    struct Case {
        const char* what;
        std::string header;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"refers to itself", "loop=<#loop#/>\n[<#loop#/>]\n", "[<#loop#/>]"},
        {"grows by one each time", "g=x<#g#/>\n<#g#/>\n",
         std::string(std::size_t(MaxSubstitutionsPerText), 'x') + "<#g#/>"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        ASSERT_EQ(Load(set, c.header + "\n" + kBoardA, CaseFile("self", i++)), 0);
        EXPECT_EQ(set.GetDescription(), c.expected);
    }

    LevelSet mutual;
    ASSERT_EQ(Load(mutual, "a=<#b#/>\nb=<#a#/>\n<#a#/>\n\n" + kBoardA, "mutual.txt"), 0);
    EXPECT_TRUE(mutual.GetDescription() == "<#a#/>" || mutual.GetDescription() == "<#b#/>")
        << mutual.GetDescription();

    // Each step adds a kilobyte: the growth bound ends it long before the count does.
    const std::string big(1000, 'y');
    LevelSet growing;
    ASSERT_EQ(Load(growing, "big=" + big + "<#big#/>\n<#big#/>\n\n" + kBoardA, "big.txt"), 0);
    const std::string& d = growing.GetDescription();
    EXPECT_LE(d.size(), MaxExpansionGrowth + big.size() + 16);
    EXPECT_GE(d.size(), big.size());
    EXPECT_EQ(d.substr(0, big.size()), big);
}

TEST_F(TextLevelSetFiles, SubstitutionsAreBoundedPerFile) {
    const int levels = MaxSubstitutionsPerFile / MaxSubstitutionsPerText + 50;
    std::string text = "g=x<#g#/>\nTitle: Bounded\n\n";
    for (int i = 0; i < levels; ++i) text += kBoardA + "Comment: <#g#/>\n\n";
    LevelSet set;
    ASSERT_EQ(Load(set, text), 0);
    ASSERT_EQ(set.GetCount(), levels);
    EXPECT_EQ(set.GetLevel(0)->GetComment(),
              std::string(std::size_t(MaxSubstitutionsPerText), 'x') + "<#g#/>");
    long total = 0;
    for (int i = 0; i < levels; ++i) {
        const std::string c = set.GetLevel(std::uint16_t(i))->GetComment();
        total += long(std::count(c.begin(), c.end(), 'x'));
    }
    EXPECT_LE(total, long(MaxSubstitutionsPerFile));
    EXPECT_EQ(set.GetLevel(std::uint16_t(levels - 1))->GetComment(), "<#g#/>");
}

// --- Notes after boards -----------------------------------------------------------------

TEST_F(TextLevelSetFiles, NotesBelowBoardDescribeThatLevel) {
    const std::string text = "Above\n" + kBoardA +
                             "Author:\tBob\n"
                             "Title: Named\n"
                             "Comment: one-liner\n"
                             "Comment:\n"
                             "Name: not a title\n"
                             "Game: Plovast\n"
                             "; semicolon\n"
                             "Commentary here\n"
                             "\n" +
                             kBoardB +
                             "Comment:\n"
                             "line a\n"
                             "  line b  \n"
                             "Comment-End:\n";
    LevelSet set;
    ASSERT_EQ(Load(set, text), 0);
    ASSERT_EQ(set.GetCount(), 2);
    const StoredLevel* first = set.GetLevel(0);
    EXPECT_EQ(first->GetName(), "Named");
    EXPECT_EQ(first->GetAuthor(), "Bob");
    EXPECT_EQ(first->GetComment(),
              "one-liner\nName: not a title\nGame: Plovast\n; semicolon\nCommentary here");
    const StoredLevel* second = set.GetLevel(1);
    EXPECT_EQ(second->GetName(), "Level 2");
    EXPECT_EQ(second->GetAuthor(), "");
    EXPECT_EQ(second->GetComment(), "line a\n  line b");
    EXPECT_EQ(set.GetDescription(), "");
}

TEST_F(TextLevelSetFiles, InvalidBoardBetweenValidOnesIsSkipped) {
    const std::string text = kBoardA +
                             "Author: Ann\n"
                             "\n"
                             "Lost title\n"
                             "#####\n"
                             "#####\n"
                             "Comment: after invalid\n"
                             "\n" +
                             kBoardB + "Title: Third\n";
    LevelSet set;
    ASSERT_EQ(Load(set, text), 0);
    ASSERT_EQ(set.GetCount(), 2);
    EXPECT_EQ(set.GetLevel(0)->GetNumber(), 0);
    EXPECT_EQ(set.GetLevel(0)->GetWidth(), 5);
    EXPECT_EQ(set.GetLevel(0)->GetName(), "Level 1");
    EXPECT_EQ(set.GetLevel(0)->GetAuthor(), "Ann");
    EXPECT_EQ(set.GetLevel(0)->GetComment(), "after invalid");
    EXPECT_EQ(set.GetLevel(1)->GetNumber(), 1);
    EXPECT_EQ(set.GetLevel(1)->GetWidth(), 6);
    EXPECT_EQ(set.GetLevel(1)->GetName(), "Third");

    // With no level before it, the notes of an invalid first board have no owner.
    LevelSet first;
    ASSERT_EQ(Load(first, "Title: S\n\n#####\n#####\nDropped: note\n\nReal\n" + kBoardA,
                   "first.txt"),
              0);
    ASSERT_EQ(first.GetCount(), 1);
    EXPECT_EQ(first.GetLevel(0)->GetNumber(), 0);
    EXPECT_EQ(first.GetLevel(0)->GetName(), "Real");
    EXPECT_EQ(first.GetLevel(0)->GetComment(), "");
    EXPECT_EQ(first.GetDescription(), "");
}

TEST_F(TextLevelSetFiles, BoardsNeedASeparatingLine) {
    LevelSet set;
    ASSERT_EQ(Load(set, kBoardA + kBoardB), 0);
    ASSERT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetLevel(0)->GetWidth(), 6);
    EXPECT_EQ(set.GetLevel(0)->GetHeight(), 6);
}

// --- Boards, results and defaults -------------------------------------------------------

TEST_F(TextLevelSetFiles, BoardRowsAreConverted) {
    LevelSet set;
    ASSERT_EQ(Load(set, "  ####\n###_ #\n#@$.-#\n#*+  #\n######\n"), 0);
    ASSERT_EQ(set.GetCount(), 1);
    const StoredLevel& l = *set.GetLevel(0);
    EXPECT_EQ(Rows(l), (std::vector<std::string>{"  ####", "###  #", "#@$. #", "#*+  #", "######"}));
    EXPECT_EQ(l.GetSquare(0, 0), None);
    EXPECT_EQ(l.GetSquare(3, 1), Ground);
    EXPECT_EQ(l.GetSquare(4, 2), Ground);
    EXPECT_EQ(l.GetSquare(1, 3), ObjectStore);
    EXPECT_EQ(l.GetSquare(2, 3), MoverStore);
}

TEST_F(TextLevelSetFiles, ResultsForMissingUnreadableAndBoardlessFiles) {
    LevelSet missing;
    EXPECT_EQ(LoadTextLevelSet(missing, PathOf("no-such-file.txt")), 1);
    LevelSet folder;
    fs::create_directories(Folder() / "folder.txt");
    EXPECT_EQ(LoadTextLevelSet(folder, PathOf("folder.txt")), 1);

    const std::string wide(256, '#');
    const std::string justWide(255, '#');
    struct Case {
        const char* what;
        std::string text;
        int result;
        int count;
    };
    const std::vector<Case> cases = {
        {"empty file", "", 2, 0},
        {"header only", "Title: Nothing\nAuthor: Nobody\n", 2, 0},
        {"two-row board", "#####\n#####\n", 2, 0},
        {"board 2 wide", "##\n#@\n##\n", 2, 0},
        {"3 by 3 board", "###\n#@#\n###\n", 0, 1},
        {"row of 256 characters", wide + "\n#@" + std::string(253, ' ') + "#\n" + wide + "\n", 2, 0},
        {"row of 255 characters",
         justWide + "\n#@" + std::string(252, ' ') + "#\n" + justWide + "\n", 0, 1},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        EXPECT_EQ(Load(set, c.text, CaseFile("r", i++)), c.result);
        EXPECT_EQ(set.GetCount(), c.count);
    }
}

TEST_F(TextLevelSetFiles, DefaultsForTitlesAuthorAndCopyright) {
    struct Case {
        const char* what;
        std::string file;
        std::string text;
        std::string title;
        std::vector<std::string> names;
        std::string author;
        std::string copyright;
    };
    const std::vector<Case> cases = {
        {"single untitled level", "Puzzle Set.v2.txt", kBoardA, "Puzzle Set.v2",
         {"Puzzle Set.v2"}, "Unknown", "Unknown"},
        {"name without a dot", "plainname", kBoardA, "plainname", {"plainname"}, "Unknown",
         "Unknown"},
        {"two untitled levels", "two.xsb", kBoardA + "\n" + kBoardB, "two", {"Level 1", "Level 2"},
         "Unknown", "Unknown"},
        {"set title names the lone level", "big.txt", "Title: Big\n\n" + kBoardA, "Big", {"Big"},
         "Unknown", "Unknown"},
        {"given author and copyright stay", "given.txt",
         "Author: Ann\nCopyright: C\n\n" + kBoardA + "\nSecond\n" + kBoardB, "given",
         {"Level 1", "Second"}, "Ann", "C"},
        {"untitled level beside a titled one", "mixed.txt", "First\n" + kBoardA + "\n" + kBoardB,
         "mixed", {"First", "Level 2"}, "Unknown", "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        ASSERT_EQ(Load(set, c.text, c.file), 0);
        EXPECT_EQ(set.GetTitle(), c.title);
        ASSERT_EQ(set.GetCount(), c.names.size());
        for (std::size_t n = 0; n < c.names.size(); ++n) {
            EXPECT_EQ(set.GetLevel(std::uint16_t(n))->GetName(), c.names[n]);
            EXPECT_EQ(set.GetLevel(std::uint16_t(n))->GetNumber(), n);
        }
        EXPECT_EQ(set.GetAuthor(), c.author);
        EXPECT_EQ(set.GetCopyright(), c.copyright);
    }
}

TEST(FileBaseName, DropsFolderAndLastExtension) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"levels.txt", "levels"},
        {"/home/u/levels/original.xsb", "original"},
        {"/home/u/set.v1/plain", "plain"},
        {"archive.tar.gz", "archive.tar"},
        {"noext", "noext"},
        {"screen.12", "screen"},
    };
    for (const auto& [path, base] : cases) EXPECT_EQ(FileBaseName(path), base) << path;
}

TEST_F(TextLevelSetFiles, OverlongLineEndsReading) {
    // The colon keeps the long header line from being taken as a title.
    const std::string x9999 = "k:" + std::string(9997, 'x');
    const std::string y10000(10000, 'y');
    struct Case {
        const char* what;
        std::string text;
        int result;
        int count;
        std::string description;
        std::string comment0;
    };
    const std::vector<Case> cases = {
        {"9999 characters are one line", x9999 + "\n\n" + kBoardA, 0, 1, x9999, ""},
        {"the CR of CR LF does not count", x9999 + "\r\n\r\n#####\r\n#@$.#\r\n#####\r\n", 0, 1,
         x9999, ""},
        {"longer line is cut and ends the file", kBoardA + "\n" + y10000 + "\n\n" + kBoardB, 0, 1,
         "", std::string(9999, 'y')},
        {"cut before any board", y10000 + "\n\n" + kBoardA, 2, 0, "", ""},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        ASSERT_EQ(Load(set, c.text, CaseFile("long", i++)), c.result);
        ASSERT_EQ(set.GetCount(), c.count);
        if (c.count == 0) continue;
        EXPECT_EQ(set.GetDescription(), c.description);
        EXPECT_EQ(set.GetLevel(0)->GetComment(), c.comment0);
        EXPECT_EQ(set.GetLevel(0)->GetWidth(), 5);
    }
}

TEST_F(TextLevelSetFiles, CrLfAndUnterminatedLastLine) {
    LevelSet crlf;
    ASSERT_EQ(Load(crlf,
                   "Title: CR\r\n\r\nAlpha\r\n#####\r\n#@$.#\r\n#####\r\nAuthor: Bob\r\n\r\n"
                   "######\r\n#@ $.#\r\n######\r\nTitle: Last",
                   "crlf.txt"),
              0);
    EXPECT_EQ(crlf.GetTitle(), "CR");
    ASSERT_EQ(crlf.GetCount(), 2);
    EXPECT_EQ(crlf.GetLevel(0)->GetName(), "Alpha");
    EXPECT_EQ(crlf.GetLevel(0)->GetAuthor(), "Bob");
    EXPECT_EQ(crlf.GetLevel(0)->GetComment(), "");
    EXPECT_EQ(Rows(*crlf.GetLevel(0)), (std::vector<std::string>{"#####", "#@$.#", "#####"}));
    EXPECT_EQ(crlf.GetLevel(1)->GetName(), "Last");

    LevelSet lastRow;
    ASSERT_EQ(Load(lastRow, "#####\n#@$.#\n#####", "lastrow.txt"), 0);
    ASSERT_EQ(lastRow.GetCount(), 1);
    EXPECT_EQ(lastRow.GetLevel(0)->GetHeight(), 3);
}

// --- Writer and round trip --------------------------------------------------------------

std::unique_ptr<StoredLevel> ParsedLevel(const std::vector<std::string>& rows, std::uint16_t number,
                                         const std::string& name, const std::string& author,
                                         const std::string& comment) {
    auto level = test::NewParsedBoard(rows, name, author, comment);
    level->SetNumber(number);
    return level;
}

TEST_F(TextLevelSetFiles, WriterOutputReadsBack) {
    LevelSet set;
    set.SetTitle("Round Set");
    set.SetAuthor("Ann");
    set.SetCopyright("2024 Ann");
    set.SetDescription("never written");
    set.AddLevel(ParsedLevel({"  #####", "###   #", "#.@$  #", "#######"}, 0, "First", "Bob",
                             "line one\nline two"));
    set.AddLevel(ParsedLevel({"#####", "#+*$#", "#####"}, 1, "Second", "", ""));
    set.AddLevel(ParsedLevel({"######", "#@ $.#", "######"}, 2, "Third", "Cy", "single"));

    const std::string bytes = TextLevelSetBytes(set);
    const std::string expectedStart =
        ";this file was created by Boxwright\r\n"
        "\r\n"
        "Name: Round Set\r\n"
        "Author: Ann\r\n"
        "Copyright: 2024 Ann\r\n"
        ";-----------------------\r\n"
        "\r\n"
        "  #####\r\n"
        "###   #\r\n"
        "#.@$  #\r\n"
        "#######\r\n"
        "Title: First\r\n"
        "Author: Bob\r\n"
        "Comment:\r\n"
        "line one\r\n"
        "line two\r\n"
        "Comment-End:\r\n"
        "\r\n"
        "#####\r\n"
        "#+*$#\r\n"
        "#####\r\n"
        "Title: Second\r\n"
        "\r\n";
    EXPECT_EQ(bytes.substr(0, expectedStart.size()), expectedStart);
    EXPECT_EQ(bytes.find("never written"), std::string::npos);

    const std::string path = PathOf("round.txt");
    ASSERT_TRUE(SaveTextLevelSet(set, path));
    EXPECT_EQ(ReadFile(path), bytes);

    LevelSet back;
    ASSERT_EQ(LoadTextLevelSet(back, path), 0);
    EXPECT_EQ(back.GetTitle(), "Round Set");
    EXPECT_EQ(back.GetAuthor(), "Ann");
    EXPECT_EQ(back.GetCopyright(), "2024 Ann");
    EXPECT_EQ(back.GetDescription(),
              ";this file was created by Boxwright\n\n;-----------------------");
    ASSERT_EQ(back.GetCount(), set.GetCount());
    for (std::uint16_t n = 0; n < set.GetCount(); ++n) {
        SCOPED_TRACE(n);
        const StoredLevel& a = *set.GetLevel(n);
        const StoredLevel& b = *back.GetLevel(n);
        EXPECT_EQ(b.GetNumber(), n);
        EXPECT_EQ(b.GetName(), a.GetName());
        EXPECT_EQ(b.GetAuthor(), a.GetAuthor());
        EXPECT_EQ(b.GetComment(), a.GetComment());
        EXPECT_EQ(b.GetWidth(), a.GetWidth());
        EXPECT_EQ(b.GetHeight(), a.GetHeight());
        EXPECT_EQ(b.Squares(), a.Squares());
    }

    // A second pass changes nothing but the description, which the writer never carries.
    back.SetDescription("never written");
    EXPECT_EQ(TextLevelSetBytes(back), bytes);
}

TEST_F(TextLevelSetFiles, SaveReportsAFileThatCannotBeCreated) {
    LevelSet set;
    set.AddLevel(ParsedLevel({"#####", "#@$.#", "#####"}, 0, "Only", "", ""));
    const std::string path = PathOf("missing-folder/out.txt");
    EXPECT_FALSE(SaveTextLevelSet(set, path));
    EXPECT_FALSE(fs::exists(path));
}

TEST(WriteLevelText, WritesBoardThenKeyedLines) {
    // Rows: leading None written as spaces, trailing Ground kept, trailing None dropped,
    // and a row of None only becomes an empty line.
    StoredLevel level(5, 4);
    const char* rows[] = {"  ###", "#@ $#", "#.  ", ""};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; rows[y][x] != '\0'; ++x)
            level.SetSquare(std::uint8_t(x), std::uint8_t(y),
                            (y == 0 && x < 2) ? None : CharToSquare(rows[y][x]));

    struct Case {
        const char* what;
        std::string name, author, comment;
        std::string keyed;
    };
    const std::vector<Case> cases = {
        {"all fields", "N", "A", "a\nb", "Title: N\nAuthor: A\nComment:\na\nb\nComment-End:\n\n"},
        {"no fields", "", "", "", "\n"},
        {"comment only", "", "", "c", "Comment:\nc\nComment-End:\n\n"},
        {"author only", "", "Z", "", "Author: Z\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        level.SetName(c.name);
        level.SetAuthor(c.author);
        level.SetComment(c.comment);
        std::ostringstream out;
        WriteLevelText(level, out);
        EXPECT_EQ(out.str(), "  ###\n#@ $#\n#.  \n\n" + c.keyed);
    }
}

// --- Single-level form ------------------------------------------------------------------

struct ReadCase {
    const char* what;
    std::string text;
    int result;
    std::string name;
    std::string author;
    std::string comment;
    int width;
    int height;
};

TEST(ReadLevelText, ReadsBoardAndKeyedLines) {
    const std::string board = kBoardA;
    const std::string wall255(255, '#');
    const std::string wall256(256, '#');
    const std::vector<ReadCase> cases = {
        {"title key in lower case", board + "title: Abc\n", 0, "Abc", "", "", 5, 3},
        {"name key in upper case", board + "NAME:  Xyz\n", 0, "Xyz", "", "", 5, 3},
        {"author key, blanks dropped", board + "AuThOr:\t Bob\n", 0, "Level 3", "Bob", "", 5, 3},
        {"limit ignored", board + "LIMIT: 100\n", 0, "Level 3", "", "", 5, 3},
        {"one-line comment", board + "comment: hello\n", 0, "Level 3", "", "hello", 5, 3},
        {"comment block", board + "Comment:\nline1\nline2\nComment-End:\n", 0, "Level 3", "",
         "line1\nline2\n", 5, 3},
        {"comment block keys in other case", board + "COMMENT:\nx\ncomment-end:\n", 0, "Level 3",
         "", "x\n", 5, 3},
        {"key inside a block is a key", board + "Comment:\nline1\nAuthor: In\nComment-End:\n", 0,
         "Level 3", "In", "line1\n", 5, 3},
        {"blocks add up", board + "Comment:\na\nComment-End:\nComment:\nb\nComment-End:\n", 0,
         "Level 3", "", "a\nb\n", 5, 3},
        {"unended block keeps the comment", board + "comment: kept\nComment:\nlost\n", 0,
         "Level 3", "", "kept", 5, 3},
        {"other lines ignored", board + "random text\n\n", 0, "Level 3", "", "", 5, 3},
        {"rows after a keyed line are keyed lines", board + "Title: T\n#####\n", 0, "T", "", "",
         5, 3},
        {"unterminated final line ignored", board + "Title: Last", 0, "Level 3", "", "", 5, 3},
        {"unterminated final row ignored", "#####\n#@$.#\n#####", 0, "Level 3", "", "", 5, 2},
        {"height is not checked", "####\n#@.#\n", 0, "Level 3", "", "", 4, 2},
        {"999-character line", board + "Title: " + std::string(992, 'n') + "\n", 0,
         std::string(992, 'n'), "", "", 5, 3},
        {"255 columns", wall255 + "\n#@" + std::string(252, ' ') + "#\n" + wall255 + "\n", 0,
         "Level 3", "", "", 255, 3},
        {"1000-character keyed line", board + "Title: " + std::string(993, 'n') + "\n", 1, "", "",
         "", 0, 0},
        {"999 characters and CR LF", board + "Title: " + std::string(992, 'n') + "\r\n", 0,
         std::string(992, 'n'), "", "", 5, 3},
        // An unterminated last line may hold one character more: it might still get its CR.
        {"unterminated 1000-character line", board + "Title: " + std::string(993, 'n'), 0,
         "Level 3", "", "", 5, 3},
        {"unterminated 1001-character line", board + "Title: " + std::string(994, 'n'), 1, "",
         "", "", 0, 0},
        {"1000-character row", std::string(1000, '#') + "\n" + board, 1, "", "", "", 0, 0},
        {"first line is a title", "Title: X\n" + board, 2, "", "", "", 0, 0},
        {"3 columns", "###\n#@#\n###\n", 2, "", "", "", 0, 0},
        {"256 columns", wall256 + "\n#@" + std::string(253, ' ') + "#\n" + wall256 + "\n", 2, "",
         "", "", 0, 0},
        {"empty text", "", 2, "", "", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        set.AddEmptyLevel();
        set.AddEmptyLevel();
        StoredLevel& level = *set.AddEmptyLevel();
        std::istringstream in(c.text);
        ASSERT_EQ(ReadLevelText(level, in), c.result);
        if (c.result != 0) continue;
        EXPECT_EQ(level.GetName(), c.name);
        EXPECT_EQ(level.GetAuthor(), c.author);
        EXPECT_EQ(level.GetComment(), c.comment);
        EXPECT_EQ(level.GetWidth(), c.width);
        EXPECT_EQ(level.GetHeight(), c.height);
        EXPECT_EQ(level.GetNumber(), 2);
    }
}

TEST(ReadLevelText, ConvertsRowsAndMarksOutside) {
    StoredLevel level;
    std::istringstream in("  ####\n###_ #\n#@$.-#\n######\nTitle: Conv\n");
    ASSERT_EQ(ReadLevelText(level, in), 0);
    EXPECT_EQ(level.GetName(), "Conv");
    EXPECT_EQ(level.GetWidth(), 6);
    EXPECT_EQ(level.GetHeight(), 4);
    EXPECT_EQ(level.GetSquare(0, 0), None);
    EXPECT_EQ(level.GetSquare(1, 0), None);
    EXPECT_EQ(level.GetSquare(3, 1), Ground);
    EXPECT_EQ(level.GetSquare(4, 2), Ground);
    EXPECT_EQ(level.GetSquare(1, 2), Mover);
    EXPECT_EQ(level.GetSquare(2, 2), Object);
    EXPECT_EQ(level.GetSquare(3, 2), Store);
}

TEST_F(TextLevelSetFiles, ThreeColumnBoardIsFineInASetButNotAlone) {
    const std::string narrow = "###\n#@#\n#.#\n###\n";
    LevelSet set;
    ASSERT_EQ(Load(set, narrow), 0);
    ASSERT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetLevel(0)->GetWidth(), 3);

    StoredLevel single;
    std::istringstream in(narrow);
    EXPECT_EQ(ReadLevelText(single, in), 2);
}

TEST(ReadLevelText, ReadsWhatWriteLevelTextWrote) {
    StoredLevel original;
    ASSERT_TRUE(original.ParseBoardLines(
        std::vector<std::string>{"  #####", "###   #", "#.@$  #", "#######"}));
    original.SetName("Copied");
    original.SetAuthor("Dee");
    original.SetComment("first\nsecond");
    std::ostringstream out;
    WriteLevelText(original, out);

    StoredLevel copy;
    std::istringstream in(out.str());
    ASSERT_EQ(ReadLevelText(copy, in), 0);
    EXPECT_EQ(copy.GetName(), "Copied");
    EXPECT_EQ(copy.GetAuthor(), "Dee");
    // The block keeps its final line feed.
    EXPECT_EQ(copy.GetComment(), "first\nsecond\n");
    EXPECT_EQ(copy.GetWidth(), original.GetWidth());
    EXPECT_EQ(copy.GetHeight(), original.GetHeight());
    EXPECT_EQ(copy.Squares(), original.Squares());
}

}  // namespace
}  // namespace bw
