// The level being edited: drawing tools, the Mover walking and pulling, the whole-level
// transformations, and undo and redo of every change.
#pragma once

#include "engine/PlayingLevel.h"
#include "level/LevelSet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace bw {

// The editor tools as the board controller numbers them; Pencil after start.
enum EditorTool : std::uint8_t {
    ToolPencil = 1,
    ToolDropper = 2,
    ToolFill = 3,
    ToolLine = 4,
    ToolRectangle = 5,
    ToolFilledRectangle = 6,
};

// Sizes a level can be resized to.
inline constexpr int MinEditSize = 1;
inline constexpr int MaxEditSize = MaxBoardSize;

class EditingLevel : public ActiveLevel {
public:
    EditingLevel() = default;
    explicit EditingLevel(const StoredLevel& stored);
    EditingLevel(const EditingLevel& other) = default;
    EditingLevel& operator=(const EditingLevel& other) = default;

    // Back to the stored squares; both stacks are emptied.
    void Reset() override;
    // The Mover walks one square in the step's direction and pulls an object that stood
    // behind him; pressed against an object he steps back from it. Always records an undo
    // state, even when nothing moves, and so always empties the redo stack: keepRedo and
    // the group bits have no meaning in edit mode. A board without a Mover is unchanged.
    std::int32_t DoMove(std::uint16_t step, bool keepRedo) override;
    // Both return 0 and do nothing on an empty stack.
    std::int32_t Undo() override;
    std::int32_t Redo() override;
    bool CanUndo() const override { return !undo_.empty(); }
    bool CanRedo() const override { return !redo_.empty(); }

    // Records the whole grid, size included, so that any change that follows, through
    // SetSquare or otherwise, is undone. Unless keepRedo, the redo stack is emptied. The
    // operations below record only what they change and need no call of this first.
    void SaveUndoState(bool keepRedo);

    // Coordinates are squares; the corners may be given in any order. Squares outside the
    // grid are left alone.
    void DrawFilledRectangle(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                             Square item);
    void DrawRectangle(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                       Square item);
    // Bresenham's line, both ends included; equal lengths along x and y make a diagonal.
    void DrawLine(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, Square item);
    // The 4-connected area of (x, y)'s code becomes the item. Filling with the code the
    // square already has changes nothing but still records an undo state.
    void FloodFill(std::uint8_t x, std::uint8_t y, Square item);
    // Pencil: one square becomes the item.
    void DrawSquare(std::uint8_t x, std::uint8_t y, Square item);

    // A grid of width x height keeping the top-left overlap, the rest None. False, and
    // nothing recorded, unless both lie in 1 .. 255.
    bool ResizeLevel(int width, int height);
    // 90 degrees clockwise: old (x, y) goes to (height - 1 - y, x).
    void RotateLevel();
    // Top to bottom: (x, y) goes to (x, height - 1 - y).
    void FlipLevel();
    // Everything moves one square in the direction (MoveUp, MoveLeft, MoveRight,
    // MoveDown); the row or column shifted out is lost, the one freed becomes None.
    // Any other value changes and records nothing.
    void ScrollLevel(std::int32_t direction);

    // What a click of the board controller does in edit mode, in squares: the tool with
    // the press square (x1, y1), the release square (x2, y2) and the current item.
    // Returns the item after the click: the press square's code for the Dropper, the
    // given item otherwise. An unknown tool does nothing.
    Square ApplyTool(int tool, Square item, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2,
                     std::uint8_t y2);

    // True when width, height or any square differs from the stored level (always true
    // without a stored level).
    bool IsLevelModified() const;
    // The edited grid as a stored level with the number, name, author and comment of
    // the stored level it came from, for putting into the set in its place.
    std::unique_ptr<StoredLevel> MakeStoredLevel() const;

    // Bytes held by the undo and redo stacks: the records, their squares and the stacks'
    // own storage.
    std::size_t UndoMemoryBytes() const;
    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }

private:
    // A rectangle of squares, inside the grid.
    struct Area {
        std::uint8_t x = 0, y = 0, width = 0, height = 0;
    };

    // One undoable change, kept as what applying it does, so that undo and redo are the
    // same operation: applying a record changes the grid back and yields the record that
    // changes it forth again.
    struct Record {
        enum class Kind : std::uint8_t {
            Areas,      // squares swapped with the grid, area by area (disjoint areas)
            Whole,      // the whole grid, size included, swapped with the grid
            Rotate,     // a quarter turn: clockwise when direction != 0, else back
            Flip,       // top to bottom, its own inverse
            Scroll,     // a shift by one in direction; squares fill the line set free
        };
        Kind kind = Kind::Areas;
        std::uint8_t width = 0, height = 0;  // Whole: the grid's size
        std::int32_t direction = 0;
        std::vector<Area> areas;
        std::vector<Square> squares;  // Areas: area by area, column by column

        std::size_t Bytes() const;
    };

    // Records the current squares of the areas (clipped to the grid, empty ones dropped)
    // and, unless keepRedo, empties the redo stack.
    void SaveAreas(std::vector<Area> areas, bool keepRedo = false);
    void SaveRecord(Record record, bool keepRedo);
    // The area between two corners, clipped to the grid; empty when fully outside.
    Area Span(int x1, int y1, int x2, int y2) const;

    // Performs the record and returns its inverse.
    Record Apply(Record record);
    void Rotate(bool clockwise);
    void Flip();
    // Returns the line shifted out; the line set free takes `fill` (None past its end).
    std::vector<Square> Scroll(std::int32_t direction, const std::vector<Square>& fill);

    std::vector<Record> undo_;  // newest at the back
    std::vector<Record> redo_;  // newest at the back
};

}  // namespace bw
