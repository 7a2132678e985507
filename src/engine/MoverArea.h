// The squares the Mover walks on while one object is dragged: the board with that object
// and the Mover lifted off and every other object fixed. The object search asks it, for
// one blocked square at a time (where the dragged object stands), whether and how far the
// Mover walks from one side of that square to another.
#pragma once

#include "level/Level.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bw {

class MoverArea {
public:
    // Directions 0 up, 1 down, 2 left, 3 right. Squares are indices into a layout with a
    // border of one unwalkable square round the level, so every neighbour of a square of
    // the level is an index.
    static constexpr std::uint8_t NoPart = 255;

    void Build(const Level& level, std::uint8_t objectX, std::uint8_t objectY, std::uint8_t moverX,
               std::uint8_t moverY);

    int Index(int x, int y) const { return (x + 1) * pitch_ + (y + 1); }
    int Offset(int direction) const { return offset_[direction]; }
    std::size_t Cells() const { return passable_.size(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Passable(int square) const { return passable_[std::size_t(square)] != 0; }
    // Where an object may be pushed to; never a square of the border.
    bool Pushable(int square) const { return pushable_[std::size_t(square)] != 0; }

    // With `square` blocked, the part of the Mover's area its neighbour in `direction`
    // belongs to: neighbours in equal parts are joined. NoPart for a neighbour the Mover
    // can never stand on (unwalkable, or cut off from where he starts).
    std::uint8_t Part(int square, int direction) const {
        return parts_[std::size_t(square) * 4 + std::size_t(direction)];
    }
    bool Joined(int square, int a, int b) const {
        const std::uint8_t pa = Part(square, a);
        return pa != NoPart && pa == Part(square, b);
    }

    // Length of the shortest walk between the neighbours of `square` in directions a and
    // b (a != b) with `square` blocked; -1 when there is none. Worked out once per square
    // and pair, then remembered.
    std::int32_t Around(int square, int a, int b);
    // The same when it is known without a search (exact), else a lower bound.
    struct Bound {
        std::int32_t length;
        bool exact;
    };
    Bound QuickAround(int square, int a, int b);

    // Index of the unordered pair {a, b} of directions, a != b.
    static constexpr int PairIndex[4][4] = {
        {-1, 0, 1, 2}, {0, -1, 3, 4}, {1, 3, -1, 5}, {2, 4, 5, -1}};
    static constexpr std::uint8_t LeastCut = 255;
    // For each pair, a lower bound of Around that needs no search, exact when below 6;
    // LeastCut when the sides are not joined.
    const std::uint8_t* Least(int square) {
        std::uint8_t* least = &least_[std::size_t(square) * 8];
        if (!least[LeastKnown]) FindLeast(square);
        return least;
    }

    // Walk lengths from `from` to each of `to[0..count)` with `blocked` blocked; -1 for
    // one that cannot be reached. The search stops once all of them are found.
    void WalkLengths(int from, int blocked, const int* to, int count, std::int32_t* lengths);

    // Appends the steps of a shortest walk from `from` to `to` with `blocked` blocked, as
    // AppendWalkSteps does: last step first, predecessor above, then left, right, below.
    void AppendWalk(int from, int to, int blocked, std::vector<std::int32_t>& steps);

private:
    struct Frame {
        int square;
        unsigned next;  // links not yet followed
        int came;       // direction from the parent; 4 at the root
        int children;
        std::uint8_t childDirection[4];
        std::int32_t childTime[4];
    };
    // Depth-first numbering of the Mover's area from his square: discovery time (-1: not
    // in his area) and the lowest discovery time reachable through one back edge from the
    // subtree.
    struct Node {
        std::int32_t discovered, low;
    };
    struct Open {
        std::int32_t square;
        std::int32_t walked;
        std::int32_t x, y;  // as wide as the rest: each is read back as it was written
        std::int32_t came;  // the direction of the last step; 4 for none
    };

    void FindBlocks(int root);
    static constexpr int LeastKnown = 6;  // the byte after the six pairs
    void FindLeast(int square);
    std::int32_t Search(int square, int a, int b);
    // Breadth-first from `from` until every wanted square is reached; returns the stamp,
    // and a square's mark minus it is its walk length where the mark is not below it.
    std::uint64_t Fill(int from, int blocked, const int* wanted, int count);
    std::uint32_t NextStamp();

    int width_ = 0, height_ = 0, pitch_ = 0;
    int offset_[4] = {};
    std::vector<std::uint8_t> passable_, pushable_;

    std::vector<Node> tree_;
    std::vector<Frame> stack_;
    std::vector<std::uint8_t> parts_;    // four per square
    std::vector<std::uint8_t> least_;    // eight per square: six pairs, known, unused
    std::vector<std::uint16_t> around_;  // six pairs per square

    // Squares reached by the current fill: stamp in the high half, walk length in the low.
    std::uint32_t stamp_ = 0;
    std::vector<std::uint64_t> marks_;
    std::vector<std::int32_t> queue_;
    std::vector<std::uint8_t> links_;      // bit k: the neighbour in direction k is walkable
    std::vector<std::vector<Open>> open_;  // squares to take up, by estimate
};

}  // namespace bw
