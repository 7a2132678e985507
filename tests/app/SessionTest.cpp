// Where the level commands go and what finishing a level asks, without a window.
#include "app/Session.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace bw {
namespace {

TEST(LevelTargets, PreviousAndNext) {
    struct Case {
        int count, current, previous, next;
    };
    const Case cases[] = {
        {-1, -1, -1, -1},  // no set: nothing
        {3, -1, 0, 0},     // no current level: the first
        {3, 0, -1, 1},     {3, 1, 0, 2}, {3, 2, 1, -1},
        {1, 0, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreviousLevelTarget(c.count, c.current), c.previous) << c.count << "/" << c.current;
        EXPECT_EQ(NextLevelTarget(c.count, c.current), c.next) << c.count << "/" << c.current;
    }
}

TEST(LevelTargets, UnsolvedSearchesSkipSolvedLevels) {
    const std::vector<bool> solved = {false, true, true, false, true};
    struct Case {
        int current, previous, next;
    };
    const Case cases[] = {{-1, 0, 0}, {0, -1, 3}, {2, 0, 3}, {3, 0, -1}, {4, 3, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(PreviousUnsolvedTarget(5, c.current, solved), c.previous) << c.current;
        EXPECT_EQ(NextUnsolvedTarget(5, c.current, solved), c.next) << c.current;
    }
    EXPECT_EQ(NextUnsolvedTarget(-1, -1, {}), -1);
}

TEST(LevelTargets, RandomUnsolvedDrawsOnlyUnsolvedLevels) {
    EXPECT_EQ(RandomUnsolvedTarget(-1, -1, {}, 7), -1);
    EXPECT_EQ(RandomUnsolvedTarget(3, -1, {true, true, true}, 7), 0);
    EXPECT_EQ(RandomUnsolvedTarget(3, 1, {true, true, true}, 7), -1) << "all solved";
    std::set<int> drawn;
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        EXPECT_EQ(RandomUnsolvedTarget(4, 0, {true, false, true, true}, seed), 1);
        drawn.insert(RandomUnsolvedTarget(4, 1, {false, false, true, false}, seed));
    }
    // The current level may come up; solved ones never do.
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 3}));
}

TEST(LevelTargets, AdvanceWrapsToTheFirst) {
    EXPECT_EQ(AdvanceTarget(3, 0), 1);
    EXPECT_EQ(AdvanceTarget(3, 2), 0);
}

PositionData Solution(std::uint32_t moves, std::uint32_t pushes) {
    PositionData record;
    record.solved = true;
    record.moves = std::string(moves, 'r');
    record.pushes = pushes;
    return record;
}

TEST(SolutionPrompt, FollowsWhenSaveSolution) {
    const std::vector<PositionData> none;
    const std::vector<PositionData> best = {Solution(10, 4)};
    struct Case {
        const char* what;
        int when;
        const std::vector<PositionData>* records;
        std::uint32_t moves, pushes;
        SolutionPrompt prompt;
    };
    const Case cases[] = {
        {"never", 0, &none, 5, 5, SolutionPrompt::NoPrompt},
        {"always", 1, &best, 50, 50, SolutionPrompt::AskName},
        {"better with nothing saved", 2, &none, 50, 50, SolutionPrompt::AskName},
        {"fewer moves", 2, &best, 9, 9, SolutionPrompt::AskName},
        {"fewer pushes", 2, &best, 20, 3, SolutionPrompt::AskName},
        {"equal", 2, &best, 10, 4, SolutionPrompt::NoPrompt},
        {"worse", 2, &best, 11, 5, SolutionPrompt::NoPrompt},
        {"ask", 3, &best, 11, 5, SolutionPrompt::AskWhetherToSave},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SolutionPromptFor(c.when, *c.records, c.moves, c.pushes), c.prompt) << c.what;
}

}  // namespace
}  // namespace bw
