// The level as the search sees it: the squares the Mover can ever stand on, numbered as
// cells with their four neighbours, and what is known of them before the search starts
// (stores, squares from which no object reaches a store, push distances).
#pragma once

#include "level/Level.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bw::solve {

// Directions of the search: 0 up, 1 down, 2 left, 3 right; the opposite is d ^ 1.
inline constexpr int DirCount = 4;
inline constexpr char StepLetter[DirCount] = {'u', 'd', 'l', 'r'};
inline constexpr char PushLetter[DirCount] = {'U', 'D', 'L', 'R'};
inline constexpr std::uint16_t Unreachable = 0xFFFF;

struct SolveBoard {
    int width = 0, height = 0;
    int cellCount = 0;
    std::vector<std::int32_t> cellOf;   // x * height + y → cell, -1 for walls and outside
    std::vector<std::uint8_t> cellX, cellY;
    std::vector<std::int32_t> next;     // cell * 4 + direction → neighbour cell or -1
    std::vector<std::uint8_t> isStore;
    std::vector<std::uint8_t> isDead;   // no object pushed from here reaches a store
    std::vector<std::int32_t> stores;   // cells, ascending
    std::vector<std::int32_t> storeIndex;  // cell → index into stores, -1 for others
    std::vector<std::int32_t> boxes;    // start cells of the objects, ascending
    std::int32_t mover = -1;

    // With the cell blocked, which neighbours of it are joined: side[cell * 4 + d] is the
    // same number for two neighbours the Mover walks between without crossing the cell.
    std::vector<std::uint16_t> side;

    // Pushes an object needs from a cell to a store with nothing else in the way
    // (Unreachable when it cannot get there): distance[cell * stores + store]. When the
    // table would be too large only one column is kept, the distance to the nearest store.
    bool perStore = true;
    std::vector<std::uint16_t> distance;

    std::int32_t Next(int cell, int direction) const {
        return next[std::size_t(cell) * 4 + std::size_t(direction)];
    }
    // The distances from a cell to every store, in the order of `stores`.
    const std::uint16_t* DistancesFrom(int cell) const {
        return distance.data() + std::size_t(cell) * stores.size();
    }
    std::size_t Bytes() const;
};

enum class BoardCheck { Ready, Invalid, Unsolvable, Solved, TooLarge, Stopped };

// Builds the board from the level. The distance tables are kept within maxTableBytes
// (falling back to nearest-store distances); TooLarge when even that does not fit. The
// distances of a large board take a while, so `stop` is read between stores.
BoardCheck BuildSolveBoard(const Level& level, std::size_t maxTableBytes, SolveBoard& board,
                           std::string& reason, const std::atomic<bool>* stop = nullptr);

}  // namespace bw::solve
