#include "engine/MoverArea.h"

#include "engine/PathSearch.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace bw {

namespace {

constexpr int Dx[4] = {0, 0, -1, 1};
constexpr int Dy[4] = {-1, 1, 0, 0};
constexpr int Opposite[4] = {1, 0, 3, 2};
// Link masks with exactly two walkable neighbours.
constexpr bool TwoWays[16] = {false, false, false, true,  false, true,  true,  false,
                              false, true,  true,  false, true,  false, false, false};
// Walks are shorter than the squares of a level, so two codes are free at the top.
constexpr std::uint16_t Unknown = 0xffff;
constexpr std::uint16_t Cut = 0xfffe;

}  // namespace

void MoverArea::Build(const Level& level, std::uint8_t objectX, std::uint8_t objectY,
                      std::uint8_t moverX, std::uint8_t moverY) {
    const std::vector<Square>& squares = level.Squares();
    // Searches come one after another on boards that differ in a few squares, the drags of
    // a line of play most of all: then only those squares and the ones whose lifting
    // changes are looked at again.
    const bool again = level.GetWidth() == width_ && level.GetHeight() == height_ &&
                       squares.size() == built_.size() && !passable_.empty();
    width_ = level.GetWidth();
    height_ = level.GetHeight();
    pitch_ = height_ + 2;
    offset_[0] = -1;
    offset_[1] = 1;
    offset_[2] = -pitch_;
    offset_[3] = pitch_;
    const std::size_t cells = std::size_t(width_ + 2) * std::size_t(pitch_);
    const int object = Index(objectX, objectY), mover = Index(moverX, moverY);
    auto refresh = [&](int x, int y) {
        const int i = Index(x, y);
        Square code = squares[std::size_t(x) * std::size_t(height_) + std::size_t(y)];
        // The dragged object and the Mover move; what lies under them stays.
        if (i == object) code = Square(code >> 2);
        if (i == mover) code = Square(code >> 4);
        passable_[std::size_t(i)] = !(code & MoverBlockMask);
        pushable_[std::size_t(i)] = (code & PushableMask) != 0;
    };
    auto link = [&](int i) {
        std::uint8_t links = 0;
        if (passable_[std::size_t(i)])
            for (int k = 0; k < 4; ++k)
                if (passable_[std::size_t(i + offset_[k])]) links |= std::uint8_t(1 << k);
        links_[std::size_t(i)] = links;
    };
    if (!again) {
        passable_.assign(cells, 0);
        pushable_.assign(cells, 0);
        for (int x = 0; x < width_; ++x)
            for (int y = 0; y < height_; ++y) refresh(x, y);
        links_.assign(cells, 0);
        for (int x = 0; x < width_; ++x)
            for (int y = 0; y < height_; ++y) link(Index(x, y));
        built_ = squares;
    } else {
        changed_.clear();
        // Eight squares at a time: most of the board is as it was.
        const std::size_t count = squares.size();
        for (std::size_t i = 0; i < count;) {
            if (i + 8 <= count) {
                std::uint64_t now, then;
                std::memcpy(&now, squares.data() + i, 8);
                std::memcpy(&then, built_.data() + i, 8);
                if (now == then) {
                    i += 8;
                    continue;
                }
            }
            const std::size_t end = std::min(count, i + 8);
            for (; i < end; ++i) {
                if (squares[i] == built_[i]) continue;
                built_[i] = squares[i];
                changed_.push_back(Index(int(i / std::size_t(height_)), int(i % std::size_t(height_))));
            }
        }
        changed_.insert(changed_.end(), {lastObject_, lastMover_, object, mover});
        for (const int i : changed_) refresh(i / pitch_ - 1, i % pitch_ - 1);
        for (const int i : changed_) {
            link(i);
            for (int k = 0; k < 4; ++k)
                if (Passable(i + offset_[k])) link(i + offset_[k]);
        }
    }
    lastObject_ = object;
    lastMover_ = mover;
    root_ = mover;
    blocksKnown_ = false;
    aroundWork_ = 0;
    // What earlier searches worked out lies below every generation still to come.
    if (nearLeast_.size() < cells * 8) nearLeast_.resize(cells * 8, 0);
    if (++nearGeneration_ == 0) {
        std::fill(nearLeast_.begin(), nearLeast_.end(), std::uint8_t(0));
        nearGeneration_ = 1;
    }
    if (walks_.size() < cells) walks_.resize(cells, Walks{0, {}});
    if (++walksGeneration_ == 0) {
        for (Walks& w : walks_) w.generation = 0;
        walksGeneration_ = 1;
    }
    if (marks_.size() != cells) {
        marks_.assign(cells, 0);
        stamp_ = 0;
    }
    for (Fill* fill : {&startFill_, &walkFill_}) {
        fill->from = -1;
        if (fill->reach.size() != cells) {
            fill->reach.assign(cells, 0);
            fill->count = 0;
        }
    }
    open_.resize(64);
}

// Iterative depth-first search, so a board-sized corridor cannot overflow the stack. It
// also finds, for every square of the Mover's area, the parts its neighbours fall into
// without it: the part above it in the search tree (0), holding its parent and the squares
// its back edges reach, and the subtree of each child that reaches no higher than the
// square itself (1 + direction of the child); a subtree that reaches higher belongs to the
// part above.
void MoverArea::FindBlocks(int root) {
    blocksKnown_ = true;
    const std::size_t cells = passable_.size();
    tree_.assign(cells, Node{-1, 0});
    parts_.assign(cells * 4, NoPart);
    least_.assign(cells * 8, 0);
    std::vector<Frame>& stack = stack_;
    stack.clear();
    std::int32_t time = 0;
    tree_[std::size_t(root)] = {time, time};
    ++time;
    stack.push_back({root, links_[std::size_t(root)], 4, 0, {}, {}});
    while (!stack.empty()) {
        Frame& top = stack.back();
        const int v = top.square;
        Node& node = tree_[std::size_t(v)];
        std::uint8_t* parts = &parts_[std::size_t(v) * 4];
        if (top.next != 0) {
            const int k = std::countr_zero(top.next);
            top.next &= top.next - 1;
            const int u = v + offset_[k];
            Node& next = tree_[std::size_t(u)];
            if (next.discovered < 0) {
                top.childDirection[top.children] = std::uint8_t(k);
                top.childTime[top.children++] = time;
                next = {time, time};
                ++time;
                // Its links less the way back, which leads to the part above.
                parts_[std::size_t(u) * 4 + std::size_t(Opposite[k])] = 0;
                stack.push_back({u, links_[std::size_t(u)] & ~(1u << Opposite[k]), k, 0, {}, {}});
            } else if (next.discovered < node.discovered) {
                node.low = std::min(node.low, next.discovered);
                parts[k] = 0;
            } else {
                // Met again from below: it lies in the subtree of the last child found
                // before it, which is done.
                int c = top.children - 1;
                while (top.childTime[c] > next.discovered) --c;
                parts[k] = parts[top.childDirection[c]];
            }
            continue;
        }
        const Node done = node;
        const int came = top.came;
        stack.pop_back();
        if (!stack.empty()) {
            const int p = stack.back().square;
            Node& parent = tree_[std::size_t(p)];
            parent.low = std::min(parent.low, done.low);
            parts_[std::size_t(p) * 4 + std::size_t(came)] =
                done.low >= parent.discovered ? std::uint8_t(1 + came) : 0;
        }
    }
}

// The shortest walks between two sides need no search: two sides at a right angle meet on
// the square between them, opposite sides round the three squares to one side. Walks
// between two sides are as even as their distance (2). Without the square between sides
// at a right angle no walk of 4 is left, so the next is 6; without both ways round three
// squares opposite sides are at least 6 apart too.
void MoverArea::FindNearLeast(int square, std::uint8_t* least) {
    least[NearGeneration] = nearGeneration_;
    const std::uint8_t* passable = passable_.data() + square;
    const int up = offset_[0], down = offset_[1], left = offset_[2], right = offset_[3];
    auto corner = [&](int a, int b) -> std::uint8_t {
        if (!passable[offset_[a]] || !passable[offset_[b]]) return LeastCut;
        return passable[offset_[a] + offset_[b]] ? 2 : 6;
    };
    auto across = [&](int a, int b, int side, int other) -> std::uint8_t {
        const int oa = offset_[a], ob = offset_[b];
        if (!passable[oa] || !passable[ob]) return LeastCut;
        for (const int c : {side, other})
            if (passable[c] && passable[c + oa] && passable[c + ob]) return 4;
        return 6;
    };
    least[PairIndex[0][1]] = across(0, 1, left, right);
    least[PairIndex[2][3]] = across(2, 3, up, down);
    least[PairIndex[0][2]] = corner(0, 2);
    least[PairIndex[0][3]] = corner(0, 3);
    least[PairIndex[1][2]] = corner(1, 2);
    least[PairIndex[1][3]] = corner(1, 3);
}

// The same bounds, and not joined where the blocks part the sides.
void MoverArea::FindLeast(int square) {
    std::uint8_t* least = &least_[std::size_t(square) * 8];
    least[LeastKnown] = 1;
    const std::uint8_t* near = NearLeast(square);
    const std::uint8_t* parts = &parts_[std::size_t(square) * 4];
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            const int pair = PairIndex[a][b];
            const bool joined = parts[a] != NoPart && parts[a] == parts[b];
            least[pair] = joined ? near[pair] : LeastCut;
        }
    }
}

std::uint16_t& MoverArea::Remembered(int square, int a, int b) {
    Walks& walks = walks_[std::size_t(square)];
    if (walks.generation != walksGeneration_) {
        walks.generation = walksGeneration_;
        std::fill(std::begin(walks.around), std::end(walks.around), Unknown);
    }
    return walks.around[PairIndex[a][b]];
}

MoverArea::Bound MoverArea::QuickAround(int square, int a, int b) {
    const std::uint8_t least = Least(square)[PairIndex[a][b]];
    if (least == LeastCut) return {-1, true};
    if (least < 6) return {least, true};
    const std::uint16_t known = Remembered(square, a, b);
    if (known == Unknown) return {6, false};
    return {known == Cut ? -1 : std::int32_t(known), true};
}

MoverArea::Bound MoverArea::NearAround(int square, int a, int b) {
    const std::uint8_t least = NearLeast(square)[PairIndex[a][b]];
    if (least == LeastCut) return {-1, true};
    if (least < 6) return {least, true};
    const std::uint16_t known = Remembered(square, a, b);
    if (known == Unknown) return {6, false};
    return {known == Cut ? -1 : std::int32_t(known), true};
}

std::int32_t MoverArea::Around(int square, int a, int b) {
    const Bound near = NearAround(square, a, b);
    if (near.exact) return near.length;
    const std::int32_t walk = FindAround(square, a, b);
    Remembered(square, a, b) = walk < 0 ? Cut : std::uint16_t(walk);
    return walk;
}

std::size_t MoverArea::SearchLimit() const {
    return searchLimit_ != 0 ? searchLimit_ : std::max<std::size_t>(256, Cells() / 8);
}

std::int32_t MoverArea::FindAround(int square, int a, int b) {
    // Searches of their own until they have taken up a sixteenth of the board's squares;
    // from then on, or for a walk that reaches far or sides in two large parts, one pass
    // over the whole area answers whether two sides are joined.
    if (!blocksKnown_ && aroundWork_ < Cells() / 16) {
        // Most sides that are not joined are parted by a pocket, which a few squares from
        // its side close in; the walks that are left mostly stay near the square.
        std::int32_t walk = Probe(square, a, b, 64);
        if (walk == OverLimit) walk = Search(square, a, b, SearchLimit());
        if (walk != OverLimit) return walk;
    }
    EnsureBlocks();
    const std::uint8_t pa = parts_[std::size_t(square) * 4 + std::size_t(a)];
    const std::uint8_t pb = parts_[std::size_t(square) * 4 + std::size_t(b)];
    // Sides out of the Mover's area have no parts to tell; only a search does.
    if (pa != NoPart && pb != NoPart && pa != pb) return -1;
    return Search(square, a, b, std::size_t(-1));
}

std::int32_t MoverArea::Probe(int square, int a, int b, std::size_t limit) {
    const int from = square + offset_[b], to = square + offset_[a];
    const std::uint64_t stamp = std::uint64_t(NextStamp()) << 32;
    std::uint64_t* marks = marks_.data();
    marks[square] = stamp;  // reached at no cost, so nothing enters it
    marks[from] = stamp;
    probe_.clear();
    probe_.push_back(from);
    for (std::size_t head = 0; head < probe_.size(); ++head) {
        ++aroundWork_;
        const int v = probe_[head];
        const std::uint64_t mark = marks[v] + 1;
        unsigned todo = links_[std::size_t(v)];
        while (todo != 0) {
            const int k = std::countr_zero(todo);
            todo &= todo - 1;
            const int u = v + offset_[k];
            if (marks[u] >= stamp) continue;
            if (u == to) return std::int32_t(mark - stamp);
            marks[u] = mark;
            if (probe_.size() >= limit) return OverLimit;
            probe_.push_back(u);
        }
    }
    return -1;
}

std::int32_t MoverArea::Search(int square, int a, int b, std::size_t limit) {
    const int from = square + offset_[a], to = square + offset_[b];
    // A* with the distance along the axes, which never overestimates. Corridors, squares
    // with exactly two walkable neighbours, are walked through in one go from the square
    // before them to the one after, so only their ends are queued: the squares where a
    // way branches, ends, or meets the blocked square or the target. The estimate f =
    // walked + remaining keeps its evenness, so a queue's bucket is (f - first f) / 2.
    const int sx = square / pitch_, sy = square % pitch_;
    const int fx = sx + Dx[a], fy = sy + Dy[a], tx = sx + Dx[b], ty = sy + Dy[b];
    const std::uint64_t stamp = std::uint64_t(NextStamp()) << 32;
    const std::int32_t first = std::abs(fx - tx) + std::abs(fy - ty);
    const std::uint8_t* links = links_.data();
    std::uint64_t* marks = marks_.data();
    const int* offset = offset_;
    marks[from] = stamp;
    // The blocked square is marked as reached at no cost, so nothing enters it.
    marks[square] = stamp;
    std::size_t level = 0, levels = 1, reached = 1;
    open_[0].push_back({from, 0, fx, fy, 4});
    std::int32_t found = -1;
    for (;;) {
        while (level < levels && open_[level].empty()) ++level;
        if (level == levels) break;  // not reached: no walk
        if (reached > limit) {
            found = OverLimit;
            break;
        }
        const Open open = open_[level].back();
        open_[level].pop_back();
        ++aroundWork_;
        if (marks[open.square] != (stamp | std::uint32_t(open.walked))) continue;  // stale
        if (open.square == to) {
            found = open.walked;
            break;
        }
        // Back the way it came leads only to squares reached sooner.
        unsigned todo = links[open.square] & ~(1u << (open.came ^ 1));
        while (todo != 0) {
            const int k = std::countr_zero(todo);
            todo &= todo - 1;
            int v = open.square + offset[k], direction = k;
            std::int32_t walked = open.walked + 1;
            // Walkable (by the links) and not reached in this search as near as this.
            if (marks[v] - stamp <= std::uint64_t(walked)) continue;
            marks[v] = stamp | std::uint32_t(walked);
            ++reached;
            int x = open.x + Dx[k], y = open.y + Dy[k];
            bool ended = false;
            while (v != to && TwoWays[links[v]]) {
                // On through the corridor's other end; round a ring of corridor the marks
                // end the walk.
                direction = std::countr_zero(links[v] & ~(1u << (direction ^ 1)));
                v += offset[direction];
                ++walked;
                if (marks[v] - stamp <= std::uint64_t(walked)) {
                    ended = true;  // the blocked square, or met a walk no longer than this
                    break;
                }
                marks[v] = stamp | std::uint32_t(walked);
                ++reached;
                x += Dx[direction];
                y += Dy[direction];
            }
            if (ended) continue;
            const std::size_t at =
                std::size_t(walked + std::abs(x - tx) + std::abs(y - ty) - first) / 2;
            if (at >= open_.size()) open_.resize(at + 1);
            levels = std::max(levels, at + 1);
            open_[at].push_back({v, walked, x, y, direction});
        }
    }
    for (std::size_t i = level; i < levels; ++i) open_[i].clear();
    return found;
}

std::uint32_t MoverArea::NextStamp() {
    if (++stamp_ == 0) {
        std::fill(marks_.begin(), marks_.end(), 0u);
        stamp_ = 1;
    }
    return stamp_;
}

void MoverArea::StartFill(Fill& fill, int from, int blocked) {
    if (++fill.count == 0) {
        std::fill(fill.reach.begin(), fill.reach.end(), 0u);
        fill.count = 1;
    }
    fill.stamp = std::uint64_t(fill.count) << 32;
    fill.from = from;
    fill.blocked = blocked;
    fill.reach[std::size_t(from)] = fill.stamp;
    fill.queue.clear();
    fill.queue.push_back(from);
    fill.head = 0;
}

bool MoverArea::FillUntil(Fill& fill, int square) {
    if (square == fill.blocked) return false;
    std::uint64_t* reach = fill.reach.data();
    if (reach[square] >= fill.stamp) return true;
    for (; fill.head < fill.queue.size(); ++fill.head) {
        const int v = fill.queue[fill.head];
        const std::uint64_t mark = reach[v] + 1;
        bool found = false;
        for (int k = 0; k < 4; ++k) {
            const int u = v + offset_[k];
            if (!passable_[std::size_t(u)] || u == fill.blocked || reach[u] >= fill.stamp)
                continue;
            reach[u] = mark;
            fill.queue.push_back(u);
            found = found || u == square;
        }
        // The square's neighbours are all looked at, so the fill goes on from the next.
        if (found) {
            ++fill.head;
            return true;
        }
    }
    return false;
}

int MoverArea::FillUntilAny(Fill& fill, const int* directions, int count) {
    std::uint64_t* reach = fill.reach.data();
    const int blocked = fill.blocked;
    for (int i = 0; i < count; ++i)
        if (reach[blocked + offset_[directions[i]]] >= fill.stamp) return directions[i];
    for (; fill.head < fill.queue.size(); ++fill.head) {
        const int v = fill.queue[fill.head];
        const std::uint64_t mark = reach[v] + 1;
        int found = -1;
        for (int k = 0; k < 4; ++k) {
            const int u = v + offset_[k];
            if (!passable_[std::size_t(u)] || u == blocked || reach[u] >= fill.stamp) continue;
            reach[u] = mark;
            fill.queue.push_back(u);
            for (int i = 0; i < count && found < 0; ++i)
                if (u == blocked + offset_[directions[i]]) found = directions[i];
        }
        if (found >= 0) {
            ++fill.head;
            return found;
        }
    }
    return -1;
}

void MoverArea::WalksAround(int from, int blocked, std::int32_t lengths[4]) {
    int sides[4], count = 0;
    for (int d = 0; d < 4; ++d) {
        lengths[d] = -1;
        if (passable_[std::size_t(blocked + offset_[d])]) sides[count++] = d;
    }
    StartFill(startFill_, from, blocked);
    // The first side reached is joined to where the Mover stands, and so is every other
    // side joined to it round the blocked square: no fill has to run dry to show that a
    // side cannot be reached.
    const int first = FillUntilAny(startFill_, sides, count);
    if (first < 0) return;
    for (int i = 0; i < count; ++i) {
        const int d = sides[i], side = blocked + offset_[d];
        if (d != first && Around(blocked, first, d) < 0) continue;
        if (FillUntil(startFill_, side)) lengths[d] = startFill_.Length(side);
    }
}

void MoverArea::AppendWalk(int from, int to, int blocked, std::vector<std::int32_t>& steps) {
    // The first walk of a drag goes on with the fill that found the walks to each side.
    Fill& fill = startFill_.from == from && startFill_.blocked == blocked ? startFill_ : walkFill_;
    if (&fill == &walkFill_) StartFill(fill, from, blocked);
    if (!FillUntil(fill, to)) return;
    int current = to;
    std::uint64_t mark = fill.reach[std::size_t(to)];
    auto at = [&](int square) { return fill.reach[std::size_t(square)] == mark - 1; };
    while (mark > fill.stamp) {
        std::int32_t step;
        if (at(current - 1)) {
            current -= 1;
            step = MoveDown;
        } else if (at(current - pitch_)) {
            current -= pitch_;
            step = MoveRight;
        } else if (at(current + pitch_)) {
            current += pitch_;
            step = MoveLeft;
        } else {
            current += 1;
            step = MoveUp;
        }
        steps.push_back(PlannedWalk | step);
        --mark;
    }
}

}  // namespace bw
