// boxwright-cli walk, drag, targets and optimize, run as a separate program.

#include "engine/PlayingLevel.h"  // step-result bits only
#include "tools/CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace bw {
namespace {

using nlohmann::json;

// A room with one object and its store; the second level is where the two optimize modes
// part ways.
constexpr const char* RoomText =
    "Room\n"
    "#######\n"
    "#@    #\n"
    "#  $  #\n"
    "#    .#\n"
    "#######\n"
    "\n"
    "Choice\n"
    "######\n"
    "##  ##\n"
    "#  $@#\n"
    "#   .#\n"
    "######\n";

class CliPathTest : public CliFixture {
protected:
    std::string Room() { return WriteFile("room.txt", RoomText); }
};

// The fields of play that these subcommands must also print.
void ExpectPlayFields(const json& j, std::int32_t result, bool solved, int moves, int pushes,
                      int redo, const std::string& movestring,
                      const std::vector<std::string>& rows) {
    EXPECT_EQ(j["result"], result);
    EXPECT_EQ(j["solved"], solved);
    EXPECT_EQ(j["moves"], moves);
    EXPECT_EQ(j["pushes"], pushes);
    EXPECT_EQ(j["redo"], redo);
    EXPECT_EQ(j["movestring"], movestring);
    EXPECT_EQ(j["rows"], json(rows));
    for (const char* key : {"linepushes", "boxchanges", "pushingsessions"})
        EXPECT_TRUE(j.contains(key)) << key;
}

TEST_F(CliPathTest, WalkPlaysTheShortestWalk) {
    const RunResult r = Run({"walk", Room(), "--to", "5,3"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = Object(r);
    // Walking back from the target the square above is preferred: along the top row.
    ExpectPlayFields(j, MoveDone | MoveGroupLast | MoveDown, false, 6, 0, 0, "rrrrdd*",
                     {"#######", "#     #", "#  $  #", "#    +#", "#######"});
    EXPECT_EQ(j["planned"], true);
}

TEST_F(CliPathTest, WalkThatCannotBePlannedKeepsTheRedoList) {
    // The move string leaves one step to redo; a walk into a wall plans nothing, so that
    // step is neither replaced nor played.
    const RunResult r = Run({"walk", Room(), "--moves", "d*r", "--to", "6,0"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = Object(r);
    ExpectPlayFields(j, MoveDone | MoveRight, false, 1, 0, 1, "d*r",
                     {"#######", "#     #", "#@ $  #", "#    .#", "#######"});
    EXPECT_EQ(j["planned"], false);

    // A planned walk replaces it.
    const RunResult planned = Run({"walk", Room(), "--moves", "d*r", "--to", "1,3"});
    ASSERT_EQ(planned.status, 0) << planned.err;
    const json p = Object(planned);
    EXPECT_EQ(p["planned"], true);
    EXPECT_EQ(p["movestring"], "dd*");
    EXPECT_EQ(p["redo"], 0);
}

TEST_F(CliPathTest, DragFollowsTheOptimizeMode) {
    const std::string room = Room();
    struct Case {
        std::vector<std::string> mode;
        std::string movestring;
        int moves, pushes;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {{"--optimize", "moves"}, "LulDldRR*", 8, 4,
         {"######", "##  ##", "#    #", "#  @*#", "######"}},
        {{"--optimize", "pushes"}, "dlluurDldR*", 10, 2,
         {"######", "##  ##", "#    #", "#  @*#", "######"}},
        {{}, "dlluurDldR*", 10, 2, {"######", "##  ##", "#    #", "#  @*#", "######"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movestring);
        std::vector<std::string> args{"drag", room, "--level", "1", "--from", "3,2", "--to", "4,3"};
        args.insert(args.end(), c.mode.begin(), c.mode.end());
        const RunResult r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const json j = Object(r);
        ExpectPlayFields(j, MoveDone | MovePush | MoveSolved | MoveGroupLast | MoveRight, true,
                         c.moves, c.pushes, 0, c.movestring, c.rows);
        EXPECT_EQ(j["planned"], true);
    }
}

TEST_F(CliPathTest, DragThatCannotBePlannedChangesNothing) {
    const std::string room = Room();
    const std::vector<std::vector<std::string>> cases = {
        {"drag", room, "--from", "3,2", "--to", "0,0"},  // into a wall
        {"drag", room, "--from", "2,2", "--to", "4,2"},  // no object there
        {"drag", room, "--from", "3,2", "--to", "200,200"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[3] + " -> " + args[5]);
        const RunResult r = Run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const json j = Object(r);
        ExpectPlayFields(j, 0, false, 0, 0, 0, "*",
                         {"#######", "#@    #", "#  $  #", "#    .#", "#######"});
        EXPECT_EQ(j["planned"], false);
    }
}

TEST_F(CliPathTest, TargetsListsSquaresColumnByColumn) {
    // The wall beside the object keeps it out of most of the middle row.
    const std::string file = WriteFile("pillar.txt",
                                   "#######\n"
                                   "#     #\n"
                                   "#  $# #\n"
                                   "#  @  #\n"
                                   "#######\n");
    const json expected = {{1, 1}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2},
                           {3, 3}, {4, 1}, {4, 3}, {5, 1}, {5, 3}};
    for (const char* mode : {"moves", "pushes"}) {
        SCOPED_TRACE(mode);
        const RunResult r = Run({"targets", file, "--object", "3,2", "--optimize", mode});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Object(r), json({{"targets", expected}}));
    }
    // After a push the object stands elsewhere, and a square without one has no targets.
    const RunResult moved = Run({"targets", file, "--moves", "U", "--object", "3,1"});
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_EQ(Object(moved), json({{"targets", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}}}));
    const RunResult empty = Run({"targets", file, "--object", "1,1"});
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(Object(empty), json({{"targets", json::array()}}));
}

TEST_F(CliPathTest, OptimizeReplansTheLine) {
    const RunResult r = Run({"optimize", Room(), "--moves", "rlrlrdRRurD"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = Object(r);
    // The result is that of the line as played; the line is then replaced.
    ExpectPlayFields(j, MoveDone | MovePush | MoveSolved | MoveDown, true, 9, 3, 0,
                     "rrDldRRur*", {"#######", "#     #", "#    @#", "#    *#", "#######"});
    EXPECT_EQ(j["optimized"], true);

    const RunResult walk = Run({"optimize", Room(), "--moves", "rrllddrr*ll", "--optimize", "moves"});
    ASSERT_EQ(walk.status, 0) << walk.err;
    const json w = Object(walk);
    EXPECT_EQ(w["optimized"], true);
    EXPECT_EQ(w["movestring"], "dd*") << "one shortest walk to where the line ends";
}

TEST_F(CliPathTest, FormatOptionAndLoadFailuresWorkAsForPlay) {
    const std::string plain = WriteFile("plainlevels", RoomText);
    const RunResult chosen = Run({"walk", "--format", "5", plain, "--to", "2,1"});
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(Object(chosen)["movestring"], "r*");

    const RunResult detected = Run({"targets", plain, "--object", "3,2"});
    EXPECT_EQ(detected.status, 2);
    EXPECT_EQ(Object(detected), json({{"result", 2}, {"message", "frmMain_sNotValidError"}}));
}

TEST_F(CliPathTest, BadArgumentsPrintUsageAndExit64) {
    const std::string room = Room();
    const std::vector<std::vector<std::string>> cases = {
        {"walk", room},
        {"walk", room, "--to", "3"},
        {"walk", room, "--to", "256,1"},
        {"walk", room, "--to", "-1,1"},
        {"walk", room, "--to", "a,b"},
        {"walk", room, "--to", "1,2,3"},
        {"walk", room, "--level", "2", "--to", "1,1"},
        {"drag", room, "--from", "3,2"},
        {"drag", room, "--to", "3,2"},
        {"drag", room, "--from", "3,2", "--to", "4,2", "--optimize", "fast"},
        {"targets", room},
        {"targets", room, "--object", "3,2", "--optimize", "0"},
        {"optimize", room},
        {"optimize", room, "--moves", "r", "--optimize", "both"},
    };
    ExpectUsageErrors(cases);
}

}  // namespace
}  // namespace bw
