// boxwright-cli edit: operation texts on a small level, checked square by square against
// grids worked out by hand, with the editor's state and the stored level's checksum.
#include "tools/CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bw {
namespace {

using nlohmann::json;
using Grid = std::vector<std::string>;

// Rows from the top: # Wall, @ Mover, + Mover on Store, $ Object, * Object on Store,
// . Store, blank Ground, _ None.
int Code(char c) {
    switch (c) {
    case '#': return 64;
    case '@': return 16;
    case '+': return 32;
    case '$': return 4;
    case '*': return 8;
    case '.': return 2;
    case ' ': return 1;
    default: return 0;
    }
}

json Squares(const Grid& grid) {
    json rows = json::array();
    for (const std::string& row : grid) {
        json codes = json::array();
        for (char c : row) codes.push_back(Code(c));
        rows.push_back(std::move(codes));
    }
    return rows;
}

// CRC-32 (zlib) of the codes column by column, computed here rather than by the program.
std::string Checksum(const Grid& grid) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t x = 0; x < grid.front().size(); ++x)
        for (const std::string& row : grid) {
            crc ^= std::uint8_t(Code(row[x]));
            for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", unsigned(~crc));
    return buffer;
}

const Grid kRoom = {
    "######",
    "#@$ .#",
    "#    #",
    "#    #",
    "######",
};

constexpr const char* kSetText =
    "Title: Workshop\n"
    "\n"
    "Room\n"
    "######\n"
    "#@$ .#\n"
    "#    #\n"
    "#    #\n"
    "######\n"
    "\n"
    "Hall\n"
    "#####\n"
    "#@$.#\n"
    "#####\n";

class CliEdit : public CliFixture {
protected:
    std::string SetFile() { return WriteFile("set.txt", kSetText); }
};

TEST_F(CliEdit, OperationsChangeTheGridAndTheEditorState) {
    struct Case {
        const char* ops;
        Grid grid;
        int item, tool;
        bool canUndo, canRedo, modified;
        Grid stored;  // the level in the set; empty for the unchanged room
    };
    const Case cases[] = {
        {"", kRoom, 0, 1, false, false, false, {}},
        // The Pencil draws on the press square only.
        {"item 64; click 3,2 0,0",
         {"######", "#@$ .#", "#  # #", "#    #", "######"}, 64, 1, true, false, true, {}},
        {"  item 64 ;click   3,2  3,2;;  ",
         {"######", "#@$ .#", "#  # #", "#    #", "######"}, 64, 1, true, false, true, {}},
        // The Dropper takes the press square's code and changes nothing.
        {"tool 2; click 2,1 5,4", kRoom, 4, 2, false, false, false, {}},
        {"tool 2; click 4,1 4,1; tool 1; click 1,3 1,3",
         {"######", "#@$ .#", "#    #", "#.   #", "######"}, 2, 1, true, false, true, {}},
        // Fill spreads through the Ground, around the corner into the top row.
        {"item 2; tool 3; click 2,3 2,3",
         {"######", "#@$..#", "#....#", "#....#", "######"}, 2, 3, true, false, true, {}},
        // Filling with the square's own code changes nothing but is recorded.
        {"item 1; tool 3; click 2,3 2,3", kRoom, 1, 3, true, false, false, {}},
        // Line from (1, 3) to (4, 1): x-major, the diagonal step half way.
        {"item 64; tool 4; click 1,3 4,1",
         {"######", "#@$ ##", "# ## #", "##   #", "######"}, 64, 4, true, false, true, {}},
        {"item 2; tool 4; click 1,1 3,3",
         {"######", "#.$ .#", "# .  #", "#  . #", "######"}, 2, 4, true, false, true, {}},
        // Rectangle with corners given in reverse, its middle left alone.
        {"item 64; tool 5; click 4,3 1,1",
         {"######", "######", "##  ##", "######", "######"}, 64, 5, true, false, true, {}},
        {"item 64; tool 5; click 2,2 2,2",
         {"######", "#@$ .#", "# #  #", "#    #", "######"}, 64, 5, true, false, true, {}},
        {"item 2; tool 6; click 3,3 2,2",
         {"######", "#@$ .#", "# .. #", "# .. #", "######"}, 2, 6, true, false, true, {}},
        {"item 0; tool 6; click 4,3 4,3",
         {"######", "#@$ .#", "#    #", "#   _#", "######"}, 0, 6, true, false, true, {}},
        // Keys: a step, a pull of the object behind, a step back from an object in front,
        // and a step into a wall that still records an undo state.
        {"key d", {"######", "# $ .#", "#@   #", "#    #", "######"}, 0, 1, true, false, true, {}},
        {"key d; key r; key d",
         {"######", "#   .#", "# $  #", "# @  #", "######"}, 0, 1, true, false, true, {}},
        {"key d; key r; key u",
         {"######", "# $ .#", "#    #", "# @  #", "######"}, 0, 1, true, false, true, {}},
        {"key l", kRoom, 0, 1, true, false, false, {}},
        // Undo and redo; a new stroke after undo empties the redo stack.
        {"item 64; click 3,2 3,2; click 4,2 4,2; undo",
         {"######", "#@$ .#", "#  # #", "#    #", "######"}, 64, 1, true, true, true, {}},
        {"item 64; click 3,2 3,2; click 4,2 4,2; undo; undo", kRoom, 64, 1, false, true, false, {}},
        {"item 64; click 3,2 3,2; click 4,2 4,2; undo; undo; redo",
         {"######", "#@$ .#", "#  # #", "#    #", "######"}, 64, 1, true, true, true, {}},
        {"item 64; click 3,2 3,2; undo; click 4,2 4,2",
         {"######", "#@$ .#", "#   ##", "#    #", "######"}, 64, 1, true, false, true, {}},
        {"undo; redo", kRoom, 0, 1, false, false, false, {}},
        {"key d; undo", kRoom, 0, 1, false, true, false, {}},
        // Whole-level changes.
        {"resize 3 6", {"###", "#@$", "#  ", "#  ", "###", "___"}, 0, 1, true, false, true, {}},
        {"resize 3 6; undo", kRoom, 0, 1, false, true, false, {}},
        {"rotate",
         {"#####", "#  @#", "#  $#", "#   #", "#  .#", "#####"}, 0, 1, true, false, true, {}},
        {"rotate; rotate; rotate; rotate", kRoom, 0, 1, true, false, false, {}},
        {"rotate; undo", kRoom, 0, 1, false, true, false, {}},
        {"flip", {"######", "#    #", "#    #", "#@$ .#", "######"}, 0, 1, true, false, true, {}},
        {"flip; flip", kRoom, 0, 1, true, false, false, {}},
        {"scroll u", {"#@$ .#", "#    #", "#    #", "######", "______"}, 0, 1, true, false, true,
         {}},
        {"scroll u; scroll d",
         {"______", "#@$ .#", "#    #", "#    #", "######"}, 0, 1, true, false, true, {}},
        {"scroll l", {"#####_", "@$ .#_", "    #_", "    #_", "#####_"}, 0, 1, true, false, true,
         {}},
        {"scroll r", {"_#####", "_#@$ .", "_#    ", "_#    ", "_#####"}, 0, 1, true, false, true,
         {}},
        // Clicks reach squares of the grid as it is after a resize.
        {"resize 7 5; item 2; click 6,4 6,4",
         {"######_", "#@$ .#_", "#    #_", "#    #_", "######."}, 2, 1, true, false, true, {}},
        // Apply stores the grid and continues on it with empty stacks, item and tool kept.
        {"item 64; tool 5; click 2,2 2,2; apply",
         {"######", "#@$ .#", "# #  #", "#    #", "######"}, 64, 5, false, false, false,
         {"######", "#@$ .#", "# #  #", "#    #", "######"}},
        {"item 64; click 3,2 3,2; apply; undo",
         {"######", "#@$ .#", "#  # #", "#    #", "######"}, 64, 1, false, false, false,
         {"######", "#@$ .#", "#  # #", "#    #", "######"}},
        {"item 64; click 3,2 3,2; apply; click 4,2 4,2",
         {"######", "#@$ .#", "#  ###", "#    #", "######"}, 64, 1, true, false, true,
         {"######", "#@$ .#", "#  # #", "#    #", "######"}},
        {"resize 3 3; apply; rotate",
         {"###", " @#", " $#"}, 0, 1, true, false, true, {"###", "#@$", "#  "}},
        {"apply", kRoom, 0, 1, false, false, false, {}},
    };
    const std::string file = SetFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops);
        const RunResult r = Run({"edit", file, "--ops", c.ops});
        ASSERT_EQ(r.status, 0) << r.err;
        const json j = Object(r);
        EXPECT_EQ(j["width"], c.grid.front().size());
        EXPECT_EQ(j["height"], c.grid.size());
        EXPECT_EQ(j["squares"], Squares(c.grid));
        EXPECT_EQ(j["canundo"], c.canUndo);
        EXPECT_EQ(j["canredo"], c.canRedo);
        EXPECT_EQ(j["modified"], c.modified);
        EXPECT_EQ(j["item"], c.item);
        EXPECT_EQ(j["tool"], c.tool);
        EXPECT_EQ(j["crc"], Checksum(c.stored.empty() ? kRoom : c.stored));
        EXPECT_FALSE(j.contains("output"));
    }
}

TEST_F(CliEdit, TheChecksumIsTheStoredLevelsAsInfoReportsIt) {
    const std::string file = SetFile();
    const json info = Object(Run({"info", file}));
    const json edited = Object(Run({"edit", file, "--level", "1", "--ops", "rotate"}));
    EXPECT_EQ(edited["crc"], info["levels"][1]["crc"]);
    EXPECT_EQ(edited["width"], 3);
    EXPECT_EQ(edited["height"], 5);
}

TEST_F(CliEdit, BadOperationsAndOptionsAreUsageErrors) {
    const std::string file = SetFile();
    const std::string output = PathOf("never.txt");
    std::vector<std::vector<std::string>> cases;
    for (const char* ops :
         {"jump", "Undo", "undo 1", "apply now", "item", "item 3", "item 128", "item -1",
          "item x", "tool 0", "tool 7", "tool 1.5", "click", "click 1,1", "click 1,1 2",
          "click 1;1 2,2", "click -1,0 1,1", "click 1,1 256,0", "click 6,1 1,1", "click 1,5 1,1",
          "click 1,1 1,5", "resize 3 3; click 3,0 0,0", "rotate; click 5,0 5,0", "resize 0 5",
          "resize 5 256", "resize 5", "resize a b", "key", "key x", "key up", "scroll",
          "scroll down", "rotate 2", "item 64; click 1,1 1,1 click 2,2 2,2"})
        cases.push_back({"edit", file, "--ops", ops, "--to", "5", "--output", output});
    cases.push_back({"edit", file, "--level", "2", "--ops", "rotate"});
    cases.push_back({"edit", file});
    cases.push_back({"edit", "--ops", "rotate"});
    cases.push_back({"edit", file, "--ops", "rotate", "--to", "5"});
    cases.push_back({"edit", file, "--ops", "rotate", "--output", output});
    cases.push_back({"edit", file, "--ops", "rotate", "--to", "99", "--output", output});
    ExpectUsageErrors(cases);
    EXPECT_FALSE(std::filesystem::exists(output)) << "a refused edit saved the set";
}

TEST_F(CliEdit, SavingWritesTheAppliedLevelAndKeepsTheOthers) {
    const std::string file = SetFile();
    const json before = Object(Run({"info", file}));
    ASSERT_EQ(before["levels"].size(), 2u);

    const std::string saved = PathOf("saved.txt");
    const RunResult r = Run({"edit", file, "--level", "1", "--ops",
                             "resize 6 3; item 64; tool 4; click 5,0 5,2; item 2; tool 1; "
                             "click 4,1 4,1; apply",
                             "--to", "5", "--output", saved});
    ASSERT_EQ(r.status, 0) << r.err;
    const json edited = Object(r);
    EXPECT_EQ(edited["output"], saved);
    EXPECT_EQ(edited["levels"], 2);
    EXPECT_EQ(edited["modified"], false);

    const json after = Object(Run({"info", saved}));
    ASSERT_EQ(after["levels"].size(), 2u);
    EXPECT_EQ(after["levels"][0]["rows"], before["levels"][0]["rows"]);
    EXPECT_EQ(after["levels"][0]["crc"], before["levels"][0]["crc"]);
    const json& hall = after["levels"][1];
    EXPECT_EQ(hall["name"], "Hall");
    EXPECT_EQ(hall["rows"], json({"######", "#@$..#", "######"}));
    EXPECT_EQ(hall["crc"], edited["crc"]);
    EXPECT_NE(hall["crc"], before["levels"][1]["crc"]);

    // Changes that were not applied are not saved.
    const std::string unapplied = PathOf("unapplied.txt");
    ASSERT_EQ(Run({"edit", file, "--level", "1", "--ops", "flip; resize 9 9", "--to", "5",
                   "--output", unapplied})
                  .status,
              0);
    const json kept = Object(Run({"info", unapplied}));
    ASSERT_EQ(kept["levels"].size(), 2u);
    EXPECT_EQ(kept["levels"][1]["rows"], before["levels"][1]["rows"]);
    EXPECT_EQ(kept["levels"][1]["crc"], before["levels"][1]["crc"]);
}

}  // namespace
}  // namespace bw
