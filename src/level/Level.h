// The board of one puzzle: a grid of square codes stored column by column.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

using Square = std::uint8_t;

// Square codes are single bits so sets of them can be tested with one mask;
// moving the Mover or an Object is a shift of the code (see the play engine).
inline constexpr Square None = 0;
inline constexpr Square Ground = 1;
inline constexpr Square Store = 2;
inline constexpr Square Object = 4;
inline constexpr Square ObjectStore = 8;
inline constexpr Square Mover = 16;
inline constexpr Square MoverStore = 32;
inline constexpr Square Wall = 64;

inline constexpr Square FreeMask = Ground | Store;          // room for an Object or the Mover
inline constexpr Square ObjectMask = Object | ObjectStore;
inline constexpr Square MoverMask = Mover | MoverStore;
inline constexpr Square WallMask = Wall;                    // what blocks the Mover's flood fill

inline constexpr int MaxBoardSize = 255;  // width and height are single bytes

// Character of the text alphabet for a code; None is written as a space.
char SquareToChar(Square code);
// Code for a character of the text alphabet, None for anything else.
Square CharToSquare(char c);

// True iff the line is a row of a board: after optional " ", "-", "_" it starts with
// "#" and holds only characters of "# .$*@+_-".
bool IsBoardLine(std::string_view line);

class Level {
public:
    Level() = default;
    Level(const Level& other) = default;
    Level& operator=(const Level& other) = default;
    virtual ~Level() = default;

    virtual std::uint16_t GetNumber() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetAuthor() const = 0;
    virtual std::string GetComment() const = 0;

    // New grid of the given size; every square is None until written.
    void SetSize(std::uint8_t width, std::uint8_t height);
    std::uint8_t GetWidth() const { return width_; }
    std::uint8_t GetHeight() const { return height_; }

    // Outside the grid (including coordinates that wrapped from -1 to 255) reads as None,
    // so neighbour tests need no bounds checks.
    Square GetSquare(std::uint8_t x, std::uint8_t y) const {
        return (x < width_ && y < height_) ? grid_[std::size_t(x) * height_ + y] : None;
    }
    // The caller guarantees (x, y) lies inside the grid; writes outside are ignored.
    void SetSquare(std::uint8_t x, std::uint8_t y, Square code) {
        if (x < width_ && y < height_) grid_[std::size_t(x) * height_ + y] = code;
    }
    // The squares column by column: x from 0, and within each column y from 0.
    const std::vector<Square>& Squares() const { return grid_; }

    // The last square holding the Mover in column-major order; false when there is none.
    bool FindMover(std::uint8_t& x, std::uint8_t& y) const;
    int CountObjects() const;
    int CountStores() const;
    int CountObjectsOnStores() const;
    // No Object off a store (a board without objects is solved).
    bool IsSolved() const;
    // CRC-32 (zlib) of the codes, column by column.
    std::uint32_t BoardChecksum() const;
    // 1..16 from the walls above, below, left and right of (x, y).
    int WallJoin(std::uint8_t x, std::uint8_t y) const;

    // Ground the Mover cannot reach becomes None. Without a Mover nothing changes.
    void MarkOutside();
    // Everything the Mover cannot reach becomes None, then the reachable area is ringed
    // with walls. Without a Mover nothing changes.
    void RebuildWalls();

    // Reads a run of consecutive board lines (top row first) into the grid and marks the
    // outside. Returns whether the board is valid: at least 3 by 3, no line of 256 or more
    // characters and no more than 255 lines. An invalid board leaves the level unchanged.
    [[nodiscard]] bool ParseBoardLines(std::span<const std::string_view> lines);
    [[nodiscard]] bool ParseBoardLines(const std::vector<std::string>& lines);
    // Sets the grid from rows through the character table, without the size rules of
    // ParseBoardLines: width = longest row, missing squares None, then MarkOutside.
    // False (and the level unchanged) when a row or the row count exceeds 255.
    [[nodiscard]] bool SetBoardFromLines(std::span<const std::string_view> lines);

    // The board as text rows, trailing None squares of each row omitted.
    std::vector<std::string> BoardRows() const;
    // Appends the rows, each ended by "\n".
    void AppendBoardText(std::string& out) const;

protected:
    // Breadth-first distances from (x, y) over squares without a bit of blockMask;
    // -1 where not reached. Indexed x * height + y.
    std::vector<int> FloodFillFrom(std::uint8_t x, std::uint8_t y, Square blockMask) const;

private:
    std::uint8_t width_ = 0;
    std::uint8_t height_ = 0;
    std::vector<Square> grid_;
};

}  // namespace bw
