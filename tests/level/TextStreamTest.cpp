// Level-set text read from a stream, piece by piece, gives what the same bytes give in
// memory, wherever the pieces happen to break.
#include "level/ForeignTextFormats.h"
#include "level/XmlLevelSet.h"
#include "level/TextLevelSet.h"
#include "platform/LineStream.h"
#include "platform/Lines.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace bw {
namespace {

// Hands the bytes out in pieces of at most chunk bytes, failing after failAfter bytes.
LineStream::Source Pieces(const std::string& bytes, std::size_t chunk,
                          std::size_t failAfter = std::string::npos) {
    return [&bytes, chunk, failAfter, at = std::size_t(0)](
               char* buffer, std::size_t capacity, std::size_t& got) mutable {
        got = 0;
        if (at >= failAfter) return false;
        got = std::min({capacity, chunk, bytes.size() - at, failAfter - at});
        bytes.copy(buffer, got, at);
        at += got;
        return true;
    };
}

void ExpectSameSet(const LevelSet& a, const LevelSet& b) {
    EXPECT_EQ(a.GetTitle(), b.GetTitle());
    EXPECT_EQ(a.GetAuthor(), b.GetAuthor());
    EXPECT_EQ(a.GetCopyright(), b.GetCopyright());
    EXPECT_EQ(a.GetDescription(), b.GetDescription());
    EXPECT_EQ(a.IsTruncated(), b.IsTruncated());
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (std::uint16_t n = 0; n < a.GetCount(); ++n) {
        const StoredLevel* x = a.GetLevel(n);
        const StoredLevel* y = b.GetLevel(n);
        ASSERT_TRUE(x && y) << n;
        EXPECT_EQ(x->GetName(), y->GetName()) << n;
        EXPECT_EQ(x->GetAuthor(), y->GetAuthor()) << n;
        EXPECT_EQ(x->GetComment(), y->GetComment()) << n;
        EXPECT_EQ(x->GetWidth(), y->GetWidth()) << n;
        EXPECT_EQ(x->GetHeight(), y->GetHeight()) << n;
        EXPECT_EQ(x->Squares(), y->Squares()) << n;
    }
}

struct TextCase {
    const char* what;
    std::string bytes;
};

std::vector<TextCase> TextCases() {
    const std::string room = "#####\n#@$.#\n#####\n";
    const std::string longLine(MaxSetLineLength, 'x');
    return {
        {"empty", ""},
        {"a board without a last line feed", "#####\n#@$.#\n#####"},
        {"CR LF throughout, with metadata, definitions and notes",
         "Title: Crlf\r\nAuthor: Ann\r\nwho=Bea\\nCy\r\nBy <#who#/>\r\n\r\nFirst\r\n\r\n"
         "#####\r\n#@$.#\r\n#####\r\nAuthor: Dee\r\nComment: from <#who#/>\r\n\r\n"
         "Second\r\n\r\n  ####\r\n###  #\r\n#.$@ #\r\n######\r\n"},
        {"a CR that does not end a line, and one at the very end",
         "Title: a\rb\n\n" + room + "Author: c\r\r\nnote\r"},
        {"an invalid board between two valid ones",
         room + "\nafter one\n#####\n#####\nafter the bad one\n\n" + room},
        {"a line of the longest length, ended by CR LF", longLine + "\r\n\n" + room},
        {"a line one longer ends the reading",
         room + "\nTitle: kept\n" + longLine + "y\n\n" + room},
        {"a line one longer only by its CR at the end", room + "\n" + longLine + "\r"},
        {"a much longer line ends the reading",
         room + "Comment: before\n" + std::string(100000, 'z') + "\n" + room},
        {"a header without any board", "Title: none\nonly words\n"},
        {"notes after the last board without a line feed", room + "Author: End\nlast words"},
    };
}

TEST(TextStream, StreamReadsWhatTheBytesInMemoryGiveForEveryPieceSize) {
    for (const TextCase& c : TextCases()) {
        LevelSet expected;
        const LoadResult result = ParseTextLevelSet(expected, c.bytes, "stream.txt");
        for (const std::size_t chunk : {1u, 2u, 3u, 7u, 4096u, 65536u}) {
            SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(chunk));
            LineStream lines(Pieces(c.bytes, chunk), MaxSetLineLength, chunk);
            LevelSet streamed;
            EXPECT_EQ(ReadTextLevelSet(streamed, lines, "stream.txt"), result);
            ExpectSameSet(streamed, expected);
        }
    }
}

TEST(TextStream, LinesSplitAsInMemory) {
    const char* texts[] = {
        "", "a", "a\n", "a\r\n", "a\r", "\r", "\n", "\r\n\r\n", "a\rb\r\nc", "a\r\r\n\n\rb\r",
        "no end\r\nwith CR\r",
    };
    for (const char* text : texts) {
        std::vector<std::pair<std::string, bool>> expected;
        ForEachLine(text, [&](const TextLine& line) {
            expected.emplace_back(std::string(line.text), line.ended);
        });
        const std::string bytes = text;
        for (const std::size_t chunk : {1u, 2u, 5u}) {
            SCOPED_TRACE(testing::PrintToString(bytes) + ", pieces of " + std::to_string(chunk));
            LineStream lines(Pieces(bytes, chunk), LineStream::NoLimit, chunk);
            std::vector<std::pair<std::string, bool>> got;
            StreamLine line;
            while (lines.Next(line)) got.emplace_back(std::string(line.text), line.ended);
            EXPECT_EQ(got, expected);
            EXPECT_FALSE(lines.Failed());
        }
    }
}

// A line over the limit comes back cut and marked; its rest is skipped, not held.
TEST(TextStream, LinesOverTheLimitAreCutAndMarked) {
    const std::string bytes = "12345\r\n123456\n" + std::string(50, 'w') + "\nnext\n12345\r";
    const std::vector<std::pair<std::string, bool>> expected = {
        {"12345", false}, {"12345", true}, {"wwwww", true}, {"next", false}, {"12345", true},
    };
    for (const std::size_t chunk : {1u, 3u, 64u}) {
        SCOPED_TRACE("pieces of " + std::to_string(chunk));
        LineStream lines(Pieces(bytes, chunk), 5, chunk);
        std::vector<std::pair<std::string, bool>> got;
        StreamLine line;
        while (lines.Next(line)) got.emplace_back(std::string(line.text), line.tooLong);
        EXPECT_EQ(got, expected);
    }
}

TEST(TextStream, AReadErrorFailsTheLoadAndLeavesNoLevels) {
    const std::string bytes = "#####\n#@$.#\n#####\n\n#####\n#@$.#\n#####\n";
    for (const std::size_t failAfter : {0u, 20u}) {
        SCOPED_TRACE(failAfter);
        LineStream lines(Pieces(bytes, 4, failAfter), MaxSetLineLength, 4);
        LevelSet set;
        EXPECT_EQ(ReadTextLevelSet(set, lines, "broken.txt"), 1);
        EXPECT_EQ(set.GetCount(), 0);
    }
}

class TextStreamFiles : public test::ScratchFolder {
protected:
    TextStreamFiles() : ScratchFolder("bw-stream-") {}
};

// The file reader is the stream reader on the file.
TEST_F(TextStreamFiles, AFileReadsAsItsBytes) {
    for (const TextCase& c : TextCases()) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteFile("case.txt", c.bytes);
        LevelSet expected, loaded;
        const LoadResult result = ParseTextLevelSet(expected, c.bytes, path);
        EXPECT_EQ(LoadTextLevelSet(loaded, path), result);
        ExpectSameSet(loaded, expected);
    }
}

// The readers of the packs, .rdf and XML files stream their files too.
TEST_F(TextStreamFiles, OtherReadersReadFilesAsTheirBytes) {
    using Load = LoadResult (*)(LevelSet&, const std::string&);
    using Parse = LoadResult (*)(LevelSet&, std::string_view, const std::string&);
    const std::string vs1Level = std::string(19, '2') + "21" + std::string(17, '2') +
                                 std::string(304 - 38, '2') + "\n";
    const std::string tooLong(MaxPackLineLength + 1, '#');
    struct Case {
        const char* what;
        Load load;
        Parse parse;
        std::string bytes;
    };
    const Case cases[] = {
        {"first pack", LoadVs1Pack, ParseVs1Pack,
         "[Visual Plovast Pack File]\r\n" + vs1Level + vs1Level +
             "// These levels are copyrighted by Ann //\r\n"},
        {"first pack, cut by a long line", LoadVs1Pack, ParseVs1Pack,
         "[Visual Plovast Pack File]\n" + vs1Level + tooLong + "\n" + vs1Level},
        {"second pack", LoadVs2Pack, ParseVs2Pack,
         "[Visual Plovast 2 Database]\r\n#####!#@$.#!#####;Ann\r\nC#!#@#!C#;Bob\r\n"},
        {"second pack, cut by a long line", LoadVs2Pack, ParseVs2Pack,
         "[Visual Plovast 2 Database]\n@;A\n" + tooLong + "\n@;B\n"},
        {".rdf", LoadRdfFile, ParseRdfFile,
         "# boards\r\nFirst=\"020222222f20002f20302f20012f22222\"\r\n=\"0101222f202f222\""},
        {".rdf, cut by a long line", LoadRdfFile, ParseRdfFile,
         "a=\"01012\n" + tooLong + "\nb=\"01012\n"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // A CR LF split between two buffers of the file still reads as one line feed.
    std::string xml = "<?xml version=\"1.0\"?>\r\n<Title>Split</Title><Description>";
    xml += std::string(64 * 1024 - 1 - xml.size(), 'a');
    xml += "\r\nsecond line</Description><Level Id=\"one\"><L>#####</L><L>#@$.#</L>"
           "<L>#####</L></Level>\r\n";
    all.push_back({"XML", LoadXmlLevelSet, ParseXmlLevelSet, xml});
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteFile("case.file", c.bytes);
        LevelSet expected, loaded;
        const LoadResult result = c.parse(expected, c.bytes, path);
        EXPECT_EQ(c.load(loaded, path), result);
        EXPECT_GT(expected.GetCount(), 0);
        ExpectSameSet(loaded, expected);
    }
}

}  // namespace
}  // namespace bw
