#include "positions/PositionData.h"

#include <algorithm>
#include <limits>

namespace bw {

namespace {

std::uint32_t Saturate32(std::size_t n) {
    return n > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                         : std::uint32_t(n);
}

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string_view UpToNul(std::string_view text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

bool BetterByMoves(MovesPushes a, MovesPushes best) {
    return a.moves < best.moves || (a.moves == best.moves && a.pushes < best.pushes);
}

bool BetterByPushes(MovesPushes a, MovesPushes best) {
    return a.pushes < best.pushes || (a.pushes == best.pushes && a.moves < best.moves);
}

MovesPushes Score(const PositionData& record) { return {record.MoveCount(), record.pushes}; }

}  // namespace

std::uint32_t PositionData::MoveCount() const { return Saturate32(moves.size()); }

PositionData MakePositionData(const PlayingLevel& level, const std::string& name) {
    PositionData record;
    if (const StoredLevel* stored = level.GetStoredLevel()) record.levelCrc = stored->BoardChecksum();
    record.solved = level.IsSolved();
    record.name = name;
    record.moves = MovesBeforeCurrentPosition(level);
    record.pushes = std::uint32_t(level.GetPushCount());
    return record;
}

bool SamePosition(const PositionData& a, const PositionData& b) {
    if (a.levelCrc != b.levelCrc || a.solved != b.solved || a.pushes != b.pushes ||
        a.name != b.name)
        return false;
    const std::string_view ma = UpToNul(a.moves), mb = UpToNul(b.moves);
    return ma.size() == mb.size() &&
           std::equal(ma.begin(), ma.end(), mb.begin(),
                      [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

MovesPushes BestByMoves(const std::vector<PositionData>& records) {
    MovesPushes best = NoSolution;
    for (const PositionData& record : records)
        if (record.solved && BetterByMoves(Score(record), best)) best = Score(record);
    return best;
}

MovesPushes BestByPushes(const std::vector<PositionData>& records) {
    MovesPushes best = NoSolution;
    for (const PositionData& record : records)
        if (record.solved && BetterByPushes(Score(record), best)) best = Score(record);
    return best;
}

void BestSolutions(const std::vector<PositionData>& records,
                   const std::vector<std::size_t>& indices, MovesPushes& byMoves,
                   MovesPushes& byPushes) {
    byMoves = NoSolution;
    byPushes = NoSolution;
    for (std::size_t i : indices) {
        const PositionData& record = records[i];
        if (!record.solved) continue;
        const MovesPushes score = Score(record);
        if (BetterByMoves(score, byMoves)) byMoves = score;
        if (BetterByPushes(score, byPushes)) byPushes = score;
    }
}

bool ImprovesOn(MovesPushes byMoves, MovesPushes byPushes, std::uint32_t moves,
                std::uint32_t pushes) {
    if (byMoves == NoSolution && byPushes == NoSolution) return true;
    const MovesPushes candidate{moves, pushes};
    return BetterByMoves(candidate, byMoves) || BetterByPushes(candidate, byPushes);
}

bool ImprovesOn(const std::vector<PositionData>& levelRecords, std::uint32_t moves,
                std::uint32_t pushes) {
    return ImprovesOn(BestByMoves(levelRecords), BestByPushes(levelRecords), moves, pushes);
}

std::string MovesBeforeCurrentPosition(const PlayingLevel& level) {
    std::string text = level.GetMoveString();
    text.resize(std::min(text.find('*'), text.size()));
    return text;
}

std::string MovesAfterCurrentPosition(const PlayingLevel& level) {
    const std::string text = level.GetMoveString();
    const std::size_t mark = text.find('*');
    return mark == std::string::npos ? std::string() : text.substr(mark + 1);
}

std::string AllMoves(const PlayingLevel& level) { return level.GetMoveString(); }

std::int32_t PastePosition(PlayingLevel& level, std::string_view text) {
    std::string marked;
    marked.reserve(text.size() + 1);
    marked += '*';
    marked += text;
    return level.PlayMoveString(marked);
}

int PositionIcon(const PositionData& record, MovesPushes byMoves, MovesPushes byPushes) {
    if (!record.solved) return PositionIconPosition;
    const MovesPushes score = Score(record);
    const bool bestMoves = score == byMoves, bestPushes = score == byPushes;
    if (bestMoves && bestPushes) return PositionIconBestBoth;
    if (bestMoves) return PositionIconBestMoves;
    if (bestPushes) return PositionIconBestPushes;
    return PositionIconSolution;
}

std::string PositionCaption(const PositionData& record, std::string_view movesWord,
                            std::string_view pushesWord) {
    std::string caption = record.name;
    if (!caption.empty()) caption += " - ";
    caption += std::to_string(record.MoveCount());
    caption += movesWord;
    caption += std::to_string(record.pushes);
    caption += pushesWord;
    return caption;
}

std::vector<int> KeystrokesForMoves(std::string_view moves) {
    std::vector<int> keys;
    keys.reserve(moves.size());
    for (char c : moves) {
        switch (c) {
        case 'u': case 'U': keys.push_back(KeyUp); break;
        case 'd': case 'D': keys.push_back(KeyDown); break;
        case 'l': case 'L': keys.push_back(KeyLeft); break;
        case 'r': case 'R': keys.push_back(KeyRight); break;
        default: keys.push_back(0); break;
        }
    }
    return keys;
}

}  // namespace bw
