// Hostile input for the plain-text readers: each case must give a definite result.
#include "level/TextLevelSet.h"

#include "support/ByteStrings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace bw {
namespace {

const std::string kBoard = "#####\n#@$.#\n#####\n";

using test::RandomBytes;
using test::Repeat;

struct SetCase {
    const char* what;
    std::string bytes;
    int result;
    int levels;
};

TEST(TextReaderRobustness, LevelSetFileGivesAResult) {
    const std::string tall = Repeat("#   #\n", 300);
    const std::string hugeLine = "#" + std::string(1000000, '#') + "\n";
    const SetCase cases[] = {
        {"empty file", "", 2, 0},
        {"only blank lines", "\n\n\r\n", 2, 0},
        {"300 board lines are too tall", tall, 2, 0},
        {"a too tall board is skipped, the next is kept", tall + "\n" + kBoard, 0, 1},
        {"a million-character board line ends the reading", hugeLine + "\n" + kBoard, 2, 0},
        {"levels before a million-character line stay", kBoard + "\n" + hugeLine + kBoard, 0, 1},
        {"a line of 256 walls is an invalid board", std::string(256, '#') + "\n#@$.#\n#####\n", 2, 0},
        {"NUL bytes and CRs", std::string("ab\0c\r\r\n", 7) + kBoard, 0, 1},
    };
    for (const SetCase& c : cases) {
        LevelSet set;
        EXPECT_EQ(ParseTextLevelSet(set, c.bytes, "x.txt"), c.result) << c.what;
        EXPECT_EQ(set.GetCount(), c.levels) << c.what;
    }
}

TEST(TextReaderRobustness, RandomBytesGiveAResult) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        LevelSet set;
        const int r = ParseTextLevelSet(set, RandomBytes(64 * 1024, seed), "random.txt");
        EXPECT_TRUE(r == 0 || r == 2);
        EXPECT_EQ(r == 0, set.GetCount() > 0);
        StoredLevel level;
        std::istringstream in(RandomBytes(4096, seed));
        const int single = ReadLevelText(level, in);
        EXPECT_TRUE(single == 1 || single == 2) << single;
    }
}

TEST(TextReaderRobustness, SelfReferringDefinitionsStop) {
    struct Case {
        const char* what;
        std::string header;
    };
    const Case cases[] = {
        {"refers to itself", "x=<#x#/>\n"},
        {"grows with every round", "x=ab<#x#/>\n"},
        {"two refer to each other", "x=<#y#/>\ny=<#x#/><#x#/>\n"},
    };
    for (const Case& c : cases) {
        const std::string file = c.header + "Text <#x#/> end\n\n" + kBoard + "Note <#x#/>\n";
        LevelSet set;
        ASSERT_EQ(ParseTextLevelSet(set, file, "defs.txt"), 0) << c.what;
        EXPECT_LE(set.GetDescription().size(), MaxExpansionGrowth + 32) << c.what;
        EXPECT_LE(set.GetLevel(0)->GetComment().size(), MaxExpansionGrowth + 32) << c.what;
        EXPECT_EQ(set.GetDescription().rfind("Text ", 0), 0u) << c.what;
    }
}

TEST(TextReaderRobustness, ManySelfReferringCommentsStayBounded) {
    // The file-wide budget keeps a file full of expanding references from taking long.
    std::string file = "x=abcdefgh<#x#/>\nSet text\n\n";
    for (int i = 0; i < 2000; ++i) file += kBoard + "note\n<#x#/>\n\n";
    LevelSet set;
    ASSERT_EQ(ParseTextLevelSet(set, file, "many.txt"), 0);
    EXPECT_EQ(set.GetCount(), 2000);
    // The budget ran out somewhere: the last comments keep their reference unexpanded.
    EXPECT_NE(set.GetLevel(1999)->GetComment().find("<#x#/>"), std::string::npos);
}

struct TextCase {
    const char* what;
    std::string text;
    int result;
};

TEST(TextReaderRobustness, SingleLevelTextGivesAResult) {
    const TextCase cases[] = {
        {"empty text", "", 2},
        {"no line feed at all", "#####", 2},
        {"a million-character line", std::string(1000000, 'x') + "\n", 1},
        {"a million-character board row", std::string(1000000, '#') + "\n", 1},
        {"300 rows", Repeat("#   #\n", 300), 2},
        {"a 255-column board", std::string(255, '#') + "\n#@" + std::string(252, ' ') + "#\n" +
                                   std::string(255, '#') + "\n", 0},
    };
    for (const TextCase& c : cases) {
        StoredLevel level;
        std::istringstream in(c.text);
        EXPECT_EQ(ReadLevelText(level, in), c.result) << c.what;
    }
}

}  // namespace
}  // namespace bw
