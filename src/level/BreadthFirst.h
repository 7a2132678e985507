// The one breadth-first search over the squares of a board, behind every flood fill: the
// area the Mover can reach, the distances of walks, and the fills of the object search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bw {

// A square as the search met it. Square is the caller's name of a square: a BoardCell, or
// an index into a layout of its own.
template <typename Square>
struct Reached {
    Square square;
    std::int32_t distance;
};

// From `start` (distance 0; the caller records it), squares are taken from the queue in
// the order they were reached. done(square) is asked of each as it is taken and ends the
// search when true; otherwise each of its neighbours in the directions 0 up, 1 down,
// 2 left, 3 right, as neighbour(square, direction, next) names them (false: none there),
// is offered as enter(next, distance). enter returns whether the square is taken in:
// not blocked and not yet reached, with the distance recorded by the caller. Nothing but
// the queue is stored here, so the caller's maps decide what counts as reached.
template <typename Square, typename Neighbour, typename Enter, typename Done>
void BreadthFirst(std::vector<Reached<Square>>& queue, Square start, Neighbour&& neighbour,
                  Enter&& enter, Done&& done) {
    queue.clear();
    queue.push_back({start, 0});
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const Reached<Square> from = queue[head];
        if (done(from.square)) return;
        const std::int32_t distance = from.distance + 1;
        for (int direction = 0; direction < 4; ++direction) {
            Square next;
            if (neighbour(from.square, direction, next) && enter(next, distance))
                queue.push_back({next, distance});
        }
    }
}

// A square of a board by its coordinates.
struct BoardCell {
    std::uint8_t x;
    std::uint8_t y;
};

// The neighbours of a width x height board; none past its edges.
class BoardNeighbours {
public:
    BoardNeighbours(int width, int height) : width_(width), height_(height) {}

    bool operator()(BoardCell from, int direction, BoardCell& next) const {
        int x = from.x, y = from.y;
        switch (direction) {
        case 0: --y; break;
        case 1: ++y; break;
        case 2: --x; break;
        default: ++x; break;
        }
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
        next = {std::uint8_t(x), std::uint8_t(y)};
        return true;
    }

private:
    int width_;
    int height_;
};

// A search that runs to the end.
inline constexpr auto NeverDone = [](const auto&) { return false; };

}  // namespace bw
