#include "engine/PlayingLevel.h"

namespace bw {

int DirectionDx(std::int32_t direction) {
    switch (direction & MoveDirectionMask) {
    case MoveLeft: return -1;
    case MoveRight: return 1;
    default: return 0;
    }
}

int DirectionDy(std::int32_t direction) {
    switch (direction & MoveDirectionMask) {
    case MoveUp: return -1;
    case MoveDown: return 1;
    default: return 0;
    }
}

char MoveLetter(std::int32_t record) {
    const bool push = (record & MovePush) != 0;
    switch (record & MoveDirectionMask) {
    case MoveUp: return push ? 'U' : 'u';
    case MoveLeft: return push ? 'L' : 'l';
    case MoveRight: return push ? 'R' : 'r';
    case MoveDown: return push ? 'D' : 'd';
    default: return 0;
    }
}

// ---- ActiveLevel -------------------------------------------------------------------

ActiveLevel::ActiveLevel(const StoredLevel& stored) : Level(stored), stored_(&stored) {}

std::uint16_t ActiveLevel::GetNumber() const { return stored_ ? stored_->GetNumber() : 0; }
std::string ActiveLevel::GetName() const { return stored_ ? stored_->GetName() : std::string(); }
std::string ActiveLevel::GetAuthor() const { return stored_ ? stored_->GetAuthor() : std::string(); }
std::string ActiveLevel::GetComment() const {
    return stored_ ? stored_->GetComment() : std::string();
}

void ActiveLevel::Reset() {
    if (stored_) Level::operator=(*stored_);
}

// ---- PlayingLevel ------------------------------------------------------------------

PlayingLevel::PlayingLevel(const StoredLevel& stored) : ActiveLevel(stored) { RecountMovers(); }

void PlayingLevel::RecountMovers() {
    moverCount_ = 0;
    for (Square s : Squares())
        if (s & MoverMask) ++moverCount_;
    if (moverCount_ > 0) FindMover(moverX_, moverY_);
}

bool PlayingLevel::LocateMover(std::uint8_t& x, std::uint8_t& y) const {
    if (moverCount_ == 1 && (GetSquare(moverX_, moverY_) & MoverMask)) {
        x = moverX_;
        y = moverY_;
        return true;
    }
    return FindMover(x, y);
}

void PlayingLevel::Reset() {
    history_.clear();
    redo_.clear();
    ActiveLevel::Reset();
    RecountMovers();
}

std::int32_t PlayingLevel::DoMove(std::uint16_t step, bool keepRedo) {
    std::uint8_t x, y;
    if (!LocateMover(x, y)) return 0;
    const int dx = DirectionDx(step), dy = DirectionDy(step);
    const auto x1 = std::uint8_t(x + dx), y1 = std::uint8_t(y + dy);
    const auto x2 = std::uint8_t(x1 + dx), y2 = std::uint8_t(y1 + dy);
    std::int32_t result = 0;
    if ((GetSquare(x1, y1) & ObjectMask) && (GetSquare(x2, y2) & FreeMask)) {
        SetSquare(x1, y1, Square(GetSquare(x1, y1) >> 2));
        SetSquare(x2, y2, Square(GetSquare(x2, y2) << 2));
        result |= MovePush;
    }
    if (GetSquare(x1, y1) & FreeMask) {
        SetSquare(x, y, Square(GetSquare(x, y) >> 4));
        SetSquare(x1, y1, Square(GetSquare(x1, y1) << 4));
        result |= MoveDone | (step & MoveDirectionMask);
        moverX_ = x1;
        moverY_ = y1;
    }
    result |= step & MoveGroupMask;
    if (result & MoveDone) {
        history_.push_back(result);
        if (!keepRedo) redo_.clear();
        // Only a performed step reports the solved board: bumping into a wall on a
        // solved level must not finish it again.
        if (IsSolved()) result |= MoveSolved;
    }
    return result;
}

std::int32_t PlayingLevel::Undo() {
    if (history_.empty()) return 0;
    std::uint8_t x, y;
    if (!LocateMover(x, y)) return 0;
    const std::int32_t record = history_.back();
    history_.pop_back();
    const int dx = DirectionDx(record), dy = DirectionDy(record);
    if (record & MoveDone) {
        const auto bx = std::uint8_t(x - dx), by = std::uint8_t(y - dy);
        SetSquare(x, y, Square(GetSquare(x, y) >> 4));
        SetSquare(bx, by, Square(GetSquare(bx, by) << 4));
        moverX_ = bx;
        moverY_ = by;
    }
    if (record & MovePush) {
        const auto fx = std::uint8_t(x + dx), fy = std::uint8_t(y + dy);
        SetSquare(x, y, Square(GetSquare(x, y) << 2));
        SetSquare(fx, fy, Square(GetSquare(fx, fy) >> 2));
    }
    redo_.push_back(record);
    return record;
}

std::int32_t PlayingLevel::Redo() {
    if (redo_.empty()) return 0;
    const std::int32_t record = redo_.back();
    redo_.pop_back();
    return DoMove(std::uint16_t(record & (MoveDirectionMask | MoveGroupMask)), true);
}

bool PlayingLevel::EndsGroupUndo(std::int32_t record) {
    return (record & MoveGroupFirst) || !(record & (MoveGroupLast | MoveGroupInner));
}

bool PlayingLevel::EndsGroupRedo(std::int32_t result) {
    return (result & MoveGroupLast) || !(result & (MoveGroupFirst | MoveGroupInner));
}

std::int32_t PlayingLevel::UndoGroup() {
    // Only the first record decides whether this is a group at all; inside a group only
    // its first step ends it.
    std::int32_t record = Undo();
    if (record == 0 || EndsGroupUndo(record)) return record;
    for (;;) {
        const std::int32_t next = Undo();
        if (next == 0) return record;
        record = next;
        if (record & MoveGroupFirst) return record;
    }
}

std::int32_t PlayingLevel::RedoGroup() {
    std::int32_t result = Redo();
    if (result == 0 || EndsGroupRedo(result)) return result;
    bool solved = (result & MoveSolved) != 0;
    for (;;) {
        const std::int32_t next = Redo();
        if (next == 0) break;
        result = next;
        solved = solved || (result & MoveSolved);
        if (result & MoveGroupLast) break;
    }
    return solved ? (result | MoveSolved) : result;
}

void PlayingLevel::BackToStart(bool rememberMoves) {
    if (rememberMoves) {
        while (Undo() != 0) {
        }
    } else {
        Reset();
    }
}

std::string PlayingLevel::GetMoveString() const {
    std::string text;
    text.reserve(history_.size() + redo_.size() + 1);
    for (std::int32_t record : history_)
        if (char c = MoveLetter(record)) text += c;
    text += '*';
    for (auto it = redo_.rbegin(); it != redo_.rend(); ++it)
        if (char c = MoveLetter(*it)) text += c;
    return text;
}

std::int32_t PlayingLevel::PlayMoveString(std::string_view text) {
    std::int32_t last = 0;
    int repeat = 1;
    bool marked = false;
    std::size_t mark = 0;
    for (char c : text) {
        std::int32_t direction = 0;
        switch (c) {
        case 'u': case 'U': direction = MoveUp; break;
        case 'l': case 'L': direction = MoveLeft; break;
        case 'r': case 'R': direction = MoveRight; break;
        case 'd': case 'D': direction = MoveDown; break;
        case '*':
            marked = true;
            mark = history_.size();
            continue;
        default:
            if (c >= '0' && c <= '9') repeat = c - '0';
            continue;
        }
        for (int i = 0; i < repeat; ++i) last = DoMove(std::uint16_t(direction), false);
        repeat = 1;
    }
    if (marked) {
        while (history_.size() > mark) last = Undo();
    }
    return last;
}

// ---- statistics --------------------------------------------------------------------

int PlayingLevel::GetPushCount() const {
    int n = 0;
    for (std::int32_t record : history_)
        if (record & MovePush) ++n;
    return n;
}

int PlayingLevel::GetLinePushCount() const {
    int n = 0;
    std::int32_t previousPush = 0;  // 0: the record before was no push
    for (std::int32_t record : history_) {
        if (record & MovePush) {
            if (!previousPush || (previousPush & MoveDirectionMask) != (record & MoveDirectionMask))
                ++n;
            previousPush = record;
        } else {
            previousPush = 0;
        }
    }
    return n;
}

int PlayingLevel::GetPushingSessionCount() const {
    int n = 0;
    bool previousWasPush = false;
    for (std::int32_t record : history_) {
        const bool push = (record & MovePush) != 0;
        if (push && !previousWasPush) ++n;
        previousWasPush = push;
    }
    return n;
}

int PlayingLevel::GetBoxChangeCount() const {
    const StoredLevel* stored = GetStoredLevel();
    if (!stored) return 0;
    // Replayed on the start squares, not the current grid.
    StoredLevel scratch(static_cast<const Level&>(*stored));
    std::uint8_t x, y;
    if (!scratch.FindMover(x, y)) return 0;
    int movers = 0;
    for (Square s : scratch.Squares())
        if (s & MoverMask) ++movers;
    int changes = 0;
    int keptX = 255, keptY = 255;
    for (std::int32_t record : history_) {
        if (movers > 1) scratch.FindMover(x, y);
        const int dx = DirectionDx(record), dy = DirectionDy(record);
        const auto x1 = std::uint8_t(x + dx), y1 = std::uint8_t(y + dy);
        scratch.SetSquare(x, y, Square(scratch.GetSquare(x, y) >> 4));
        if (record & MovePush) {
            if (x1 != keptX || y1 != keptY) ++changes;
            const auto x2 = std::uint8_t(x1 + dx), y2 = std::uint8_t(y1 + dy);
            scratch.SetSquare(x1, y1, Square(scratch.GetSquare(x1, y1) << 2));
            scratch.SetSquare(x2, y2, Square(scratch.GetSquare(x2, y2) << 2));
            keptX = x2;
            keptY = y2;
        } else {
            scratch.SetSquare(x1, y1, Square(scratch.GetSquare(x1, y1) << 4));
        }
        x = x1;
        y = y1;
    }
    return changes;
}

}  // namespace bw
