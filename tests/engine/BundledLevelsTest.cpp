// The levels we ship must be playable: the bundled pack is built from the text source in
// tests/data, and each kept solution solves its level.
#include "engine/PlayingLevel.h"
#include "level/LevelSetFormats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace bw {
namespace {

const std::string Source = BW_SOURCE_DIR;
const std::string PackFile = Source + "/data/levels/Original levels.lp0";
const std::string TextFile = Source + "/tests/data/Original levels.txt";
const std::string SolutionFile = Source + "/tests/data/original_solutions.txt";

// Level number -> move string, as kept in the solutions file.
std::map<int, std::string> ReadSolutions() {
    std::map<int, std::string> solutions;
    std::ifstream in(SolutionFile);
    EXPECT_TRUE(in) << SolutionFile;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int number = -1;
        std::string moves;
        if (!(fields >> number >> moves)) continue;
        EXPECT_TRUE(solutions.emplace(number, moves).second) << "two solutions for level " << number;
    }
    return solutions;
}

TEST(BundledLevels, PackHoldsTheLevelsOfItsTextSource) {
    LevelSet pack;
    ASSERT_EQ(LoadLevelSet(pack, PackFile, FormatALL), LoadOk);
    LevelSet text;
    ASSERT_EQ(LoadLevelSet(text, TextFile, FormatALL), LoadOk);

    EXPECT_GE(pack.GetCount(), 30);
    // A pack left behind after the text source changed shows up here.
    ASSERT_EQ(pack.GetCount(), text.GetCount());
    EXPECT_EQ(pack.GetTitle(), "Original levels");
    EXPECT_EQ(pack.GetTitle(), text.GetTitle());
    EXPECT_EQ(pack.GetAuthor(), text.GetAuthor());
    EXPECT_EQ(pack.GetCopyright(), text.GetCopyright());
    EXPECT_EQ(pack.GetDescription(), text.GetDescription());
    for (std::uint16_t n = 0; n < pack.GetCount(); ++n) {
        const StoredLevel* packed = pack.GetLevel(n);
        const StoredLevel* source = text.GetLevel(n);
        ASSERT_NE(packed, nullptr);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(packed->GetName(), source->GetName()) << "level " << n;
        EXPECT_EQ(packed->GetAuthor(), source->GetAuthor()) << "level " << n;
        EXPECT_EQ(packed->BoardRows(), source->BoardRows()) << source->GetName();
        EXPECT_EQ(packed->Squares(), source->Squares()) << source->GetName();
    }
}

TEST(BundledLevels, EveryKeptSolutionSolvesItsLevel) {
    LevelSet set;
    ASSERT_EQ(LoadLevelSet(set, PackFile, FormatALL), LoadOk);
    const std::map<int, std::string> solutions = ReadSolutions();
    for (std::uint16_t n = 0; n < set.GetCount(); ++n) {
        const StoredLevel* stored = set.GetLevel(n);
        ASSERT_NE(stored, nullptr);
        const auto kept = solutions.find(n);
        if (kept == solutions.end()) {
            ADD_FAILURE() << stored->GetName() << " has no kept solution";
            continue;
        }
        const std::string& moves = kept->second;
        EXPECT_GT(stored->CountObjects(), 0) << stored->GetName();
        EXPECT_EQ(stored->CountObjects(), stored->CountStores()) << stored->GetName();

        PlayingLevel level(*stored);
        EXPECT_FALSE(level.IsSolved()) << stored->GetName() << " starts solved";
        const std::int32_t result = level.PlayMoveString(moves);
        EXPECT_TRUE(result & MoveSolved) << stored->GetName();
        EXPECT_TRUE(level.IsSolved()) << stored->GetName();
        EXPECT_EQ(level.GetMoveCount(), int(moves.size())) << stored->GetName() << ": a step was blocked";
        const int pushes = int(std::count_if(moves.begin(), moves.end(),
                                             [](char c) { return std::isupper(static_cast<unsigned char>(c)); }));
        EXPECT_EQ(level.GetPushCount(), pushes) << stored->GetName() << ": the pushes differ from the string";
    }
    for (const auto& [number, moves] : solutions)
        EXPECT_LT(number, int(set.GetCount())) << "a solution for a level the pack does not hold";
}

}  // namespace
}  // namespace bw
