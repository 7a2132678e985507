#include "platform/Encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace bw {
namespace {

using namespace std::string_literals;

struct ValidityCase {
    std::string bytes;
    bool valid;
    const char* what;
};

TEST(EncodingTest, IsValidUtf8AcceptsOnlyShortestFormsOfScalarValues) {
    const ValidityCase cases[] = {
        {"", true, "empty"},
        {"plain ASCII", true, "ASCII"},
        {"a\0b"s, true, "NUL is a character"},
        {"caf\xC3\xA9", true, "two-byte form"},
        {"\xC2\x80", true, "smallest two-byte value U+0080"},
        {"\xE2\x82\xAC", true, "three-byte form"},
        {"\xED\x9F\xBF", true, "U+D7FF just below the surrogates"},
        {"\xEE\x80\x80", true, "U+E000 just above the surrogates"},
        {"\xF0\x9F\x98\x80", true, "four-byte form"},
        {"\xF4\x8F\xBF\xBF", true, "U+10FFFF, the largest"},
        {"\xC0\x80", false, "overlong NUL"},
        {"\xC1\xBF", false, "overlong two-byte"},
        {"\xE0\x9F\xBF", false, "overlong three-byte"},
        {"\xF0\x8F\xBF\xBF", false, "overlong four-byte"},
        {"\xED\xA0\x80", false, "surrogate U+D800"},
        {"\xED\xBF\xBF", false, "surrogate U+DFFF"},
        {"\xF4\x90\x80\x80", false, "U+110000"},
        {"\xF5\x80\x80\x80", false, "lead byte F5"},
        {"\xFF", false, "byte FF"},
        {"\x80", false, "lone continuation byte"},
        {"\xE2\x82\xAC\x80", false, "continuation byte after a complete sequence"},
        {"\xC3", false, "two-byte form cut short"},
        {"ab\xE2\x82", false, "three-byte form cut short at the end"},
        {"\xC3\x28", false, "lead byte followed by ASCII"},
        {"\xF0\x9F\x98\x28", false, "last byte of four not a continuation"},
        {"caf\xE9", false, "Windows-1252 text"},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.what;
}

struct ConversionCase {
    std::string in;
    std::string out;
    const char* what;
};

TEST(EncodingTest, BytesToUtf8KeepsUtf8AndReadsAnythingElseAsWindows1252) {
    const ConversionCase cases[] = {
        {"", "", "empty"},
        {"plain", "plain", "ASCII"},
        {"caf\xC3\xA9", "caf\xC3\xA9", "valid UTF-8 unchanged"},
        {"caf\xE9", "caf\xC3\xA9", "Latin-1 range"},
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF", "ends of the Latin-1 range"},
        {"\x80", "\xE2\x82\xAC", "euro sign"},
        {"\x99", "\xE2\x84\xA2", "trade mark sign"},
        {"\x9F", "\xC5\xB8", "Y with diaeresis"},
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D",
         "undefined bytes become the C1 controls"},
        // Once the string as a whole is not UTF-8, even bytes that would form a valid
        // sequence are single characters.
        {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9", "UTF-8 mixed with Windows-1252"},
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", "encoded surrogate"},
    };
    for (const auto& c : cases) EXPECT_EQ(BytesToUtf8(c.in), c.out) << c.what;
}

TEST(EncodingTest, Utf8ToBytesUsesWindows1252OnlyWhenEveryCharacterFits) {
    const ConversionCase cases[] = {
        {"", "", "empty"},
        {"plain", "plain", "ASCII"},
        {"caf\xC3\xA9", "caf\xE9", "Latin-1 range"},
        {"\xC3\xA9\xE2\x82\xAC", "\xE9\x80", "Latin-1 and the 0x80 row together"},
        {"\xC5\xB8", "\x9F", "Y with diaeresis"},
        {"\xC2\x81\xC2\x9D", "\x81\x9D", "C1 controls that stand for undefined bytes"},
        {"\xC2\x80", "\xC2\x80", "U+0080 has no byte (0x80 is the euro sign)"},
        {"\xC2\x9E", "\xC2\x9E", "U+009E has no byte"},
        {"caf\xC3\xA9 \xE2\x98\x83", "caf\xC3\xA9 \xE2\x98\x83", "one character outside"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "outside the BMP"},
        {"caf\xE9", "caf\xE9", "not UTF-8 at all"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToBytes(c.in), c.out) << c.what;
}

TEST(EncodingTest, EverySingleByteSurvivesTheTripThroughUtf8) {
    for (int b = 0; b < 256; ++b) {
        const std::string bytes(1, char(b));
        if (IsValidUtf8(bytes)) {
            EXPECT_LT(b, 0x80) << b;
            EXPECT_EQ(BytesToUtf8(bytes), bytes) << b;
            EXPECT_EQ(Utf8ToBytes(bytes), bytes) << b;
            continue;
        }
        const std::string utf8 = BytesToUtf8(bytes);
        EXPECT_TRUE(IsValidUtf8(utf8)) << b;
        EXPECT_EQ(Utf8ToBytes(utf8), bytes) << b;
    }
}

TEST(EncodingTest, StringOfAllHighBytesSurvivesTheTripThroughUtf8) {
    std::string bytes = "Title: ";
    for (int b = 0x80; b < 256; ++b) bytes += char(b);
    const std::string utf8 = BytesToUtf8(bytes);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToBytes(utf8), bytes);
}

}  // namespace
}  // namespace bw
