// The levels we ship must be playable: each kept solution solves its level.
#include "engine/PlayingLevel.h"
#include "level/LevelSetFormats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace bw {
namespace {

TEST(BundledLevels, EveryKeptSolutionSolvesItsLevel) {
    const std::string source = BW_SOURCE_DIR;
    LevelSet set;
    ASSERT_EQ(LoadLevelSet(set, source + "/data/levels/Original levels.txt", FormatALL), 0);
    std::ifstream solutions(source + "/tests/data/original_solutions.txt");
    ASSERT_TRUE(solutions);
    int checked = 0;
    std::string line;
    while (std::getline(solutions, line)) {
        std::istringstream fields(line);
        int number = -1;
        std::string moves;
        if (!(fields >> number >> moves)) continue;
        const StoredLevel* stored = set.GetLevel(std::uint16_t(number));
        ASSERT_NE(stored, nullptr) << "level " << number;
        PlayingLevel level(*stored);
        EXPECT_FALSE(level.IsSolved()) << stored->GetName() << " starts solved";
        const std::int32_t result = level.PlayMoveString(moves);
        EXPECT_TRUE(result & MoveSolved) << stored->GetName();
        EXPECT_EQ(level.GetMoveCount(), int(moves.size())) << stored->GetName() << ": a step was blocked";
        ++checked;
    }
    EXPECT_EQ(checked, set.GetCount()) << "every bundled level needs a kept solution";
}

}  // namespace
}  // namespace bw
