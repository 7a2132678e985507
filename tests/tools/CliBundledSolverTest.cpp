// boxwright-cli solve without --plugin, as built: the solvers folder beside the program
// holds the bundled plug-ins, and our own solver is the one it picks. Solved on levels of
// the public level sets beside the sources and on the bundled set.
#include "tools/CliRunner.h"

#include "engine/PlayingLevel.h"
#include "level/LevelSet.h"
#include "level/LevelSetFormats.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace bw {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class CliBundledSolverTest : public CliFixture {
protected:
    void SetUp() override {
        CliFixture::SetUp();
        // The solver's settings file may lie in the user's data folder: the test's own
        // is empty, so the solver runs with its defaults.
        fs::create_directories(PathOf("data"));
        ::setenv("XDG_DATA_HOME", PathOf("data").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        CliFixture::TearDown();
    }

    // Solves the level with the default plug-in and checks the answer against a replay
    // of its own from the file.
    void ExpectSolved(const std::string& file, int level) {
        SCOPED_TRACE(file + " level " + std::to_string(level));
        const RunResult r = Run({"solve", file, "--level", std::to_string(level), "--timeout", "120"});
        ASSERT_EQ(r.status, 0) << r.err;
        const Json j = Object(r);
        EXPECT_EQ(j["solver"], "Boxwright Solver");
        ASSERT_EQ(j["result"], 0) << j.dump();
        EXPECT_EQ(j["cancelled"], false);
        EXPECT_EQ(j["solved"], true) << j.dump();

        auto set = std::make_unique<LevelSet>();
        ASSERT_EQ(OpenLevelSetFiles(set, {file}), LoadOk);
        const StoredLevel* stored = set->GetLevel(std::uint16_t(level));
        ASSERT_NE(stored, nullptr);
        const std::string letters = j["solution"].get<std::string>();
        PlayingLevel played(*stored);
        played.PlayMoveString(letters);
        EXPECT_TRUE(played.IsSolved()) << letters;
        // Letters only, every one of them a performed step.
        EXPECT_EQ(played.GetMoveCount(), int(letters.size())) << letters;
        EXPECT_EQ(j["moves"], played.GetMoveCount());
        EXPECT_EQ(j["pushes"], played.GetPushCount());
    }
};

TEST_F(CliBundledSolverTest, TheDefaultSolverSolvesLevelsOfThePublicSets) {
    const fs::path shared = fs::path(BW_SOURCE_DIR) / ".." / "shared" / "levels";
    if (!fs::is_directory(shared)) GTEST_SKIP() << "no level sets at " << shared;
    const struct {
        const char* file;
        int levels[3];
    } sets[] = {
        {"generated-10x10-medium.txt", {0, 1, 999}},
        {"generated-10x10-hard.txt", {0, 500, 999}},
    };
    for (const auto& s : sets) {
        const fs::path file = shared / s.file;
        if (!fs::exists(file)) {
            ADD_FAILURE() << file << " is missing from the level sets";
            continue;
        }
        for (int level : s.levels) ExpectSolved(file.string(), level);
    }
}

TEST_F(CliBundledSolverTest, TheDefaultSolverSolvesTheBundledSetFromFirstToLast) {
    const fs::path bundled = fs::path(BW_CLI_PATH).parent_path() / "levels" / "Original levels.lp0";
    ASSERT_TRUE(fs::exists(bundled)) << bundled;
    auto set = std::make_unique<LevelSet>();
    ASSERT_EQ(OpenLevelSetFiles(set, {bundled.string()}), LoadOk);
    ASSERT_GT(set->GetCount(), 1);
    for (int level : {0, set->GetCount() / 2, set->GetCount() - 1}) ExpectSolved(bundled.string(), level);
}

}  // namespace
}  // namespace bw
