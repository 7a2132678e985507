// What the current player has achieved in a level set: which levels are solved and the
// sums of the best solutions, for the level list and the level set properties.
#pragma once

#include "level/LevelSet.h"
#include "positions/PositionData.h"

#include <cstdint>
#include <vector>

namespace bw {

// One entry per level of the set, by number: true when a solved record has the level's
// board checksum.
std::vector<bool> SolvedLevels(const LevelSet& set, const std::vector<PositionData>& records);

struct LevelSetScores {
    int levels = 0;
    int solved = 0;
    // Sums over the levels that have a best solution by moves (moves first, then pushes)...
    bool anyByMoves = false;
    std::uint64_t movesByMoves = 0;
    std::uint64_t pushesByMoves = 0;
    // ... and over those that have one by pushes (pushes first, then moves).
    bool anyByPushes = false;
    std::uint64_t movesByPushes = 0;
    std::uint64_t pushesByPushes = 0;
};

// The scores of the set from the records of the player's personal position file.
LevelSetScores ComputeLevelSetScores(const LevelSet& set,
                                     const std::vector<PositionData>& personalRecords);

}  // namespace bw
