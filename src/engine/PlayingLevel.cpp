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

PlayingLevel::PlayingLevel(const StoredLevel& stored) : ActiveLevel(stored) {
    RecountMovers();
    StartReplay();
}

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
    tallies_.clear();
    redo_.clear();
    ActiveLevel::Reset();
    RecountMovers();
    StartReplay();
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
        AppendRecord(result);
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
    const std::int32_t record = PopRecord();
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
        // With several Movers a step can be one that Undo cannot take back (it finds
        // another Mover); going back to the mark then ends there instead of for ever.
        while (history_.size() > mark) {
            const std::int32_t undone = Undo();
            if (undone == 0) break;
            last = undone;
        }
    }
    return last;
}

// ---- statistics --------------------------------------------------------------------

void PlayingLevel::StartReplay() {
    replayMovers_ = 0;
    replayStartX_ = replayStartY_ = 0;
    replayGrid_ = StoredLevel();
    const StoredLevel* stored = GetStoredLevel();
    if (!stored || !stored->FindMover(replayStartX_, replayStartY_)) return;
    for (Square s : stored->Squares())
        if (s & MoverMask) ++replayMovers_;
    if (replayMovers_ > 1) replayGrid_ = StoredLevel(static_cast<const Level&>(*stored));
}

PlayingLevel::Tally PlayingLevel::Latest() const {
    if (!tallies_.empty()) return tallies_.back();
    Tally start;
    start.replayX = replayStartX_;
    start.replayY = replayStartY_;
    return start;
}

void PlayingLevel::AppendRecord(std::int32_t record) {
    Tally tally = Latest();
    const bool push = (record & MovePush) != 0;
    if (push) {
        const std::int32_t previous = history_.empty() ? 0 : history_.back();
        const bool afterPush = (previous & MovePush) != 0;
        ++tally.pushes;
        if (!afterPush) ++tally.sessions;
        if (!afterPush || (previous & MoveDirectionMask) != (record & MoveDirectionMask))
            ++tally.linePushes;
    }
    if (replayMovers_ > 0) {
        const bool ownGrid = replayMovers_ > 1;
        std::uint8_t x = tally.replayX, y = tally.replayY;
        if (ownGrid) replayGrid_.FindMover(x, y);
        const int dx = DirectionDx(record), dy = DirectionDy(record);
        const auto x1 = std::uint8_t(x + dx), y1 = std::uint8_t(y + dy);
        const auto x2 = std::uint8_t(x1 + dx), y2 = std::uint8_t(y1 + dy);
        // The replay shifts codes without any check; only its own grid sees them.
        auto shift = [&](int slot, std::uint8_t sx, std::uint8_t sy, int by) {
            const Square code = replayGrid_.GetSquare(sx, sy);
            tally.overwritten[std::size_t(slot)] = code;
            replayGrid_.SetSquare(sx, sy, Square(by < 0 ? code >> -by : code << by));
        };
        if (ownGrid) shift(0, x, y, -4);
        if (push) {
            if (x1 != tally.keptX || y1 != tally.keptY) ++tally.boxChanges;
            if (ownGrid) {
                shift(1, x1, y1, 2);
                shift(2, x2, y2, 2);
            }
            tally.keptX = x2;
            tally.keptY = y2;
        } else if (ownGrid) {
            shift(1, x1, y1, 4);
        }
        tally.replayX = x1;
        tally.replayY = y1;
    }
    history_.push_back(record);
    tallies_.push_back(tally);
}

std::int32_t PlayingLevel::PopRecord() {
    const std::int32_t record = history_.back();
    const Tally& tally = tallies_.back();
    if (replayMovers_ > 1) {
        // Back in the reverse order of the writes, so squares that coincide end right too.
        const int dx = DirectionDx(record), dy = DirectionDy(record);
        const std::uint8_t x1 = tally.replayX, y1 = tally.replayY;
        const auto x = std::uint8_t(x1 - dx), y = std::uint8_t(y1 - dy);
        if (record & MovePush)
            replayGrid_.SetSquare(std::uint8_t(x1 + dx), std::uint8_t(y1 + dy),
                                  tally.overwritten[2]);
        replayGrid_.SetSquare(x1, y1, tally.overwritten[1]);
        replayGrid_.SetSquare(x, y, tally.overwritten[0]);
    }
    history_.pop_back();
    tallies_.pop_back();
    return record;
}

}  // namespace bw
