// The level being played: steps, pushes, undo and redo, statistics and move strings.
#pragma once

#include "level/LevelSet.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

// Directions, one bit each.
inline constexpr std::int32_t MoveUp = 1;
inline constexpr std::int32_t MoveLeft = 2;
inline constexpr std::int32_t MoveRight = 4;
inline constexpr std::int32_t MoveDown = 8;
inline constexpr std::int32_t MoveDirectionMask = 0x0F;

// Step result bits. A move record is the result of a performed step without MoveSolved.
inline constexpr std::int32_t MoveDone = 0x10;
inline constexpr std::int32_t MovePush = 0x20;
inline constexpr std::int32_t MoveSolved = 0x40;
inline constexpr std::int32_t MoveGroupFirst = 0x80;
inline constexpr std::int32_t MoveGroupLast = 0x100;
inline constexpr std::int32_t MoveGroupInner = 0x200;
inline constexpr std::int32_t MoveGroupMask = MoveGroupFirst | MoveGroupLast | MoveGroupInner;

// Offsets of a direction value; (0, 0) for anything else.
int DirectionDx(std::int32_t direction);
int DirectionDy(std::int32_t direction);
// "u", "l", "r", "d" (upper case for a push); 0 for a record of no known direction.
char MoveLetter(std::int32_t record);

// The level open in the board view, played or edited: a private copy of a stored level's
// squares and a link (not ownership) to that stored level.
class ActiveLevel : public Level {
public:
    ActiveLevel() = default;
    explicit ActiveLevel(const StoredLevel& stored);
    ActiveLevel(const ActiveLevel& other) = default;
    ActiveLevel& operator=(const ActiveLevel& other) = default;

    std::uint16_t GetNumber() const override;
    std::string GetName() const override;
    std::string GetAuthor() const override;
    std::string GetComment() const override;

    // Copies the stored level's squares back into the own grid.
    virtual void Reset();

    virtual std::int32_t DoMove(std::uint16_t step, bool keepRedo) = 0;
    virtual std::int32_t Undo() = 0;
    virtual std::int32_t Redo() = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;

    const StoredLevel* GetStoredLevel() const { return stored_; }

private:
    const StoredLevel* stored_ = nullptr;
};

class PlayingLevel : public ActiveLevel {
public:
    PlayingLevel() = default;
    explicit PlayingLevel(const StoredLevel& stored);
    PlayingLevel(const PlayingLevel& other) = default;
    PlayingLevel& operator=(const PlayingLevel& other) = default;

    // Back to the stored start; history and redo list are forgotten.
    void Reset() override;
    // One step of the Mover (direction plus group bits). Unless keepRedo, a performed step
    // empties the redo list. A board without a Mover is left unchanged and 0 returned.
    std::int32_t DoMove(std::uint16_t step, bool keepRedo) override;
    // The undone move record, or 0 when the history is empty.
    std::int32_t Undo() override;
    // The step result of the redone step, or 0 when the redo list is empty.
    std::int32_t Redo() override;
    bool CanUndo() const override { return !history_.empty(); }
    bool CanRedo() const override { return !redo_.empty(); }

    // Undoes one whole group (a walk or a drag) or one single step; returns the last
    // undone record, 0 when nothing was undone.
    std::int32_t UndoGroup();
    // Redoes one whole group or single step; returns the last step result, with
    // MoveSolved added when any redone step solved the level.
    std::int32_t RedoGroup();

    // Back to start: with rememberMoves every step goes to the redo list, otherwise the
    // level starts afresh from its stored squares.
    void BackToStart(bool rememberMoves);

    // The done letters, "*", then the redo list in the order it would be redone.
    std::string GetMoveString() const;
    // Plays a marked move string; returns the result of the last step or undo performed.
    std::int32_t PlayMoveString(std::string_view text);

    // Kept up to date by every step and undo, so each of these is a constant-time read.
    int GetMoveCount() const { return int(history_.size()); }
    int GetPushCount() const { return Latest().pushes; }
    int GetLinePushCount() const { return Latest().linePushes; }
    int GetPushingSessionCount() const { return Latest().sessions; }
    // Counted by replaying the history from the stored start squares, step by step as the
    // history grows; 0 without a stored level or without a Mover on it.
    int GetBoxChangeCount() const { return Latest().boxChanges; }
    int GetRedoCount() const { return int(redo_.size()); }

    // Oldest first; the back is the most recent step.
    const std::vector<std::int32_t>& History() const { return history_; }
    // The back is the next step to redo.
    const std::vector<std::int32_t>& RedoList() const { return redo_; }
    // Replaces the redo list (planned walks and drags); the back is redone first.
    void SetRedoList(std::vector<std::int32_t> redo) { redo_ = std::move(redo); }

    // Whether undoing this record ends a group undo.
    static bool EndsGroupUndo(std::int32_t record);
    // Whether redoing with this result ends a group redo.
    static bool EndsGroupRedo(std::int32_t result);

    // ---- Path search (PathSearch.cpp) and optimizer (Optimizer.cpp) ----------------
    // The settings "MousePushing" and "MousePushingOptimize" arrive as arguments: the
    // model never reads configuration.

    // What an object drag minimises first; the other count breaks ties.
    enum class PushOptimize { Moves = 0, Pushes = 1 };

    // Plans a shortest walk to (x, y) into the redo list (back = first step). False, and
    // the redo list kept, when the square cannot be reached.
    bool WalkTo(std::uint8_t x, std::uint8_t y);
    // Plans the best walks and pushes that bring the object on (objectX, objectY) to
    // (targetX, targetY) into the redo list. False, and the redo list kept, without mouse
    // pushing, without an object on that square, without exactly one Mover, or when the
    // target cannot be reached.
    bool PushObjectTo(std::uint8_t objectX, std::uint8_t objectY, std::uint8_t targetX,
                      std::uint8_t targetY, bool mousePushing, PushOptimize optimize);
    // Sets the map (indexed x * 256 + y) to 1 on every square of the level the object can
    // be brought to, 0 elsewhere on the level. False, and the map untouched, in the cases
    // in which PushObjectTo gives up before searching.
    bool MarkPossibleTargets(std::uint8_t objectX, std::uint8_t objectY,
                             std::span<std::uint8_t, 256 * 256> targetMap, bool mousePushing,
                             PushOptimize optimize);
    // Re-plans the whole line of play (history and redo list) push session by push
    // session; true when the line was replaced. Leaves the level at the end of its line.
    bool Optimize(bool mousePushing, PushOptimize optimize);
    // ---- end of path search and optimizer -------------------------------------------

private:
    // The statistics of the history up to and including one record, and where the
    // box-change replay stands after it.
    struct Tally {
        std::int32_t pushes = 0;
        std::int32_t linePushes = 0;
        std::int32_t sessions = 0;
        std::int32_t boxChanges = 0;
        // Where the replay's latest push left its object; (255, 255), outside any grid,
        // before the first push.
        std::uint8_t keptX = 255;
        std::uint8_t keptY = 255;
        // The replay's Mover after the record.
        std::uint8_t replayX = 0;
        std::uint8_t replayY = 0;
        // With several Movers: the replay grid's squares the record overwrote (the Mover's
        // square, the next one and, for a push, the one after), so that an undo restores it.
        std::array<Square, 3> overwritten{};
    };

    bool LocateMover(std::uint8_t& x, std::uint8_t& y) const;
    void RecountMovers();
    void StartReplay();
    Tally Latest() const;
    // The history changes only through these two and Reset, which keeps the tallies and
    // the replay beside it.
    void AppendRecord(std::int32_t record);
    std::int32_t PopRecord();

    std::vector<std::int32_t> history_;
    std::vector<Tally> tallies_;  // one for each record of history_, in the same order
    std::vector<std::int32_t> redo_;
    // With exactly one Mover its square is followed step by step instead of searched;
    // boards with several Movers fall back to the search so the chosen one stays the same.
    int moverCount_ = 0;
    std::uint8_t moverX_ = 0;
    std::uint8_t moverY_ = 0;
    // Box changes replay the history on the stored start squares, which need not be the
    // level's own grid: with several Movers an undo may take back another Mover than the
    // one that stepped. With one Mover the replay only follows its square; with several it
    // keeps its own grid to find the Mover in before each record.
    int replayMovers_ = 0;  // Movers on the stored level; 0 counts no box change at all
    std::uint8_t replayStartX_ = 0;
    std::uint8_t replayStartY_ = 0;
    StoredLevel replayGrid_;  // only with several Movers
};

}  // namespace bw
