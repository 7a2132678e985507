// Level packs that are damaged, and strings a level pack cannot hold: info and convert say
// so, and only then.
#include "tools/CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bw {
namespace {

const std::string kRecordMagic("Plov level file\x1A", 16);

std::string Rooms(int n) {
    std::string text = "Title: Rooms\n\n";
    for (int i = 0; i < n; ++i) text += "#####\n#@$.#\n#####\nTitle: Room " + std::to_string(i) + "\n\n";
    return text;
}

// One level whose comment is that long: two lines joined by a line feed.
std::string LongComment(std::size_t length) {
    const std::size_t first = length / 2;
    return "#####\n#@$.#\n#####\nTitle: Long\nComment:\n" + std::string(first, 'c') + "\n" +
           std::string(length - first - 1, 'd') + "\nComment-End:\n";
}

std::string Keys(const std::string& out) {
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(out);
    std::string keys;
    for (const auto& [key, value] : object.items()) keys += key + " ";
    return keys;
}

class CliPackReport : public CliFixture {
protected:
    // Thirty-five rooms written as a pack by convert, and the same with one bit flipped in
    // the magic of record 5, which empties every level from there on.
    void SetUp() override {
        CliFixture::SetUp();
        intact_ = PathOf("rooms.lp0");
        const RunResult written =
            Run({"convert", WriteFile("rooms.txt", Rooms(35)), "--to", "4", "--output", intact_});
        ASSERT_EQ(written.status, 0) << written.err;
        std::string bytes = ReadFile(intact_);
        std::size_t at = bytes.find(kRecordMagic);
        for (int i = 0; i < 5 && at != std::string::npos; ++i) at = bytes.find(kRecordMagic, at + 1);
        ASSERT_NE(at, std::string::npos);
        bytes[at + 2] = char(bytes[at + 2] ^ 0x10);
        damaged_ = WriteFile("damaged.lp0", bytes);
    }
    std::string intact_, damaged_;
};

TEST_F(CliPackReport, InfoCountsTheLevelsOfADamagedPack) {
    const std::string text = WriteFile("more.txt", Rooms(2));
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int damaged;  // 0: no field
        std::size_t levels;
    };
    const Case cases[] = {
        {"damaged pack", {"info", damaged_}, 30, 35},
        {"read as a pack by its code", {"info", "--format", "4", damaged_}, 30, 35},
        {"with another file", {"info", text, damaged_}, 30, 37},
        {"intact pack", {"info", intact_}, 0, 35},
        {"text file", {"info", text}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = Run(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json info = Object(r);
        EXPECT_EQ(info["levels"].size(), c.levels);
        if (c.damaged == 0) {
            EXPECT_FALSE(info.contains("damaged"));
            continue;
        }
        EXPECT_EQ(info["damaged"], c.damaged);
        EXPECT_EQ(Keys(r.out), "result damaged title author copyright description levels ");
        EXPECT_EQ(info["levels"][4]["name"], "Room 4");
        EXPECT_EQ(info["levels"][5]["width"], 0) << "emptied, as the format says";
    }
    // Another reader chosen for it: it is no pack to that reader, and nothing is counted.
    const RunResult asText = Run({"info", "--format", "5", damaged_});
    EXPECT_NE(asText.status, 0);
    EXPECT_FALSE(Object(asText).contains("damaged"));
}

TEST_F(CliPackReport, ConvertSaysWhenAPackCutAString) {
    const std::string longest = WriteFile("longest.txt", LongComment(9999));
    const std::string over = WriteFile("over.txt", LongComment(10000));
    ASSERT_EQ(Object(Run({"info", over}))["levels"][0]["comment"].get<std::string>().size(),
              10000u);
    struct Case {
        const char* what;
        std::string input;
        const char* to;
        bool truncated;
        std::size_t written;  // the comment's length read back
    };
    const Case cases[] = {
        {"10,000 bytes to a pack", over, "4", true, 9999},
        {"9,999 bytes to a pack", longest, "4", false, 9999},
        {"10,000 bytes to text", over, "5", false, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = PathOf(std::string("out.") + (c.to[0] == '4' ? "lp0" : "txt"));
        const RunResult converted = Run({"convert", c.input, "--to", c.to, "--output", out});
        ASSERT_EQ(converted.status, 0) << converted.err;
        const nlohmann::json convert = Object(converted);
        EXPECT_EQ(convert.contains("truncated"), c.truncated);
        if (c.truncated) {
            EXPECT_EQ(convert["truncated"], true);
        }
        const nlohmann::json back = Object(Run({"info", out}));
        EXPECT_EQ(back["levels"][0]["comment"].get<std::string>().size(), c.written);
    }

    // edit saves as convert does.
    const RunResult edited =
        Run({"edit", over, "--ops", "apply", "--to", "4", "--output", PathOf("edited.lp0")});
    ASSERT_EQ(edited.status, 0) << edited.err;
    EXPECT_EQ(Object(edited)["truncated"], true);

    // A damaged pack converted is said to be damaged; what is written is whole again.
    const std::string copy = PathOf("copy.lp0");
    const nlohmann::json convert =
        Object(Run({"convert", damaged_, "--to", "4", "--output", copy}));
    EXPECT_EQ(convert["damaged"], 30);
    EXPECT_FALSE(convert.contains("truncated"));
    EXPECT_FALSE(Object(Run({"info", copy})).contains("damaged"));
}

}  // namespace
}  // namespace bw
