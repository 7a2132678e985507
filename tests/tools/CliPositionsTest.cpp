// boxwright-cli positions and import, run as a program.
#include "tools/CliRunner.h"

#include <gtest/gtest.h>

#include <string>

namespace bw {
namespace {

using Json = nlohmann::json;

class CliPositionsTest : public CliFixture {};

TEST_F(CliPositionsTest, PositionsListsTheReadableRecordsInFileOrder) {
    const std::string file = WriteFile(
        "Anna.sav",
        "0a1b2c3d100000005Alpha0000000500000002rRuUd\r\n"
        "this line is damaged\r\n"
        "ffffffff000000003\xe9te" "0000000000000000\r\n");  // Windows-1252 name, no moves
    const RunResult r = Run({"positions", file});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json j = Object(r);
    ASSERT_EQ(j["records"].size(), 2u) << r.out;
    EXPECT_EQ(j["records"][0],
              Json::parse(R"({"crc": "0a1b2c3d", "solved": true, "name": "Alpha",
                              "moves": "rRuUd", "pushes": 2})"));
    EXPECT_EQ(j["records"][1]["crc"], "ffffffff");
    EXPECT_EQ(j["records"][1]["solved"], false);
    EXPECT_EQ(j["records"][1]["name"], "\xc3\xa9te") << "bytes become UTF-8";
    EXPECT_EQ(j["records"][1]["moves"], "");

    const RunResult missing = Run({"positions", PathOf("none.sav")});
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(Object(missing)["records"], Json::array());
}

TEST_F(CliPositionsTest, ImportReportsEachFileAndWhatWasAdded) {
    const std::string set = WriteFile("set.txt", "#####\n#@$.#\n#####\n");
    const std::string xht = WriteFile("solution.xht", "XHT\r\nR\r\n");
    const std::string sav = WriteFile("Bob.sav", "0000000110000000000000000000000000\r\n");
    const std::string skipped = WriteFile("General.SAV", "00000001\r\n");
    const std::string general = PathOf("General.sav");
    const RunResult r = Run({"import", "--general", general, set, "--", xht, sav, skipped,
                             PathOf("none.mov")});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json j = Object(r);
    EXPECT_EQ(j["result"], 0);
    EXPECT_EQ(j["imported"], 2);
    ASSERT_EQ(j["files"].size(), 4u);
    const char* kinds[] = {"text", "positions", "skipped", "movies"};
    const int results[] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(j["files"][i]["kind"], kinds[i]) << i;
        EXPECT_EQ(j["files"][i]["result"], results[i]) << i;
    }
    const Json listed = Object(Run({"positions", general}));
    ASSERT_EQ(listed["records"].size(), 2u);
    EXPECT_EQ(listed["records"][0]["name"], "Import from XHT");
    EXPECT_EQ(listed["records"][0]["moves"], "R");

    // A general file that cannot be written is a failure, not a quiet nothing.
    const RunResult failed = Run({"import", "--general", PathOf("no/General.sav"), set, "--", sav});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(Object(failed)["files"][0]["result"], 4);
}

TEST_F(CliPositionsTest, ImportNeedsLevelFilesAndTheSeparator) {
    const std::string set = WriteFile("set.txt", "#####\n#@$.#\n#####\n");
    EXPECT_EQ(Run({"import", "--general", PathOf("g.sav"), set, PathOf("x.xht")}).status, 64);
    EXPECT_EQ(Run({"import", "--general", PathOf("g.sav"), "--", PathOf("x.xht")}).status, 64);
    EXPECT_EQ(Run({"import", set, "--", PathOf("x.xht")}).status, 64) << "no --general";
    // A level set that cannot be read is reported as the other subcommands do.
    const RunResult r = Run({"import", "--general", PathOf("g.sav"), PathOf("none.txt"), "--",
                             PathOf("x.xht")});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(Object(r)["result"], r.status);
}

}  // namespace
}  // namespace bw
