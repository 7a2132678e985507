// The object search as it stood before it was rebuilt around walk lengths computed once
// per square: a fill per (square, side) state and a label-correcting queue. Kept so the
// tests can hold the new search to it, step record for step record, on boards far too
// large for the search as first written.
#include "engine/ReferencePathSearch.h"

#include "level/BreadthFirst.h"

#include <algorithm>
#include <vector>

namespace bw::test {

namespace {

// Push direction index 0 up, 1 down, 2 left, 3 right.
constexpr std::int32_t PushDirection[4] = {MoveUp, MoveDown, MoveLeft, MoveRight};
constexpr int Opposite[4] = {1, 0, 3, 2};
constexpr std::int8_t StartSide = 4;  // the start state: the Mover where he stands
constexpr std::uint8_t NoPart = 255;

class ReferenceSearch {
public:
    // False when the search does not apply: no object on the square, or not exactly one
    // Mover.
    bool Prepare(const Level& level, std::uint8_t objectX, std::uint8_t objectY) {
        if (!(level.GetSquare(objectX, objectY) & ObjectMask)) return false;
        int movers = 0;
        for (Square s : level.Squares())
            if (s & MoverMask) ++movers;
        std::uint8_t mx, my;
        if (movers != 1 || !level.FindMover(mx, my)) return false;

        width_ = level.GetWidth();
        height_ = level.GetHeight();
        pitch_ = height_ + 2;
        offset_[0] = -1;
        offset_[1] = 1;
        offset_[2] = -pitch_;
        offset_[3] = pitch_;
        const std::size_t cells = std::size_t(width_ + 2) * std::size_t(pitch_);
        passable_.assign(cells, 0);
        pushable_.assign(cells, 0);
        object_ = Index(objectX, objectY);
        mover_ = Index(mx, my);
        for (int x = 0; x < width_; ++x) {
            for (int y = 0; y < height_; ++y) {
                const int i = Index(x, y);
                Square code = level.GetSquare(std::uint8_t(x), std::uint8_t(y));
                // The dragged object and the Mover move; what lies under them stays.
                if (i == object_) code = Square(code >> 2);
                if (i == mover_) code = Square(code >> 4);
                passable_[i] = !(code & MoverBlockMask);
                pushable_[i] = (code & PushableMask) != 0;
            }
        }
        FindBlocks();
        stamp_.assign(cells, 0);
        distance_.assign(cells, 0);
        currentStamp_ = 0;
        StartDistances();
        return true;
    }

    std::optional<std::vector<std::int32_t>> Path(std::uint8_t targetX, std::uint8_t targetY,
                                                  PushOptimize optimize);
    void Targets(std::span<std::uint8_t, 256 * 256> targetMap);

private:
    struct Cost {
        std::int32_t pushes = -1;
        std::int32_t moves = -1;
    };
    struct Node {
        std::int32_t object;
        std::int32_t parent;
        std::int32_t pushes;
        std::int32_t moves;
        std::int8_t side;
    };

    int Index(int x, int y) const { return (x + 1) * pitch_ + (y + 1); }
    int Side(int object, int push) const { return object - offset_[push]; }

    // Blocks (biconnected components) of the squares the Mover can walk on, found once per
    // search: two sides of the object are joined around it exactly when their edges to the
    // object's square lie in the same block. This spares a fill that would only learn that
    // a side is cut off.
    void FindBlocks();
    // The part of the board around `square`, without it, that its neighbour in direction
    // k belongs to; equal parts are connected. NoPart for a neighbour that is no walkable
    // square of the Mover's area.
    std::uint8_t Part(int square, int k) const;

    // Breadth-first from `from` around the blocked square until every wanted square has
    // its distance; returns the stamp under which distance_ is valid.
    std::uint32_t Fill(int from, int blocked, const int* wanted, int wantedCount);
    void StartDistances();
    // Walk lengths from the Mover on `side` of `object` to each side; -1 when cut off.
    const std::int32_t* SideDistances(int object, int side);
    void AppendWalk(int from, int to, int blocked, std::vector<std::int32_t>& steps);

    int width_ = 0, height_ = 0, pitch_ = 0;
    int offset_[4] = {};
    int object_ = 0, mover_ = 0;
    std::vector<std::uint8_t> passable_, pushable_;
    std::vector<std::int32_t> discovered_, low_, finished_, parent_;
    std::vector<std::uint32_t> stamp_;
    std::vector<std::int32_t> distance_;
    std::vector<Reached<int>> queue_;
    std::uint32_t currentStamp_ = 0;
    std::int32_t startDistances_[4] = {-1, -1, -1, -1};
    std::vector<std::int32_t> sideDistances_;  // 16 per square; -2 while unknown
};

void ReferenceSearch::FindBlocks() {
    const std::size_t cells = passable_.size();
    discovered_.assign(cells, -1);
    low_.assign(cells, 0);
    finished_.assign(cells, 0);
    parent_.assign(cells, -1);
    struct Frame {
        int square;
        int next;
    };
    std::vector<Frame> stack;
    std::int32_t time = 0;
    discovered_[mover_] = low_[mover_] = time++;
    stack.push_back({mover_, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        const int v = top.square;
        if (top.next < 4) {
            const int u = v + offset_[top.next++];
            if (!passable_[u]) continue;
            if (discovered_[u] < 0) {
                parent_[u] = v;
                discovered_[u] = low_[u] = time++;
                stack.push_back({u, 0});
            } else if (u != parent_[v]) {
                low_[v] = std::min(low_[v], discovered_[u]);
            }
            continue;
        }
        finished_[v] = time - 1;
        stack.pop_back();
        if (!stack.empty()) {
            const int p = stack.back().square;
            low_[p] = std::min(low_[p], low_[v]);
        }
    }
}

std::uint8_t ReferenceSearch::Part(int square, int k) const {
    const int u = square + offset_[k];
    if (!passable_[u] || discovered_[u] < 0 || discovered_[square] < 0) return NoPart;
    if (discovered_[u] < discovered_[square]) return 0;  // an ancestor: the part above
    for (int c = 0; c < 4; ++c) {
        const int child = square + offset_[c];
        if (!passable_[child] || parent_[child] != square) continue;
        if (discovered_[child] <= discovered_[u] && discovered_[u] <= finished_[child])
            return low_[child] >= discovered_[square] ? std::uint8_t(1 + c) : 0;
    }
    return NoPart;
}

std::uint32_t ReferenceSearch::Fill(int from, int blocked, const int* wanted, int wantedCount) {
    const std::uint32_t s = ++currentStamp_;
    stamp_[from] = s;
    distance_[from] = 0;
    int missing = 0;
    for (int i = 0; i < wantedCount; ++i)
        if (wanted[i] != from) ++missing;
    // The border of the padded layout is never passable, so every offset stays inside.
    BreadthFirst(
        queue_, from,
        [this](int square, int direction, int& next) {
            next = square + offset_[direction];
            return true;
        },
        [&](int square, std::int32_t distance) {
            if (!passable_[square] || square == blocked || stamp_[square] == s) return false;
            stamp_[square] = s;
            distance_[square] = distance;
            for (int i = 0; i < wantedCount; ++i)
                if (wanted[i] == square) --missing;
            return true;
        },
        [&missing](int) { return missing == 0; });
    return s;
}

void ReferenceSearch::StartDistances() {
    int wanted[4];
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const int side = Side(object_, i);
        if (passable_[side]) wanted[count++] = side;
    }
    const std::uint32_t s = Fill(mover_, object_, wanted, count);
    for (int i = 0; i < 4; ++i) {
        const int side = Side(object_, i);
        startDistances_[i] = (passable_[side] && stamp_[side] == s) ? distance_[side] : -1;
    }
}

const std::int32_t* ReferenceSearch::SideDistances(int object, int side) {
    std::int32_t* d = &sideDistances_[(std::size_t(object) * 4 + std::size_t(side)) * 4];
    if (d[0] != -2) return d;
    const int from = Side(object, side);
    const std::uint8_t fromPart = Part(object, Opposite[side]);
    int wanted[4];
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        d[i] = -1;
        if (i == side) {
            d[i] = 0;
            continue;
        }
        const int to = Side(object, i);
        if (passable_[to] && fromPart != NoPart && Part(object, Opposite[i]) == fromPart)
            wanted[count++] = to;
    }
    if (count == 0) return d;
    const std::uint32_t s = Fill(from, object, wanted, count);
    for (int i = 0; i < 4; ++i) {
        const int to = Side(object, i);
        if (i != side && stamp_[to] == s && passable_[to]) d[i] = distance_[to];
    }
    return d;
}

void ReferenceSearch::AppendWalk(int from, int to, int blocked, std::vector<std::int32_t>& steps) {
    const std::uint32_t s = Fill(from, blocked, &to, 1);
    if (stamp_[to] != s) return;
    int current = to;
    std::int32_t d = distance_[to];
    auto at = [&](int square) { return stamp_[square] == s && distance_[square] == d - 1; };
    while (d > 0) {
        // Same preference as a walk: above, left, right, below.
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
        --d;
    }
}

std::optional<std::vector<std::int32_t>> ReferenceSearch::Path(std::uint8_t targetX,
                                                          std::uint8_t targetY,
                                                          PushOptimize optimize) {
    const bool inside = targetX < width_ && targetY < height_;
    if (!inside) return std::nullopt;
    const int target = Index(targetX, targetY);

    // Fewest pushes from each square to the target, Mover ignored: a lower bound on what
    // any continuation still costs.
    std::vector<std::int32_t> toTarget(passable_.size(), -1);
    {
        std::vector<int> queue{target};
        toTarget[target] = 0;
        if (!pushable_[target]) queue.clear();
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int q = queue[head];
            for (int i = 0; i < 4; ++i) {
                const int from = q - offset_[i];
                if (!pushable_[from] || !passable_[from - offset_[i]] || toTarget[from] >= 0)
                    continue;
                toTarget[from] = toTarget[q] + 1;
                queue.push_back(from);
            }
        }
    }

    const bool movesFirst = optimize != PushOptimize::Pushes;
    auto better = [movesFirst](std::int32_t p, std::int32_t m, std::int32_t bp, std::int32_t bm) {
        return movesFirst ? (m < bm || (m == bm && p < bp)) : (p < bp || (p == bp && m < bm));
    };

    sideDistances_.assign(passable_.size() * 16, -2);
    std::vector<Cost> table(passable_.size() * 4);
    std::vector<Node> nodes;
    std::vector<std::int32_t> newest(passable_.size() * 4, -1);
    nodes.push_back({object_, -1, 0, 0, StartSide});
    int best = -1;
    for (std::size_t head = 0; head < nodes.size(); ++head) {
        const Node node = nodes[head];
        if (node.object == target &&
            (best < 0 || better(node.pushes, node.moves, nodes[best].pushes, nodes[best].moves)))
            best = int(head);
        // A result is replaced only by a strictly better one, so a state none of whose
        // continuations can become the kept result need not be expanded; the costs it
        // would write into the table are worse than any that decide between results.
        // Such a state is one reached again more cheaply since it was queued, ...
        if (node.side != StartSide &&
            newest[std::size_t(node.object) * 4 + std::size_t(node.side)] != std::int32_t(head))
            continue;
        // ... one from which the target cannot be reached, ...
        const std::int32_t remaining = toTarget[node.object];
        if (remaining < 0) continue;
        // ... or one whose cheapest continuation is worse than the best result so far.
        if (best >= 0) {
            const std::int32_t least = std::max(remaining, 1);
            if (better(nodes[best].pushes, nodes[best].moves, node.pushes + least,
                       node.moves + least))
                continue;
        }
        const std::int32_t* walk =
            node.side == StartSide ? startDistances_ : SideDistances(node.object, node.side);
        for (int i = 0; i < 4; ++i) {
            if (walk[i] < 0) continue;
            const std::int32_t moves = node.moves + walk[i];
            Cost& entry = table[std::size_t(node.object) * 4 + std::size_t(i)];
            if (entry.pushes >= 0 && !better(node.pushes, moves, entry.pushes, entry.moves))
                continue;
            entry = {node.pushes, moves};
            const int to = node.object + offset_[i];
            if (pushable_[to]) {
                newest[std::size_t(to) * 4 + std::size_t(i)] = std::int32_t(nodes.size());
                nodes.push_back({to, std::int32_t(head), node.pushes + 1, moves + 1,
                                 std::int8_t(i)});
            }
        }
    }
    if (best < 0) return std::nullopt;

    // Last step first, as the redo list holds it.
    std::vector<std::int32_t> path;
    for (int n = best; nodes[n].parent >= 0; n = nodes[n].parent) {
        const Node& node = nodes[n];
        const Node& parent = nodes[node.parent];
        path.push_back(PlannedPush | PushDirection[node.side]);
        const int from =
            parent.side == StartSide ? mover_ : Side(parent.object, parent.side);
        AppendWalk(from, Side(parent.object, node.side), parent.object, path);
    }
    MarkGroup(path);
    return path;
}

void ReferenceSearch::Targets(std::span<std::uint8_t, 256 * 256> targetMap) {
    std::vector<std::uint8_t> reached(passable_.size(), 0);
    std::vector<std::uint8_t> seen(passable_.size() * 4, 0);
    std::vector<std::int32_t> queue;  // square * 4 + side of the Mover
    auto pushFrom = [&](int object, int i) {
        const int to = object + offset_[i];
        if (!pushable_[to]) return;
        const std::size_t state = std::size_t(to) * 4 + std::size_t(i);
        if (seen[state]) return;
        seen[state] = 1;
        queue.push_back(std::int32_t(state));
    };
    for (int i = 0; i < 4; ++i) {
        if (startDistances_[i] < 0) continue;
        reached[object_] = 1;
        pushFrom(object_, i);
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int object = queue[head] / 4, side = queue[head] % 4;
        reached[object] = 1;
        const std::uint8_t fromPart = Part(object, Opposite[side]);
        for (int i = 0; i < 4; ++i) {
            if (i == side || (fromPart != NoPart && passable_[Side(object, i)] &&
                              Part(object, Opposite[i]) == fromPart))
                pushFrom(object, i);
        }
    }
    for (int x = 0; x < width_; ++x)
        for (int y = 0; y < height_; ++y)
            targetMap[MapIndex(std::uint8_t(x), std::uint8_t(y))] = reached[Index(x, y)];
}

}  // namespace

std::optional<std::vector<std::int32_t>> ReferenceFindPushPath(
    const Level& level, std::uint8_t objectX, std::uint8_t objectY, std::uint8_t targetX,
    std::uint8_t targetY, PushOptimize optimize) {
    ReferenceSearch search;
    if (!search.Prepare(level, objectX, objectY)) return std::nullopt;
    return search.Path(targetX, targetY, optimize);
}

bool ReferenceFindPossibleTargets(const Level& level, std::uint8_t objectX,
                                  std::uint8_t objectY,
                                  std::span<std::uint8_t, 256 * 256> targetMap) {
    ReferenceSearch search;
    if (!search.Prepare(level, objectX, objectY)) return false;
    search.Targets(targetMap);
    return true;
}

}  // namespace bw::test
