#include "platform/Lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

// Each line as its text, then "|" for a line that an LF ended, "." for one that it did not.
std::string Render(std::string_view bytes) {
    std::string out;
    ForEachLine(bytes, [&out](const TextLine& line) {
        out += '[';
        out += line.text;
        out += ']';
        out += line.ended ? '|' : '.';
    });
    return out;
}

TEST(LinesTest, LineEndsAreLfOrCrLfAndTheLastLineNeedsNone) {
    const struct {
        const char* bytes;
        const char* lines;
    } cases[] = {
        {"", ""},
        {"a", "[a]."},
        {"a\n", "[a]|"},
        {"a\r\nb", "[a]|[b]."},
        {"a\nb\r\n", "[a]|[b]|"},
        {"\n\r\n", "[]|[]|"},
        {"a\rb\n", "[a\rb]|"},          // a CR inside a line is text
        {"a\r", "[a\r]."},              // as is one at the end without LF
        {"a\r\r\n", "[a\r]|"},          // only the one right before the LF belongs to it
        {"\r", "[\r]."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Render(c.bytes), c.lines) << testing::PrintToString(std::string(c.bytes));
}

TEST(LinesTest, OffsetsCoverEveryByteSoALineCanBeCutOut) {
    const std::string_view bytes = "one\r\ntwo\nthree";
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    ForEachLine(bytes,
                [&spans](const TextLine& line) { spans.emplace_back(line.begin, line.next); });
    const std::vector<std::pair<std::size_t, std::size_t>> expected = {{0, 5}, {5, 9}, {9, 14}};
    EXPECT_EQ(spans, expected);
}

TEST(LinesTest, AWalkStopsWhenTheCallSaysSoAndAReaderWhenStopped) {
    std::vector<std::string_view> seen;
    ForEachLine("a\nb\nc\n", [&seen](const TextLine& line) {
        seen.push_back(line.text);
        return line.text != "b";
    });
    EXPECT_EQ(seen, (std::vector<std::string_view>{"a", "b"}));

    LineReader reader("a\nb\n");
    TextLine line;
    ASSERT_TRUE(reader.Next(line));
    reader.Stop();
    EXPECT_FALSE(reader.Next(line));
}

}  // namespace
}  // namespace bw
