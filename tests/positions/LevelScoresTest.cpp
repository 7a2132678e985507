#include "positions/LevelScores.h"

#include "positions/PositionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace bw {
namespace {

using test::Record;
using test::SetOf;

const std::vector<std::string> Corridor = {"#######", "#@ $ .#", "#######"};
const std::vector<std::string> Wide = {"########", "#@ $  .#", "########"};
const std::vector<std::string> Room = {"#####", "#@$.#", "#   #", "#####"};

std::uint32_t Crc(const LevelSet& set, int level) {
    return set.GetLevel(std::uint16_t(level))->BoardChecksum();
}

TEST(LevelScoresTest, SolvedLevelsNeedASolvedRecordOfTheBoard) {
    // Levels 1 and 3 have the same board, so one record solves both.
    LevelSet set = SetOf({Corridor, Wide, Room, Wide});
    const std::vector<PositionData> records = {
        Record(Crc(set, 0), false, "", "rR", 1),      // a position, not a solution
        Record(Crc(set, 1), true, "", "rRRR", 3),
        Record(0x12345678, true, "", "rR", 1),       // a level of another set
        Record(Crc(set, 2), false, "", "d", 0),
    };
    EXPECT_EQ(SolvedLevels(set, records), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(SolvedLevels(set, {}), (std::vector<bool>(4, false)));
    EXPECT_TRUE(SolvedLevels(LevelSet(), records).empty());
}

TEST(LevelScoresTest, SumsTheBestSolutionsOfEachLevel) {
    LevelSet set = SetOf({Corridor, Wide, Room});
    const std::vector<PositionData> records = {
        Record(Crc(set, 0), true, "long", "rRRllllrrrrr", 2),  // 12 moves, 2 pushes
        Record(Crc(set, 0), true, "short", "rRRlrRRRRR", 7),   // 10 moves, 7 pushes
        Record(Crc(set, 0), false, "start", "r", 0),           // no solution: left out
        Record(Crc(set, 1), true, "", "rRRR", 3),
        Record(Crc(set, 1), true, "same", "rRRR", 3),
        Record(0x12345678, true, "", "rR", 1),
    };
    const LevelSetScores scores = ComputeLevelSetScores(set, records);
    EXPECT_EQ(scores.levels, 3);
    EXPECT_EQ(scores.solved, 2);
    EXPECT_TRUE(scores.anyByMoves);
    EXPECT_EQ(scores.movesByMoves, 10u + 4u);
    EXPECT_EQ(scores.pushesByMoves, 7u + 3u);
    EXPECT_TRUE(scores.anyByPushes);
    EXPECT_EQ(scores.movesByPushes, 12u + 4u);
    EXPECT_EQ(scores.pushesByPushes, 2u + 3u);
}

TEST(LevelScoresTest, LevelsWithoutSolutionsAddNothing) {
    LevelSet set = SetOf({Corridor, Wide});
    const LevelSetScores unsolved =
        ComputeLevelSetScores(set, {Record(Crc(set, 0), false, "", "rR", 1)});
    EXPECT_EQ(unsolved.levels, 2);
    EXPECT_EQ(unsolved.solved, 0);
    EXPECT_FALSE(unsolved.anyByMoves);
    EXPECT_FALSE(unsolved.anyByPushes);
    EXPECT_EQ(unsolved.movesByMoves + unsolved.pushesByMoves + unsolved.movesByPushes +
                  unsolved.pushesByPushes,
              0u);

    const LevelSetScores empty = ComputeLevelSetScores(LevelSet(), {Record(1, true, "", "r", 0)});
    EXPECT_EQ(empty.levels, 0);
    EXPECT_EQ(empty.solved, 0);
    EXPECT_FALSE(empty.anyByMoves);
}

// Sums of many long solutions must not wrap at 32 bits.
TEST(LevelScoresTest, SumsDoNotWrap) {
    std::vector<std::vector<std::string>> boards;
    for (int i = 0; i < 3; ++i) {
        std::string row = "#@" + std::string(std::size_t(i + 1), ' ') + "#";
        boards.push_back({std::string(row.size(), '#'), row, std::string(row.size(), '#')});
    }
    LevelSet set = SetOf(boards);
    std::vector<PositionData> records;
    for (int i = 0; i < 3; ++i) records.push_back(Record(Crc(set, i), true, "", "r", 0xF0000000u));
    const LevelSetScores scores = ComputeLevelSetScores(set, records);
    EXPECT_EQ(scores.pushesByMoves, 3ull * 0xF0000000u);
    EXPECT_EQ(scores.pushesByPushes, 3ull * 0xF0000000u);
}

}  // namespace
}  // namespace bw
