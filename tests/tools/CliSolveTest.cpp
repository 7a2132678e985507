// boxwright-cli solve, run as a program, with the solver tests' plug-ins.
#include "tools/CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bw {
namespace {

using Json = nlohmann::json;

std::string Plugin(const std::string& name) {
    return std::string(BW_TEST_PLUGIN_DIR) + "/" + name + ".so";
}

constexpr const char* LineLevel =
    "#######\n"
    "#@ $ .#\n"
    "#######\n";

class CliSolveTest : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        Clear();
    }
    void TearDown() override {
        Clear();
        CliFixture::TearDown();
    }
    static void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

    // The printed object of a run that must succeed.
    Json Solve(std::vector<std::string> args) {
        args.insert(args.begin(), "solve");
        const RunResult r = Run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return Object(r);
    }

private:
    static void Clear() {
        for (const char* name : {"BW_TEST_SOLVER_NAME", "BW_TEST_SOLVER_RESULT",
                                 "BW_TEST_SOLVER_SOLUTION", "BW_TEST_SOLVER_STATUSES",
                                 "BW_TEST_SOLVER_WAIT", "BW_TEST_SOLVER_ECHO"})
            ::unsetenv(name);
    }
};

TEST_F(CliSolveTest, ReplaysTheSolutionAsTheGameLoadsIt) {
    const std::string set = WriteFile("line.txt", LineLevel);
    const struct {
        const char* solution;
        bool solved;
        int moves, pushes;
    } cases[] = {
        {"rRR", true, 3, 2},
        {"r R\r\nR", true, 3, 2},  // blanks and line breaks are ignored
        {"r2R", true, 3, 2},       // a digit repeats the next letter
        {"RRR", true, 3, 2},       // letter case does not matter on replay
        {"rR", false, 2, 1},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solution);
        Set("BW_TEST_SOLVER_SOLUTION", c.solution);
        const Json j = Solve({"--plugin", Plugin("SolveOnly"), set});
        EXPECT_EQ(j["result"], 0);
        EXPECT_EQ(j["solver"], "Solve only");
        EXPECT_EQ(j["solution"], c.solution) << "as the plug-in returned it";
        EXPECT_EQ(j["solved"], c.solved);
        EXPECT_EQ(j["moves"], c.moves);
        EXPECT_EQ(j["pushes"], c.pushes);
        EXPECT_EQ(j["cancelled"], false);
        EXPECT_GE(j["seconds"].get<double>(), 0.0);
        EXPECT_FALSE(j.contains("message")) << j.dump();
    }
}

TEST_F(CliSolveTest, TheChosenLevelAndThePlugInsAnswer) {
    const std::string set = WriteFile("two.txt", std::string(LineLevel) + "\n#####\n#@$.#\n#####\n");
    Set("BW_TEST_SOLVER_ECHO", "1");
    Set("BW_TEST_SOLVER_STATUSES", "3");
    const Json echo = Solve({"--plugin", Plugin("SolveEx"), set, "--level", "1"});
    EXPECT_EQ(echo["result"], 0);
    EXPECT_EQ(echo["solution"], "5x3 10000 z 292:######@$.######");
    EXPECT_EQ(echo["statuses"], 3);
    EXPECT_EQ(echo["solver"], "SolveEx test solver");

    ::unsetenv("BW_TEST_SOLVER_ECHO");
    Set("BW_TEST_SOLVER_SOLUTION", "R");
    Set("BW_TEST_SOLVER_RESULT", "3");
    const Json impossible = Solve({"--plugin", Plugin("SolveOnly"), set, "--level", "1"});
    EXPECT_EQ(impossible["result"], 3);
    EXPECT_EQ(impossible["solution"], "") << "letters count only with result 0";
    EXPECT_EQ(impossible["solved"], false);
}

TEST_F(CliSolveTest, LimitsRefuseAWideLevelBeforeTheSolveStarts) {
    // The plug-in would answer 0 with a solution if it ran.
    Set("BW_TEST_SOLVER_SOLUTION", "R");
    const std::string wall33(33, '#');
    const std::string wide = WriteFile("wide.txt", wall33 + "\n#@$." + std::string(28, ' ') + "#\n" + wall33 + "\n");
    const Json refused = Solve({"--plugin", Plugin("Limits"), wide});
    EXPECT_EQ(refused["result"], 1);
    EXPECT_EQ(refused["solution"], "");
    EXPECT_EQ(refused["solver"], "Limited solver");

    const std::string wall32(32, '#');
    const std::string fits = WriteFile("fits.txt", wall32 + "\n#@$." + std::string(27, ' ') + "#\n" + wall32 + "\n");
    const Json solved = Solve({"--plugin", Plugin("Limits"), fits});
    EXPECT_EQ(solved["result"], 0);
    EXPECT_EQ(solved["solved"], true);
}

TEST_F(CliSolveTest, TimeoutCancelsLikeTheCancelButton) {
    const std::string set = WriteFile("line.txt", LineLevel);
    Set("BW_TEST_SOLVER_WAIT", "1");
    const struct {
        const char* plugin;
        const char* grace;
        double atLeast;  // seconds
    } cases[] = {
        // The program's own clock starts a little after the timer's, so the bounds
        // leave a margin.
        {"SolveEx", "60", 0.25},           // stops when told
        {"Loops", "60", 0.25},             // no Terminate: ended at once
        {"IgnoresTerminate", "0.3", 0.55}, // ended after the grace time
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        const Json j = Solve({"--plugin", Plugin(c.plugin), set, "--timeout", "0.3", "--grace", c.grace});
        EXPECT_EQ(j["result"], 4);
        EXPECT_EQ(j["cancelled"], true);
        EXPECT_EQ(j["solution"], "");
        EXPECT_GE(j["seconds"].get<double>(), c.atLeast);
        EXPECT_LT(j["seconds"].get<double>(), 30.0) << "never the long grace time";
    }
}

TEST_F(CliSolveTest, PlugInsThatCannotSolveGiveSevenWithAMessage) {
    const std::string set = WriteFile("line.txt", LineLevel);
    const std::string notLibrary = WriteFile("text.so", "not a library\n");
    const struct {
        std::string plugin;
        const char* message;
    } cases[] = {
        {Plugin("NotThere"), "cannot load the plug-in"},
        {notLibrary, "cannot load the plug-in"},
        {Plugin("NoSolve"), "neither Solve nor SolveEx"},
        {Plugin("Crashes"), "without a result"},
        {Plugin("Overlong"), "10000-byte buffer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        const Json j = Solve({"--plugin", c.plugin, set});
        EXPECT_EQ(j["result"], 7);
        EXPECT_EQ(j["solved"], false);
        ASSERT_TRUE(j.contains("message")) << j.dump();
        EXPECT_NE(j["message"].get<std::string>().find(c.message), std::string::npos) << j.dump();
    }
}

TEST_F(CliSolveTest, UsageAndLoadErrors) {
    const std::string set = WriteFile("line.txt", LineLevel);
    ExpectUsageErrors({
        {"solve"},
        {"solve", "--plugin", Plugin("SolveOnly"), set, "--level", "1"},
        {"solve", "--plugin", Plugin("SolveOnly"), set, "--timeout", "-1"},
        {"solve", "--plugin", Plugin("SolveOnly"), set, "--timeout", "0"},
        {"solve", "--plugin", Plugin("SolveOnly"), set, "--format", "15"},
    });
    // As the other subcommands: the reader's result, also as the exit status.
    const RunResult missing =
        Run({"solve", "--plugin", Plugin("SolveOnly"), "--format", "5", PathOf("none.txt")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(Object(missing)["result"], 1);
    EXPECT_EQ(Object(missing)["message"], "frmMain_sIOError");
}

// The default plug-in is the first of the solvers folder beside the program, so the
// program and its helper are copied into a folder of the test's own.
TEST_F(CliSolveTest, WithoutAPlugInTheFirstOfTheSolversFolderSolves) {
    namespace fs = std::filesystem;
    const fs::path bin = Folder() / "bin";
    fs::create_directories(bin);
    fs::copy_file(BW_CLI_PATH, bin / "boxwright-cli");
    fs::copy_file(BW_SOLVER_HOST_PATH, bin / "boxwright-solver-host");
    const std::string set = WriteFile("line.txt", LineLevel);

    auto run = [&bin, &set, this] {
        const std::string program = (bin / "boxwright-cli").string();
        const std::string out = PathOf("out.json");
        std::vector<std::string> strings{program, "solve", set};
        std::vector<char*> argv;
        for (std::string& s : strings) argv.push_back(s.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = -1;
        if (spawned == 0) ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return Json::parse(ReadFile(out), nullptr, false);
    };

    const Json none = run();
    EXPECT_EQ(none["result"], 7);
    EXPECT_NE(none["message"].get<std::string>().find("no solver plug-in"), std::string::npos) << none.dump();

    fs::create_directories(bin / "solvers" / "A.so");  // a folder, never a plug-in
    fs::copy_file(Plugin("NoSolve"), bin / "solvers" / "a.so");
    fs::copy_file(Plugin("SolveOnly"), bin / "solvers" / "B.so");
    Set("BW_TEST_SOLVER_SOLUTION", "rRR");
    const Json j = run();
    EXPECT_EQ(j["result"], 0) << j.dump();
    EXPECT_EQ(j["solver"], "Solve only") << "B.so comes before a.so";
    EXPECT_EQ(j["solved"], true);
}

}  // namespace
}  // namespace bw
