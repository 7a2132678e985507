#include "positions/LevelScores.h"

#include "positions/PositionStore.h"

#include <unordered_set>

namespace bw {

std::vector<bool> SolvedLevels(const LevelSet& set, const std::vector<PositionData>& records) {
    std::unordered_set<std::uint32_t> solvedCrcs;
    for (const PositionData& record : records)
        if (record.solved) solvedCrcs.insert(record.levelCrc);
    std::vector<bool> solved(set.GetCount(), false);
    for (std::uint16_t k = 0; k < set.GetCount(); ++k) {
        const StoredLevel* level = set.GetLevel(k);
        solved[k] = level != nullptr && solvedCrcs.count(level->BoardChecksum()) != 0;
    }
    return solved;
}

LevelSetScores ComputeLevelSetScores(const LevelSet& set,
                                     const std::vector<PositionData>& personalRecords) {
    LevelSetScores scores;
    scores.levels = set.GetCount();
    const PositionIndex index(personalRecords);
    for (std::uint16_t k = 0; k < set.GetCount(); ++k) {
        const StoredLevel* level = set.GetLevel(k);
        if (level == nullptr) continue;
        const std::vector<std::size_t>& records = index.Of(level->BoardChecksum());
        for (std::size_t i : records) {
            if (personalRecords[i].solved) {
                ++scores.solved;
                break;
            }
        }
        MovesPushes byMoves;
        MovesPushes byPushes;
        BestSolutions(personalRecords, records, byMoves, byPushes);
        if (byMoves != NoSolution) {
            scores.anyByMoves = true;
            scores.movesByMoves += byMoves.moves;
            scores.pushesByMoves += byMoves.pushes;
        }
        if (byPushes != NoSolution) {
            scores.anyByPushes = true;
            scores.movesByPushes += byPushes.moves;
            scores.pushesByPushes += byPushes.pushes;
        }
    }
    return scores;
}

}  // namespace bw
