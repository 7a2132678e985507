// A file of more levels than a set takes: info and convert say that the set was cut, and
// only then.
#include "tools/CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace bw {
namespace {

constexpr std::size_t kFull = 65535;

std::string Rooms(std::size_t n) {
    std::string text = "Title: Many\n\n";
    for (std::size_t i = 1; i <= n; ++i)
        text += "Room " + std::to_string(i) + "\n#####\n#@$.#\n#####\n\n";
    return text;
}

class CliTruncated : public CliFixture {};

TEST_F(CliTruncated, InfoAndConvertReportTheCut) {
    const std::string many = WriteFile("seventy.txt", Rooms(70000));
    const nlohmann::json info = Object(Run({"info", many}));
    EXPECT_EQ(info["result"], 0);
    EXPECT_EQ(info["truncated"], true);
    ASSERT_EQ(info["levels"].size(), kFull);
    EXPECT_EQ(info["levels"][kFull - 1]["name"], "Room 65535");

    const std::string out = PathOf("written.txt");
    const RunResult converted = Run({"convert", many, "--to", "5", "--output", out});
    EXPECT_EQ(converted.status, 0) << converted.err;
    const nlohmann::json convert = Object(converted);
    EXPECT_EQ(convert["truncated"], true);
    EXPECT_EQ(convert["levels"], kFull);

    // What was written holds exactly a full set, which is not cut.
    const nlohmann::json back = Object(Run({"info", out}));
    EXPECT_EQ(back["levels"].size(), kFull);
    EXPECT_FALSE(back.contains("truncated"));
}

TEST_F(CliTruncated, ASetThatFitsHasNoMark) {
    const std::string few = WriteFile("few.txt", Rooms(2));
    const std::string full = WriteFile("full.txt", Rooms(kFull));
    for (const std::string& file : {few, full}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(Object(Run({"info", file})).contains("truncated"));
        EXPECT_FALSE(
            Object(Run({"convert", file, "--to", "4", "--output", PathOf("out.lp0")}))
                .contains("truncated"));
    }
    // The keys and their order stay as they were.
    const nlohmann::ordered_json info = nlohmann::ordered_json::parse(Run({"info", few}).out);
    std::string keys;
    for (const auto& [key, value] : info.items()) keys += key + " ";
    EXPECT_EQ(keys, "result title author copyright description levels ");
}

TEST_F(CliTruncated, SeveralFilesStopWhenTheSetIsFull) {
    const std::string a = WriteFile("a.txt", Rooms(kFull - 1));
    const std::string b = WriteFile("b.txt", Rooms(2));
    const nlohmann::json info = Object(Run({"info", b, a}));
    EXPECT_EQ(info["truncated"], true);
    EXPECT_EQ(info["levels"].size(), kFull);
    EXPECT_EQ(info["title"], "Many + Many");
}

}  // namespace
}  // namespace bw
