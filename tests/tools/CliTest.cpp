// Runs boxwright-cli as a separate program on small level files and checks its JSON and
// exit statuses.

#include "engine/PlayingLevel.h"  // step-result bits only
#include "tools/CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Two levels, the first with a comment, the second with its own author.
constexpr const char* AlphaText =
    "Title: Alpha\n"
    "Author: Ann\n"
    "\n"
    "First\n"
    "#######\n"
    "#@ $ .#\n"
    "#######\n"
    "\n"
    "Comment: warm-up\n"
    "\n"
    "Second\n"
    "#####\n"
    "#@$.#\n"
    "#####\n"
    "Author: Bob\n";

// One untitled level, which takes the set's title; CR LF line ends.
constexpr const char* BetaText =
    "Title: Beta\r\n"
    "Author: Bea\r\n"
    "\r\n"
    "#####\r\n"
    "#@$.#\r\n"
    "#####\r\n";

// Windows-1252, as files of the old program are.
constexpr const char* Cp1252Text =
    "Title: Caf\xE9 \x80\n"
    "Author: Jos\xE9\n"
    "\n"
    "Ni\xF1o\n"
    "#####\n"
    "#@$.#\n"
    "#####\n";

// Standard CRC-32, computed here so the test does not lean on the program's own.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string Hex8(std::uint32_t value) {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", unsigned(value));
    return buffer;
}

class CliTest : public CliFixture {};

TEST_F(CliTest, InfoDescribesTheSetAndEveryLevel) {
    const std::string alpha = WriteFile("a.txt", AlphaText);
    const RunResult r = Run({"info", alpha});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = Object(r);
    EXPECT_EQ(j["result"], 0);
    EXPECT_EQ(j["title"], "Alpha");
    EXPECT_EQ(j["author"], "Ann");
    EXPECT_EQ(j["copyright"], "Unknown");
    EXPECT_EQ(j["description"], "");
    ASSERT_EQ(j["levels"].size(), 2u);

    const json& first = j["levels"][0];
    EXPECT_EQ(first["number"], 0);
    EXPECT_EQ(first["name"], "First");
    EXPECT_EQ(first["author"], "");
    EXPECT_EQ(first["comment"], "warm-up");
    EXPECT_EQ(first["width"], 7);
    EXPECT_EQ(first["height"], 3);
    EXPECT_EQ(first["rows"], json({"#######", "#@ $ .#", "#######"}));

    const json& second = j["levels"][1];
    EXPECT_EQ(second["number"], 1);
    EXPECT_EQ(second["name"], "Second");
    EXPECT_EQ(second["author"], "Bob");
    EXPECT_EQ(second["width"], 5);
    EXPECT_EQ(second["rows"], json({"#####", "#@$.#", "#####"}));
    // Column by column: wall column, then wall/Mover/wall, wall/Object/wall, wall/Store/wall.
    const std::vector<std::uint8_t> squares = {64, 64, 64, 64, 16, 64, 64, 4,
                                               64, 64, 2,  64, 64, 64, 64};
    EXPECT_EQ(second["crc"], Hex8(Crc32(squares)));
}

TEST_F(CliTest, InfoOnSeveralFilesJoinsThemInSortedOrder) {
    const std::string beta = WriteFile("b.txt", BetaText);
    const std::string alpha = WriteFile("a.txt", AlphaText);
    const RunResult r = Run({"info", beta, alpha});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = Object(r);
    EXPECT_EQ(j["result"], 0);
    EXPECT_EQ(j["title"], "Alpha + Beta");
    EXPECT_EQ(j["author"], "Ann + Bea");
    EXPECT_EQ(j["copyright"], "Unknown");
    ASSERT_EQ(j["levels"].size(), 3u);
    const char* names[] = {"First", "Second", "Beta"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(j["levels"][i]["number"], i);
        EXPECT_EQ(j["levels"][i]["name"], names[i]);
    }
}

TEST_F(CliTest, FormatOptionChoosesTheReaderForOneFile) {
    // Without an extension detection never tries the plain-text reader.
    const std::string plain = WriteFile("plainlevels", BetaText);
    const RunResult detected = Run({"info", plain});
    EXPECT_EQ(detected.status, 2);
    EXPECT_EQ(Object(detected)["result"], 2);

    const RunResult chosen = Run({"info", "--format", "5", plain});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    const json j = Object(chosen);
    EXPECT_EQ(j["title"], "Beta");
    ASSERT_EQ(j["levels"].size(), 1u);
    EXPECT_EQ(j["levels"][0]["name"], "Beta");
}

TEST_F(CliTest, Windows1252TextBecomesUtf8) {
    const std::string file = WriteFile("w.txt", Cp1252Text);
    const RunResult r = Run({"info", file});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = Object(r);
    EXPECT_EQ(j["title"], "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(j["author"], "Jos\xC3\xA9");
    ASSERT_EQ(j["levels"].size(), 1u);
    EXPECT_EQ(j["levels"][0]["name"], "Ni\xC3\xB1o");
}

TEST_F(CliTest, FailedLoadPrintsResultAndMessageAndExitsWithIt) {
    const std::string plain = WriteFile("plainlevels", BetaText);
    const std::string missing = PathOf("missing.txt");
    const std::string output = PathOf("never.txt");
    struct Case {
        std::vector<std::string> args;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {{"info", "--format", "5", missing}, 1, "frmMain_sIOError"},
        // The multi-file open skips what it cannot read, so nothing readable is result 2.
        {{"info", missing}, 2, "frmMain_sNotValidError"},
        {{"info", plain}, 2, "frmMain_sNotValidError"},
        {{"play", "--format", "5", missing, "--moves", "r"}, 1, "frmMain_sIOError"},
        {{"convert", missing, "--to", "5", "--output", output}, 2, "frmMain_sNotValidError"},
    };
    for (const Case& c : cases) {
        const RunResult r = Run(c.args);
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        EXPECT_EQ(r.status, c.result);
        const json j = Object(r);
        EXPECT_EQ(j, json({{"result", c.result}, {"message", c.message}}));
    }
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(CliTest, ConvertWritesTextThatReadsBackTheSame) {
    const std::string alpha = WriteFile("a.txt", AlphaText);
    const std::string beta = WriteFile("b.txt", BetaText);
    const std::string output = PathOf("joined.txt");
    const RunResult r = Run({"convert", beta, alpha, "--to", "5", "--output", output});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Object(r), json({{"result", 0}, {"output", output}, {"levels", 3}}));

    const RunResult source = Run({"info", alpha, beta});
    const RunResult copy = Run({"info", "--format", "5", output});
    ASSERT_EQ(copy.status, 0) << copy.err;
    const json original = Object(source);
    const json written = Object(copy);
    EXPECT_EQ(written["title"], "Alpha + Beta");
    EXPECT_EQ(written["author"], original["author"]);
    EXPECT_EQ(written["copyright"], original["copyright"]);
    EXPECT_EQ(written["levels"], original["levels"]);
}

TEST_F(CliTest, ConvertToAnUnwritablePathFails) {
    const std::string alpha = WriteFile("a.txt", AlphaText);
    const std::string output = PathOf("no-such-folder/out.txt");
    const RunResult r = Run({"convert", alpha, "--to", "5", "--output", output});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Object(r), json({{"result", 1}, {"message", "frmMain_sIOError"}}));
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(CliTest, PlayReportsTheLevelAfterTheMoveString) {
    const std::string alpha = WriteFile("a.txt", AlphaText);
    struct Case {
        std::vector<std::string> extra;
        std::int32_t result;
        bool solved;
        int moves, pushes, linepushes, boxchanges, sessions, redo;
        const char* movestring;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {{"--moves", "rRR"},
         MoveDone | MovePush | MoveSolved | MoveRight, true, 3, 2, 1, 1, 1, 0, "rRR*",
         {"#######", "#   @*#", "#######"}},
        // The mark undoes the last push, which stays for redo; the result is that undo's.
        {{"--moves", "rR*R"},
         MoveDone | MovePush | MoveRight, false, 2, 1, 1, 1, 1, 1, "rR*R",
         {"#######", "#  @$.#", "#######"}},
        {{"--moves", "u"}, 0, false, 0, 0, 0, 0, 0, 0, "*", {"#######", "#@ $ .#", "#######"}},
        {{"--level", "1", "--moves", "R"},
         MoveDone | MovePush | MoveSolved | MoveRight, true, 1, 1, 1, 1, 1, 0, "R*",
         {"#####", "# @*#", "#####"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"play", alpha};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        SCOPED_TRACE(c.extra.back());
        const RunResult r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const json j = Object(r);
        EXPECT_EQ(j["result"], c.result);
        EXPECT_EQ(j["solved"], c.solved);
        EXPECT_EQ(j["moves"], c.moves);
        EXPECT_EQ(j["pushes"], c.pushes);
        EXPECT_EQ(j["linepushes"], c.linepushes);
        EXPECT_EQ(j["boxchanges"], c.boxchanges);
        EXPECT_EQ(j["pushingsessions"], c.sessions);
        EXPECT_EQ(j["redo"], c.redo);
        EXPECT_EQ(j["movestring"], c.movestring);
        EXPECT_EQ(j["rows"], json(c.rows));
    }
}

TEST_F(CliTest, BadArgumentsPrintUsageAndExit64) {
    const std::string alpha = WriteFile("a.txt", AlphaText);
    const std::string output = PathOf("out.txt");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", alpha},
        {"info"},
        {"info", alpha, "--bogus"},
        {"info", "--format", "15", alpha},
        {"info", "--format", "-1", alpha},
        {"info", "--format", "txt", alpha},
        {"play", alpha},
        {"play", alpha, "--level", "x", "--moves", "r"},
        {"play", alpha, "--level", "2", "--moves", "r"},  // the set holds levels 0 and 1
        {"convert", alpha, "--output", output},
        {"convert", alpha, "--to", "0", "--output", output},  // a format without a writer
        {"convert", alpha, "--to", "15", "--output", output},
        {"convert", alpha, "--to", "5"},
    };
    ExpectUsageErrors(cases);
    EXPECT_FALSE(fs::exists(output));
}

TEST_F(CliTest, HelpGoesToStandardOutputAndSucceeds) {
    const RunResult top = Run({"--help"});
    EXPECT_EQ(top.status, 0);
    for (const char* sub : {"info", "convert", "play"})
        EXPECT_NE(top.out.find(sub), std::string::npos) << sub;
    const RunResult play = Run({"play", "--help"});
    EXPECT_EQ(play.status, 0);
    EXPECT_NE(play.out.find("--moves"), std::string::npos);
}

}  // namespace
}  // namespace bw
