// A set converted through each format we write, and back to text, keeps what that format
// can hold.
#include "tools/CliRunner.h"

namespace bw {
namespace {

const char* kSource =
    "Title: Round Trip\n"
    "Author: Ann\n"
    "Copyright: (c) Ann\n"
    "\n"
    "First Room\n"
    "\n"
    "#####\n"
    "#@$.#\n"
    "#####\n"
    "Author: Bea\n"
    "A first comment\n"
    "\n"
    "Bent Hall\n"
    "\n"
    "  ####\n"
    "###  #\n"
    "#.$@ #\n"
    "######\n"
    "Author: Cy\n";

class CliConvert : public CliFixture {};

TEST_F(CliConvert, EveryWriterKeepsBoardsNamesAndAuthors) {
    const std::string source = WriteFile("source.txt", kSource);
    const nlohmann::json original = Object(Run({"info", source}));
    ASSERT_EQ(original["result"], 0);
    ASSERT_EQ(original["levels"].size(), 2u);

    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> steps;  // code, extension
        bool keepsComments;
    };
    const Case cases[] = {
        {"level pack", {{"4", ".lp0"}}, true},
        {"collection XML", {{"13", ".slc"}}, false},
        {".plv text layout", {{"11", ".plv"}}, true},
        {"through all three", {{"4", ".lp0"}, {"13", ".slc"}, {"11", ".plv"}}, false},
    };
    for (const Case& c : cases) {
        std::string from = source;
        int n = 0;
        for (const auto& [code, extension] : c.steps) {
            const std::string to = PathOf(std::string("step") + std::to_string(n++) + extension);
            const RunResult r = Run({"convert", from, "--to", code, "--output", to});
            ASSERT_EQ(r.status, 0) << c.what << ": " << r.out << r.err;
            from = to;
        }
        const std::string back = PathOf("back.txt");
        ASSERT_EQ(Run({"convert", from, "--to", "5", "--output", back}).status, 0) << c.what;
        const nlohmann::json copy = Object(Run({"info", back}));
        ASSERT_EQ(copy["levels"].size(), 2u) << c.what;
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& want = original["levels"][i];
            const auto& got = copy["levels"][i];
            EXPECT_EQ(got["rows"], want["rows"]) << c.what << " level " << i;
            EXPECT_EQ(got["crc"], want["crc"]) << c.what << " level " << i;
            EXPECT_EQ(got["name"], want["name"]) << c.what << " level " << i;
            EXPECT_EQ(got["author"], want["author"]) << c.what << " level " << i;
            if (c.keepsComments)
                EXPECT_EQ(got["comment"], want["comment"]) << c.what << " level " << i;
            else
                EXPECT_EQ(got["comment"], "") << c.what << " level " << i;
        }
    }
}

}  // namespace
}  // namespace bw
