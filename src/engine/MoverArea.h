// The squares the Mover walks on while one object is dragged: the board with that object
// and the Mover lifted off and every other object fixed. The object search asks it, for
// one blocked square at a time (where the dragged object stands), whether and how far the
// Mover walks from one side of that square to another. What it works out for one search
// costs what that search asks, not what the board holds: a Build on a board that differs
// from the one before in a few squares looks again at those alone, after one quick
// comparison of the whole; only the blocks of the Mover's whole area, which possible
// targets and far walks round a square need, take a pass over all of it.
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

    // ---- The blocks of the Mover's area ----------------------------------------------
    // Worked out over his whole area on the first question after Build; the walks below
    // turn to them only when a search of their own would reach far.

    bool BlocksKnown() const { return blocksKnown_; }
    // With `square` blocked, the part of the Mover's area its neighbour in `direction`
    // belongs to: neighbours in equal parts are joined. NoPart for a neighbour the Mover
    // can never stand on (unwalkable, or cut off from where he starts).
    std::uint8_t Part(int square, int direction) {
        EnsureBlocks();
        return parts_[std::size_t(square) * 4 + std::size_t(direction)];
    }
    // All four parts of each square, square * 4 + direction.
    const std::uint8_t* Parts() {
        EnsureBlocks();
        return parts_.data();
    }
    bool Joined(int square, int a, int b) {
        const std::uint8_t pa = Part(square, a);
        return pa != NoPart && pa == Part(square, b);
    }

    // Index of the unordered pair {a, b} of directions, a != b.
    static constexpr int PairIndex[4][4] = {
        {-1, 0, 1, 2}, {0, -1, 3, 4}, {1, 3, -1, 5}, {2, 4, 5, -1}};
    static constexpr std::uint8_t LeastCut = 255;
    // For each pair, a lower bound of Around that needs no search, exact when below 6;
    // LeastCut when the sides are not joined in the Mover's area.
    const std::uint8_t* Least(int square) {
        EnsureBlocks();
        std::uint8_t* least = &least_[std::size_t(square) * 8];
        if (!least[LeastKnown]) FindLeast(square);
        return least;
    }
    struct Bound {
        std::int32_t length;
        bool exact;
    };
    // Around when it is known without a search (exact), else a lower bound; from the
    // blocks, so exact about every pair that is not joined.
    Bound QuickAround(int square, int a, int b);

    // ---- Walks round one blocked square, from the squares near it --------------------

    // Length of the shortest walk between the neighbours of `square` in directions a and
    // b (a != b) with `square` blocked; -1 when there is none. Worked out once per square
    // and pair, then remembered.
    std::int32_t Around(int square, int a, int b);
    // For each pair, a lower bound of Around from the square's neighbours alone, exact when
    // below 6; LeastCut when a side is unwalkable.
    const std::uint8_t* NearLeast(int square) {
        std::uint8_t* least = &nearLeast_[std::size_t(square) * 8];
        if (least[NearGeneration] != nearGeneration_) FindNearLeast(square, least);
        return least;
    }
    // Around when it is known without a search of its own (exact), else a lower bound
    // (6; no walk at all counts as longer than any).
    Bound NearAround(int square, int a, int b);

    // Walk lengths from `from` to each neighbour of `blocked`, with `blocked` blocked: -1
    // for one that cannot be reached. The fill stops once all that can be are found.
    void WalksAround(int from, int blocked, std::int32_t lengths[4]);

    // Appends the steps of a shortest walk from `from` to `to` with `blocked` blocked, as
    // AppendWalkSteps does: last step first, predecessor above, then left, right, below.
    void AppendWalk(int from, int to, int blocked, std::vector<std::int32_t>& steps);

    // How many squares a search for one walk round a square may reach before the blocks
    // are worked out instead; 0 for the default, a share of the board. For tests.
    void SetSearchLimit(std::size_t squares) { searchLimit_ = squares; }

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
    // The walks found round one square, for the search of this Build only.
    struct Walks {
        std::uint32_t generation;
        std::uint16_t around[6];
    };

    void EnsureBlocks() {
        if (!blocksKnown_) FindBlocks(root_);
    }
    void FindBlocks(int root);
    static constexpr int LeastKnown = 6;      // the byte after the six pairs
    static constexpr int NearGeneration = 6;  // the same place in nearLeast_
    void FindLeast(int square);
    void FindNearLeast(int square, std::uint8_t* least);
    std::uint16_t& Remembered(int square, int a, int b);
    // The walk round the square for Around, by the cheapest way that decides it.
    std::int32_t FindAround(int square, int a, int b);
    // Breadth-first from the side b towards a: the walk when a is met, -1 when b's part
    // ends first, OverLimit after `limit` squares.
    std::int32_t Probe(int square, int a, int b, std::size_t limit);
    // A* from side a to side b: the walk, -1 when there is none, OverLimit after `limit`
    // squares.
    std::int32_t Search(int square, int a, int b, std::size_t limit);
    static constexpr std::int32_t OverLimit = -2;
    std::size_t SearchLimit() const;
    std::uint32_t NextStamp();

    // A fill for walks of the Mover, which may go on where it stopped: a square's reach
    // minus the fill's stamp is its walk length where the reach is not below the stamp.
    struct Fill {
        std::uint64_t stamp = 0;
        std::uint32_t count = 0;
        int from = -1, blocked = -1;  // from -1: holds no fill of this Build
        std::size_t head = 0;
        std::vector<std::uint64_t> reach;
        std::vector<std::int32_t> queue;
        std::int32_t Length(int square) const {
            const std::uint64_t r = reach[std::size_t(square)];
            return square != blocked && r >= stamp ? std::int32_t(r - stamp) : -1;
        }
    };
    void StartFill(Fill& fill, int from, int blocked);
    // On until `square` is reached or nothing is left; false then.
    bool FillUntil(Fill& fill, int square);
    // On until one of the neighbours of `blocked` in the given directions is reached: its
    // direction, or -1.
    int FillUntilAny(Fill& fill, const int* directions, int count);

    int width_ = 0, height_ = 0, pitch_ = 0;
    int offset_[4] = {};
    int root_ = 0;  // the Mover's square
    std::vector<std::uint8_t> passable_, pushable_;
    // The level's squares the last Build saw, with its lifted object and Mover.
    std::vector<Square> built_;
    int lastObject_ = 0, lastMover_ = 0;
    std::vector<int> changed_;
    std::vector<std::uint8_t> links_;  // bit k: the neighbour in direction k is walkable

    bool blocksKnown_ = false;
    std::vector<Node> tree_;
    std::vector<Frame> stack_;
    std::vector<std::uint8_t> parts_;  // four per square
    std::vector<std::uint8_t> least_;  // eight per square: six pairs, known, unused

    // Per square, kept from one Build to the next and told apart by generation.
    std::uint8_t nearGeneration_ = 0;
    std::vector<std::uint8_t> nearLeast_;  // eight per square: six pairs, generation, unused
    std::uint32_t walksGeneration_ = 0;
    std::vector<Walks> walks_;
    std::size_t searchLimit_ = 0;
    std::size_t aroundWork_ = 0;  // squares the probes and searches took up since Build

    // Squares reached by the current probe or search: stamp in the high half, walk length
    // in the low.
    std::uint32_t stamp_ = 0;
    std::vector<std::uint64_t> marks_;
    std::vector<std::int32_t> probe_;
    std::vector<std::vector<Open>> open_;  // squares to take up, by estimate

    // Fills on tables of their own, so that searches between their steps leave them be:
    // the one from where the Mover stands, kept for his first walk, and one for the rest.
    Fill startFill_, walkFill_;
};

}  // namespace bw
