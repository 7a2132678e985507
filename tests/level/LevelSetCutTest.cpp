// A set holds at most MaxLevelCount levels. Readers and the multi-file open stop there,
// read no further than they must, and mark the set as cut when levels were left out.
#include "level/FileWatch.h"
#include "level/LevelSetFormats.h"
#include "level/OtherFormats.h"
#include "level/TextLevelSet.h"
#include "platform/LineStream.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bw {
namespace {

constexpr std::size_t kFull = MaxLevelCount;

// Levels first .. first + n - 1 of a plain-text set: a title above each board, an author
// and a comment below it.
std::string TextLevels(std::size_t n, std::size_t first = 1) {
    std::string text;
    for (std::size_t i = first; i < first + n; ++i) {
        const std::string k = std::to_string(i);
        text += "Room " + k + "\n\n#####\n#@$.#\n#####\nAuthor: Author " + k +
                "\nComment: Comment " + k + "\n\n";
    }
    return text;
}

std::string TextSet(std::size_t n) { return "Title: Many\n\n" + TextLevels(n); }

class LevelSetCut : public test::ScratchFolder {
protected:
    LevelSetCut() : ScratchFolder("bw-cut-") {}
};

TEST_F(LevelSetCut, ATextFileOfMoreLevelsIsCutAndSaysSo) {
    const std::string path = WriteFile("seventy.txt", TextSet(70000));
    LevelSet set;
    ASSERT_EQ(LoadTextLevelSet(set, path), 0);
    EXPECT_EQ(set.GetCount(), kFull);
    EXPECT_TRUE(set.IsTruncated());
    EXPECT_EQ(set.GetTitle(), "Many");
    // The last level kept has all of its own lines, those below its board too.
    const StoredLevel* last = set.GetLevel(std::uint16_t(kFull - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetName(), "Room 65535");
    EXPECT_EQ(last->GetAuthor(), "Author 65535");
    EXPECT_EQ(last->GetComment(), "Comment 65535");
    EXPECT_EQ(set.GetLevel(0)->GetName(), "Room 1");
}

// Only a further level that would have been read counts as cut off.
TEST_F(LevelSetCut, WhatFollowsAFullSetDecidesTheMark) {
    struct Case {
        const char* what;
        std::string tail;
        bool truncated;
        const char* lastComment;
    };
    const Case cases[] = {
        {"nothing", "", false, "Comment 65535"},
        {"another level", TextLevels(1, 65536), true, "Comment 65535"},
        {"an invalid board and a note, which belong to the last level",
         "#####\n#@$.#\nlate note\n", false, "Comment 65535\nlate note"},
        {"an invalid board, then a level", "#####\n#####\n\n" + TextLevels(1, 65536), true,
         "Comment 65535"},
        {"text without a board", "closing words\n", false, "Comment 65535\n\nclosing words"},
    };
    const std::string full = TextSet(kFull);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSet set;
        ASSERT_EQ(ParseTextLevelSet(set, full + c.tail, "full.txt"), 0);
        EXPECT_EQ(set.GetCount(), kFull);
        EXPECT_EQ(set.IsTruncated(), c.truncated);
        EXPECT_EQ(set.GetLevel(std::uint16_t(kFull - 1))->GetComment(), c.lastComment);
    }
}

// The reader asks its stream for no more than it needs to find the level that no longer
// fits.
TEST(LevelSetCutStream, ReadingStopsAtTheLevelThatNoLongerFits) {
    const std::string text = TextSet(70000);
    // Up to the board of the first level that does not fit, and the line after it.
    const std::size_t needed = TextSet(kFull + 1).size();
    constexpr std::size_t kChunk = 4096;
    std::size_t handed = 0;
    LineStream lines(
        [&](char* buffer, std::size_t capacity, std::size_t& got) {
            got = std::min(capacity, text.size() - handed);
            text.copy(buffer, got, handed);
            handed += got;
            return true;
        },
        MaxSetLineLength, kChunk);
    LevelSet set;
    ASSERT_EQ(ReadTextLevelSet(set, lines, "stream.txt"), 0);
    EXPECT_TRUE(set.IsTruncated());
    EXPECT_EQ(set.GetCount(), kFull);
    EXPECT_LE(handed, needed + kChunk);
    EXPECT_LT(handed, text.size());
}

TEST(LevelSetCutAppend, AppendMarksTheCutWhenNotEverythingFits) {
    auto setOf = [](std::size_t n) {
        auto set = std::make_unique<LevelSet>();
        for (std::size_t i = 0; i < n; ++i) set->AddEmptyLevel();
        return set;
    };
    struct Case {
        const char* what;
        std::size_t mine, other;
        bool otherCut;
        std::size_t count;
        bool truncated;
    };
    const Case cases[] = {
        {"fits exactly", kFull - 3, 3, false, kFull, false},
        {"one too many", kFull - 3, 4, false, kFull, true},
        {"into a full set", kFull, 1, false, kFull, true},
        {"an empty set into a full one", kFull, 0, false, kFull, false},
        {"a set that was cut itself", 1, 1, true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto mine = setOf(c.mine);
        auto other = setOf(c.other);
        other->SetTruncated(c.otherCut);
        mine->Append(*other);
        EXPECT_EQ(mine->GetCount(), c.count);
        EXPECT_EQ(mine->IsTruncated(), c.truncated);
    }
}

// Every reader whose layout can hold more levels than a set marks the cut, and only then.
TEST(LevelSetCutReaders, EachReaderMarksTheCutOnlyWhenALevelWasLeftOut) {
    using Make = std::function<std::string(std::size_t)>;
    using Parse = std::function<LoadResult(LevelSet&, const std::string&)>;
    auto repeat = [](std::string head, const std::string& one) {
        return [head, one](std::size_t n) {
            std::string out = head;
            out.reserve(head.size() + n * one.size());
            for (std::size_t i = 0; i < n; ++i) out += one;
            return out;
        };
    };
    auto pack = [](std::size_t n) {
        LevelSet one;
        auto level = std::make_unique<StoredLevel>(std::uint8_t(3), std::uint8_t(3));
        one.AddLevel(std::move(level));
        std::string bytes = LevelPackBytes(one);
        const std::string record = LevelFileRecordBytes(*one.GetLevel(0));
        // The level count follows the 16 magic bytes and the kind byte.
        for (int b = 0; b < 4; ++b) bytes[std::size_t(17 + b)] = char((n >> (8 * b)) & 0xFF);
        for (std::size_t i = 1; i < n; ++i) bytes += record;
        return bytes;
    };
    struct Case {
        const char* what;
        Make make;
        Parse parse;
    };
    const Case cases[] = {
        {"plain text", repeat("", "#####\n#@$.#\n#####\n\n"),
         [](LevelSet& s, const std::string& b) { return ParseTextLevelSet(s, b, "x.txt"); }},
        {"first pack", repeat("[Visual Plovast Pack File]\n", std::string(304, '2') + "\n"),
         [](LevelSet& s, const std::string& b) { return ParseVs1Pack(s, b, "x.pak"); }},
        {"second pack", repeat("[Visual Plovast 2 Database]\n", "@;\n"),
         [](LevelSet& s, const std::string& b) { return ParseVs2Pack(s, b, "x.pak"); }},
        {".rdf", repeat("", "n=\"01012\n"),
         [](LevelSet& s, const std::string& b) { return ParseRdfFile(s, b, "x.rdf"); }},
        {"XML", repeat("<?xml version=\"1.0\"?>\n", "<Level></Level>"),
         [](LevelSet& s, const std::string& b) { return ParseXmlLevelSet(s, b, "x.xml"); }},
        {"level pack", pack,
         [](LevelSet& s, const std::string& b) { return ParseLevelPack(s, b, "x.lp0"); }},
    };
    for (const Case& c : cases) {
        for (const std::size_t n : {kFull, kFull + 1}) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(n) + " levels");
            LevelSet set;
            ASSERT_EQ(c.parse(set, c.make(n)), 0);
            EXPECT_EQ(set.GetCount(), kFull);
            EXPECT_EQ(set.IsTruncated(), n > kFull);
        }
    }
}

// What comes after the cut of an XML file is only looked at for another level; it does
// not change the set.
TEST(LevelSetCutReaders, XmlAfterTheCutLeavesTheSetAsItWas) {
    std::string file = "<?xml version=\"1.0\"?>\n<Title>Kept</Title>";
    for (std::size_t i = 0; i < kFull; ++i) file += "<Level></Level>";
    file += "<Title>Late</Title><LevelCollection Copyright=\"Late\"><Level></Level>";
    LevelSet set;
    ASSERT_EQ(ParseXmlLevelSet(set, file, "x.xml"), 0);
    EXPECT_TRUE(set.IsTruncated());
    EXPECT_EQ(set.GetTitle(), "Kept");
    EXPECT_EQ(set.GetCopyright(), "");
}

TEST_F(LevelSetCut, OpeningSeveralFilesReadsNoFileAfterTheSetIsFull) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::size_t>> files;  // name, levels
        std::size_t count;
    };
    const Case cases[] = {
        {"the first file fills the set", {{"a.txt", kFull}, {"b.txt", 2}}, kFull},
        {"the first file is cut", {{"a.txt", 70000}, {"b.txt", 2}}, kFull},
        {"the second file fills the set", {{"a.txt", kFull - 1}, {"b.txt", 2}, {"c.txt", 2}},
         kFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> paths;
        for (const auto& [name, levels] : c.files) paths.push_back(WriteFile(name, TextSet(levels)));
        test::FileWatch watch(paths.back());
        ASSERT_TRUE(watch.Ok());
        std::unique_ptr<LevelSet> current;
        // Given in reverse; the open sorts them.
        ASSERT_EQ(OpenLevelSetFiles(current, {paths.rbegin(), paths.rend()}), 0);
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->GetCount(), c.count);
        EXPECT_TRUE(current->IsTruncated());
        EXPECT_EQ(watch.Opens(), 0);
        EXPECT_FALSE(watch.Accessed());
    }
}

TEST_F(LevelSetCut, OpeningFilesThatFitLeavesTheSetUnmarked) {
    const std::string a = WriteFile("a.txt", TextSet(kFull - 2));
    const std::string b = WriteFile("b.txt", TextSet(2));
    std::unique_ptr<LevelSet> current;
    ASSERT_EQ(OpenLevelSetFiles(current, {a, b}), 0);
    EXPECT_EQ(current->GetCount(), kFull);
    EXPECT_FALSE(current->IsTruncated());
}

}  // namespace
}  // namespace bw
