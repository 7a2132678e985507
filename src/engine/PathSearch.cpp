#include "engine/PathSearch.h"

#include "engine/MoverArea.h"
#include "level/BreadthFirst.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

namespace bw {

// ---- Flood fill and walks ------------------------------------------------------------

void ClearDistances(const Level& level, DistanceMap& distances) {
    for (int x = 0; x < level.GetWidth(); ++x)
        std::fill_n(distances.begin() + std::ptrdiff_t(x) * 256, level.GetHeight(), -1);
}

namespace {

void Fill(const Level& level, DistanceMap& distances, std::uint8_t startX, std::uint8_t startY,
          const std::uint8_t* targetX, const std::uint8_t* targetY, Square blockMask,
          const SquareGrid* squares) {
    const int width = level.GetWidth(), height = level.GetHeight();
    std::vector<Reached<BoardCell>> queue;
    queue.reserve(std::size_t(width) * height + 1);
    distances[MapIndex(startX, startY)] = 0;
    BreadthFirst(
        queue, BoardCell{startX, startY}, BoardNeighbours(width, height),
        [&](BoardCell cell, std::int32_t distance) {
            const std::size_t index = MapIndex(cell.x, cell.y);
            const Square code = squares ? (*squares)[index] : level.GetSquare(cell.x, cell.y);
            if (code & blockMask) return false;
            const std::int32_t known = distances[index];
            if (known != -1 && known <= distance) return false;
            distances[index] = distance;
            return true;
        },
        [&](BoardCell cell) { return targetX && cell.x == *targetX && cell.y == *targetY; });
}

}  // namespace

void FloodFill(const Level& level, DistanceMap& distances, std::uint8_t startX,
               std::uint8_t startY, Square blockMask, const SquareGrid* squares) {
    Fill(level, distances, startX, startY, nullptr, nullptr, blockMask, squares);
}

void FloodFillTo(const Level& level, DistanceMap& distances, std::uint8_t startX,
                 std::uint8_t startY, std::uint8_t targetX, std::uint8_t targetY,
                 Square blockMask, const SquareGrid* squares) {
    Fill(level, distances, startX, startY, &targetX, &targetY, blockMask, squares);
}

void AppendWalkSteps(const Level& level, const DistanceMap& distances, std::uint8_t x,
                     std::uint8_t y, std::vector<std::int32_t>& steps) {
    const int width = level.GetWidth(), height = level.GetHeight();
    if (x >= width || y >= height) return;
    int cx = x, cy = y;
    std::int32_t d = distances[MapIndex(x, y)];
    auto at = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < width && py < height &&
               distances[MapIndex(std::uint8_t(px), std::uint8_t(py))] == d - 1;
    };
    while (d > 0) {
        // The predecessor's side decides the step: coming from above is a step down.
        std::int32_t step;
        if (at(cx, cy - 1)) {
            --cy;
            step = MoveDown;
        } else if (at(cx - 1, cy)) {
            --cx;
            step = MoveRight;
        } else if (at(cx + 1, cy)) {
            ++cx;
            step = MoveLeft;
        } else if (at(cx, cy + 1)) {
            ++cy;
            step = MoveUp;
        } else {
            return;  // not a map a fill produced
        }
        steps.push_back(PlannedWalk | step);
        --d;
    }
}

void MarkGroup(std::vector<std::int32_t>& steps) {
    if (steps.empty()) return;
    steps.back() = (steps.back() & ~MoveGroupInner) | MoveGroupFirst;
    steps.front() = (steps.front() & ~MoveGroupInner) | MoveGroupLast;
}

// ---- Object search -------------------------------------------------------------------
//
// A search state is the board with the one object moved and the Mover beside it, so it is
// kept as (object square, side): every other object stays where it was, and the Mover's
// walks around the object come from one MoverArea built per search.
//
// The queue of the search as the rules state it expands a state again whenever a cheaper
// way to it turns up, and keeps, among results of equal cost, the one found first. Both
// can be had without the re-expansions:
//  - the costs it ends with are the least costs, which a search in cost order finds with
//    one expansion per state. Only states on a cheapest way to the target matter, so the
//    search is an A*, its estimate the cost of the rest of the way if every walk round
//    the object were as short as the squares next to it allow;
//  - a state's cheapest node is created by the first node expanded whose cost plus the
//    walk and push equals that least cost, and such a parent holds the least cost of its
//    own state. The queue is first-in first-out and every push adds one push, so nodes
//    are expanded push count by push count, and within one count in the order their
//    parents were, each parent's children by push direction. Of two cheapest nodes with
//    the same push count, the one found first is therefore the one whose sequence of push
//    directions, along cheapest pushes from the start, comes first in that order; and all
//    cheapest results have the same push count. The kept result is the end of the first
//    such sequence, which is followed from the start, one push at a time, through the
//    states from which a cheapest result can still be reached.

namespace {

// Push direction index 0 up, 1 down, 2 left, 3 right.
constexpr std::int32_t PushDirection[4] = {MoveUp, MoveDown, MoveLeft, MoveRight};
constexpr int Opposite[4] = {1, 0, 3, 2};
constexpr std::uint64_t Unreached = ~std::uint64_t(0);
constexpr std::uint32_t NoEstimate = ~std::uint32_t(0);

// A priority queue for keys that never fall below the last one taken: each key waits in
// the bucket of the highest bit in which it differs from that one.
class RadixHeap {
public:
    struct Entry {
        std::uint64_t key;
        std::int32_t state;
        std::int32_t from;  // >= 0: a put-off push from that state
    };

    void Clear() {
        for (std::vector<Entry>& bucket : buckets_) bucket.clear();
        last_ = 0;
        size_ = 0;
    }
    bool Empty() const { return size_ == 0; }
    void Push(const Entry& entry) {
        buckets_[Bucket(entry.key ^ last_)].push_back(entry);
        ++size_;
    }
    Entry Pop() {
        if (buckets_[0].empty()) {
            std::size_t i = 1;
            while (buckets_[i].empty()) ++i;
            std::vector<Entry>& bucket = buckets_[i];
            last_ = bucket.front().key;
            for (const Entry& entry : bucket) last_ = std::min(last_, entry.key);
            for (const Entry& entry : bucket) buckets_[Bucket(entry.key ^ last_)].push_back(entry);
            bucket.clear();
        }
        const Entry entry = buckets_[0].back();
        buckets_[0].pop_back();
        --size_;
        return entry;
    }

private:
    static std::size_t Bucket(std::uint64_t difference) {
        return std::size_t(std::bit_width(difference));
    }

    std::array<std::vector<Entry>, 65> buckets_;
    std::uint64_t last_ = 0;
    std::size_t size_ = 0;
};

class PushSearch {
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
        area_.Build(level, objectX, objectY, mx, my);
        object_ = area_.Index(objectX, objectY);
        mover_ = area_.Index(mx, my);
        start_ = int(area_.Cells() * 4);
        best_ = Unreached;
        return true;
    }

    std::optional<std::vector<std::int32_t>> Path(std::uint8_t targetX, std::uint8_t targetY,
                                                  PushOptimize optimize);
    void Targets(std::span<std::uint8_t, 256 * 256> targetMap);

private:
    // A state is square * 4 + side: the object on the square, pushed there in direction
    // `side`, so the Mover stands where that push started. start_ is the state at the
    // beginning, with the Mover where he stands.
    int SquareOf(int state) const { return state == start_ ? object_ : state >> 2; }

    // The walk from the Mover's place in the state to the side a push in direction `push`
    // starts from; -1 when he cannot get there.
    std::int32_t Walk(int state, int push) {
        if (state == start_) return startWalks_[push];
        const int side = state & 3;
        if (side == push) return 0;
        return area_.Around(state >> 2, Opposite[side], Opposite[push]);
    }

    // Cost keys compare as the optimize mode orders costs: moves then pushes, or pushes
    // then moves.
    std::uint64_t Step(std::int32_t walk) const {
        return movesFirst_ ? ((std::uint64_t(walk) + 1) << 32) + 1
                           : (std::uint64_t(1) << 32) + std::uint64_t(walk) + 1;
    }

    void FindStartWalks();
    // The same walk if it is known without a search of its own, else a lower bound.
    MoverArea::Bound QuickWalk(int state, int push) {
        if (state == start_) return {startWalks_[push], true};
        const int side = state & 3;
        if (side == push) return {0, true};
        // Once the blocks are known they settle every pair of sides that is not joined.
        return area_.BlocksKnown() ? area_.QuickAround(state >> 2, Opposite[side], Opposite[push])
                                   : area_.NearAround(state >> 2, Opposite[side], Opposite[push]);
    }

    // Relaxes the pushes out of a state whose least cost is known: exact(child, key) for a
    // child whose cost went down, later(child, key) for a push after a walk that needs a
    // search of its own, with the least cost that walk allows; the key adds the estimate.
    template <typename Exact, typename Later>
    void Expand(int state, Exact&& exact, Later&& later);
    // Works out a put-off push once it is taken: true when it lowered the child's cost.
    bool Resolve(int child, int from);
    // Least costs of the states that may lie on a cheapest way to the target: false when
    // the target is never reached.
    bool LeastCosts(int target);
    // Whether the push from `from` to `state` lies on a cheapest way to `state`.
    bool Cheapest(int from, int state);
    // The states of the kept result's path, result first, by the pass described above.
    std::vector<std::int32_t> FirstCheapestPath(int target);

    // The tables below serve search after search. Each search puts back what it touched
    // when the next one starts, so a search costs what it visits, not what the board
    // holds.
    void Tidy();
    void SetCost(int state, std::uint64_t cost) {
        std::uint64_t& entry = cost_[std::size_t(state)];
        if (entry == Unreached) touchedCosts_.push_back(state);
        entry = cost;
    }
    // The pass backwards touches most states it may need at all, so its table carries
    // the search's generation in the top byte of each entry instead of a list: generations
    // only grow until the table is cleared, so an entry of an earlier search reads as a
    // count of 2^24 or more, which no count reaches (they stay below the states times the
    // dearest turn).
    std::uint32_t Stamp() const { return estimateGeneration_ << 24; }
    std::uint32_t Estimate(int state) const { return estimate_[std::size_t(state)] - Stamp(); }
    void SetEstimate(int state, std::uint32_t estimate) {
        estimate_[std::size_t(state)] = Stamp() | estimate;
    }
    bool Has(int state, std::uint8_t flag) const { return (flags_[std::size_t(state)] & flag) != 0; }
    static constexpr std::uint8_t Settled = 1;  // the state's cost is its least cost
    static constexpr std::uint8_t Leads = 2;    // on a cheapest way to the kept result

    // Both estimates come from passes backwards from the target that go only as far as the
    // search needs: a state the pass has not met yet gets the least count it may still
    // have, which keeps the estimate one that never overestimates and never drops by more
    // than a step costs, as the search requires. A pass that is over has met every state
    // that leads to the target at all.
    //
    // Fewest pushes, breadth-first over squares.
    void StartPushes(int target);
    std::uint32_t PushBound(int square);
    // On until the square is met or every square not met is at least `until` away.
    void AdvancePushes(int square, std::uint32_t until);
    // Fewest moves if every walk round the object were as short as its lower bound:
    // Dijkstra's search over states with one bucket per move count; a push costs one move
    // and a turn the least its walk can cost, at most 6, so eight buckets on a ring hold
    // every count still waiting.
    void StartEstimates(int target);
    void NextEstimateLevel();
    std::uint32_t MoveBound(int state);
    void AdvanceEstimates(int state, std::uint32_t until);
    // The estimate of the rest as a cost key, in the order of the optimize mode; Unreached
    // when no way leads from the state to the target.
    std::uint64_t Rest(int state) {
        const std::uint32_t pushes = PushBound(state >> 2);
        if (pushes == NoEstimate) return Unreached;
        const std::uint32_t moves = MoveBound(state);
        if (moves == NoEstimate) return Unreached;
        return movesFirst_ ? (std::uint64_t(moves) << 32) + pushes
                           : (std::uint64_t(pushes) << 32) + moves;
    }
    // Takes the passes on so that the state's estimates are exact, or grow by a quarter.
    void Refine(int state);

    MoverArea area_;
    int object_ = 0, mover_ = 0, start_ = 0;
    bool movesFirst_ = true;
    std::int32_t startWalks_[4] = {-1, -1, -1, -1};
    // Per state; only states with a cost carry flags.
    std::vector<std::uint64_t> cost_;       // Unreached while none is known
    std::vector<std::uint8_t> flags_;       // Settled, Leads
    std::vector<std::int32_t> touchedCosts_;
    std::vector<std::uint32_t> estimate_;   // the pass backwards: generation, count
    std::uint32_t estimateGeneration_ = 0;
    // Per square: fewest pushes to the target, Mover ignored; -1: not met. The squares
    // met are those in pushQueue_.
    std::vector<std::int32_t> toTarget_;
    std::vector<std::int32_t> pushQueue_;
    std::size_t pushHead_ = 0;
    std::array<std::vector<std::int32_t>, 8> ring_;
    std::uint32_t level_ = 0;  // move counts below it are done, and those equal to it final
    std::size_t waiting_ = 0;
    std::vector<std::uint8_t> reached_, seen_;  // per square and per state, for Targets
    std::vector<std::int32_t> queue_;
    RadixHeap heap_;
    std::uint64_t best_ = Unreached;      // cost of the cheapest result
};

void PushSearch::Tidy() {
    // Where a search touched much of a table, filling it whole is quicker than going
    // through the list.
    auto reset = [](auto& table, const std::vector<std::int32_t>& touched, auto value) {
        if (touched.size() > table.size() / 16)
            std::fill(table.begin(), table.end(), value);
        else
            for (const std::int32_t i : touched) table[std::size_t(i)] = value;
    };
    reset(cost_, touchedCosts_, Unreached);
    reset(flags_, touchedCosts_, std::uint8_t(0));
    reset(toTarget_, pushQueue_, std::int32_t(-1));
    touchedCosts_.clear();
    pushQueue_.clear();
    const std::size_t states = std::size_t(start_) + 1;
    if (cost_.size() < states) {
        cost_.resize(states, Unreached);
        flags_.resize(states, 0);
        estimate_.resize(states, 0);
    }
    if (toTarget_.size() < area_.Cells()) toTarget_.resize(area_.Cells(), -1);
    if (++estimateGeneration_ == 256) {
        std::fill(estimate_.begin(), estimate_.end(), 0u);
        estimateGeneration_ = 1;
    }
}

void PushSearch::FindStartWalks() {
    // The side a push in direction i starts from is the object's neighbour the other way.
    std::int32_t lengths[4];
    area_.WalksAround(mover_, object_, lengths);
    for (int i = 0; i < 4; ++i) startWalks_[i] = lengths[Opposite[i]];
}

void PushSearch::StartPushes(int target) {
    pushQueue_.push_back(target);
    pushHead_ = 0;
    toTarget_[std::size_t(target)] = 0;
}

std::uint32_t PushSearch::PushBound(int square) {
    const std::int32_t pushes = toTarget_[std::size_t(square)];
    if (pushes >= 0) return std::uint32_t(pushes);
    if (pushHead_ == pushQueue_.size()) return NoEstimate;
    // Every square as near as the next one to take up has been met.
    return std::uint32_t(toTarget_[std::size_t(pushQueue_[pushHead_])]) + 1;
}

void PushSearch::AdvancePushes(int square, std::uint32_t until) {
    while (pushHead_ < pushQueue_.size() && toTarget_[std::size_t(square)] < 0) {
        const int q = pushQueue_[pushHead_];
        const std::int32_t pushes = toTarget_[std::size_t(q)];
        if (std::uint32_t(pushes) + 1 >= until) return;
        ++pushHead_;
        for (int i = 0; i < 4; ++i) {
            const int from = q - area_.Offset(i);
            if (!area_.Pushable(from) || !area_.Passable(from - area_.Offset(i))) continue;
            std::int32_t& entry = toTarget_[std::size_t(from)];
            if (entry >= 0) continue;
            entry = pushes + 1;
            pushQueue_.push_back(from);
        }
    }
}

void PushSearch::StartEstimates(int target) {
    for (std::vector<std::int32_t>& bucket : ring_) bucket.clear();
    level_ = 0;
    waiting_ = 0;
    for (int i = 0; i < 4; ++i) {
        const int state = target * 4 + i;
        SetEstimate(state, 0);
        ring_[0].push_back(state);
        ++waiting_;
    }
}

void PushSearch::NextEstimateLevel() {
    // The pair of neighbours a turn from a side to a push joins.
    static constexpr auto turns = [] {
        std::array<std::array<std::uint8_t, 4>, 4> pairs{};
        for (int side = 0; side < 4; ++side)
            for (int push = 0; push < 4; ++push)
                if (side != push)
                    pairs[std::size_t(side)][std::size_t(push)] =
                        std::uint8_t(MoverArea::PairIndex[Opposite[side]][Opposite[push]]);
        return pairs;
    }();
    const std::uint32_t moves = level_, stamp = Stamp();
    std::uint32_t* const estimates = estimate_.data();
    std::vector<std::int32_t>& bucket = ring_[moves & 7];
    for (std::size_t k = 0; k < bucket.size(); ++k) {
        const int state = bucket[k];
        if (estimates[state] - stamp != moves) continue;  // found shorter since
        const int push = state & 3;
        // The push into this state started with the object one square back.
        const int square = (state >> 2) - area_.Offset(push);
        if (!area_.Pushable(square)) continue;
        // Once the blocks are known they tell pairs of sides that are not joined, which
        // keeps the estimate from leading through them; either way each bound is at
        // most the walk.
        const std::uint8_t* least =
            area_.BlocksKnown() ? area_.Least(square) : area_.NearLeast(square);
        std::uint32_t* const sides = estimates + std::size_t(square) * 4;
        for (int side = 0; side < 4; ++side) {
            const std::uint32_t walk =
                side == push ? 0 : least[turns[std::size_t(side)][std::size_t(push)]];
            if (walk == MoverArea::LeastCut) continue;
            const std::uint32_t m = moves + 1 + walk;
            if (sides[side] - stamp <= m) continue;
            sides[side] = stamp | m;
            ring_[m & 7].push_back(square * 4 + side);
            ++waiting_;
        }
    }
    waiting_ -= bucket.size();
    bucket.clear();
    ++level_;
}

std::uint32_t PushSearch::MoveBound(int state) {
    // Every step costs at least one move, so the counts of the level being taken up are
    // final too.
    const std::uint32_t estimate = Estimate(state);
    if (estimate <= level_) return estimate;  // not met reads as more
    return waiting_ == 0 ? NoEstimate : level_ + 1;
}

void PushSearch::AdvanceEstimates(int state, std::uint32_t until) {
    while (waiting_ > 0 && Estimate(state) > level_ && level_ + 1 < until)
        NextEstimateLevel();
}

void PushSearch::Refine(int state) {
    const int square = state >> 2;
    const std::uint32_t pushes = PushBound(square);
    if (pushes != NoEstimate && toTarget_[std::size_t(square)] < 0)
        AdvancePushes(square, pushes + 1 + pushes / 4);
    const std::uint32_t moves = MoveBound(state);
    if (moves != NoEstimate && Estimate(state) > level_)
        AdvanceEstimates(state, moves + 1 + moves / 4);
}

template <typename Exact, typename Later>
void PushSearch::Expand(int state, Exact&& exact, Later&& later) {
    const int square = SquareOf(state);
    const std::uint64_t cost = cost_[std::size_t(state)];
    for (int i = 0; i < 4; ++i) {
        const int to = square + area_.Offset(i);
        // A state from which no push sequence reaches the target leads to no result.
        const int child = to * 4 + i;
        if (!area_.Pushable(to)) continue;
        if (Has(child, Settled)) continue;
        const std::uint64_t rest = Rest(child);
        if (rest == Unreached) continue;
        const MoverArea::Bound walk = QuickWalk(state, i);
        if (walk.length < 0) continue;
        const std::uint64_t c = cost + Step(walk.length);
        if (c >= cost_[std::size_t(child)]) continue;
        if (walk.exact) {
            SetCost(child, c);
            exact(child, c + rest);
        } else {
            later(child, c + rest);
        }
    }
}

bool PushSearch::Resolve(int child, int from) {
    const std::int32_t walk = Walk(from, child & 3);
    if (walk < 0) return false;
    const std::uint64_t c = cost_[std::size_t(from)] + Step(walk);
    if (c >= cost_[std::size_t(child)]) return false;
    SetCost(child, c);
    return true;
}

bool PushSearch::LeastCosts(int target) {
    // A* in the order of the optimize mode. The estimate of what is still to come is, for
    // the pushes, the fewest pushes to the target with the Mover ignored, and for the
    // moves the estimate found backwards from the target; both never exceed the true rest
    // and never drop by more than a step costs, so a state on a cheapest way to a result
    // never has cost plus estimate above the result's cost, and the search stops there.
    // A walk round the object that needs a search of its own is put off: its push waits
    // with the least the walk can cost and is worked out only when taken before its child
    // has its least cost.
    RadixHeap& queue = heap_;
    queue.Clear();
    auto expand = [&](int state) {
        Expand(
            state, [&](int child, std::uint64_t key) { queue.Push({key, child, -1}); },
            [&](int child, std::uint64_t key) { queue.Push({key, child, state}); });
    };
    flags_[std::size_t(start_)] |= Settled;
    expand(start_);
    while (!queue.Empty()) {
        const RadixHeap::Entry entry = queue.Pop();
        if (entry.key > best_) break;  // at the target the estimate is 0
        if (Has(entry.state, Settled)) continue;
        if (entry.from >= 0 && !Resolve(entry.state, entry.from)) continue;
        // An estimate the passes backwards had not reached yet may have grown since the
        // entry was made; a state is settled only with its estimate exact.
        Refine(entry.state);
        const std::uint64_t rest = Rest(entry.state);
        if (rest == Unreached) continue;
        const std::uint64_t cost = cost_[std::size_t(entry.state)];
        const std::uint64_t k = cost + rest;
        if (k < entry.key) continue;  // a cheaper entry came first
        if (k > entry.key) {
            // Dearer than its bound or than its estimate was: it waits again.
            queue.Push({k, entry.state, -1});
            continue;
        }
        flags_[std::size_t(entry.state)] |= Settled;
        if ((entry.state >> 2) == target) {
            best_ = std::min(best_, cost);
            continue;
        }
        expand(entry.state);
    }
    return best_ != Unreached;
}

bool PushSearch::Cheapest(int from, int state) {
    if (!Has(from, Settled)) return false;
    const std::uint64_t cost = cost_[std::size_t(from)], wanted = cost_[std::size_t(state)];
    const MoverArea::Bound bound = QuickWalk(from, state & 3);
    if (bound.length < 0 || cost + Step(bound.length) > wanted) return false;
    const std::int32_t walk = bound.exact ? bound.length : Walk(from, state & 3);
    return cost + Step(walk) == wanted;
}

std::vector<std::int32_t> PushSearch::FirstCheapestPath(int target) {
    // Backwards from the cheapest results along cheapest pushes: the states that lead to
    // one. Costs only grow along a path, so these are all cheaper than the result.
    std::vector<std::int32_t>& queue = queue_;
    queue.clear();
    for (int i = 0; i < 4; ++i) {
        const int state = target * 4 + i;
        if (Has(state, Settled) && cost_[std::size_t(state)] == best_) {
            flags_[std::size_t(state)] |= Leads;
            queue.push_back(state);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int state = queue[head];
        const int square = (state >> 2) - area_.Offset(state & 3);
        for (int side = 0; side <= 4; ++side) {
            const int from = side == 4 ? (square == object_ ? start_ : -1) : square * 4 + side;
            if (from < 0 || Has(from, Leads) || !Cheapest(from, state)) continue;
            flags_[std::size_t(from)] |= Leads;
            if (from != start_) queue.push_back(from);
        }
    }

    // Forwards from the start: at each state the first push direction that keeps to them.
    std::vector<std::int32_t> path{start_};
    for (int state = start_; SquareOf(state) != target;) {
        const int square = SquareOf(state);
        int chosen = -1;
        for (int i = 0; i < 4 && chosen < 0; ++i) {
            const int to = square + area_.Offset(i);
            if (!area_.Pushable(to)) continue;
            const int child = to * 4 + i;
            if (Has(child, Leads) && Cheapest(state, child)) chosen = child;
        }
        if (chosen < 0) return {};  // not reached: every state that leads on has a push on
        path.push_back(chosen);
        state = chosen;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

std::optional<std::vector<std::int32_t>> PushSearch::Path(std::uint8_t targetX,
                                                          std::uint8_t targetY,
                                                          PushOptimize optimize) {
    if (targetX >= area_.Width() || targetY >= area_.Height()) return std::nullopt;
    const int target = area_.Index(targetX, targetY);
    if (target == object_) return std::vector<std::int32_t>{};
    movesFirst_ = optimize != PushOptimize::Pushes;
    if (!area_.Pushable(target)) return std::nullopt;
    Tidy();
    // No push sequence at all brings the object there, whatever the Mover does.
    StartPushes(target);
    AdvancePushes(object_, NoEstimate);
    if (toTarget_[std::size_t(object_)] < 0) return std::nullopt;
    FindStartWalks();

    SetCost(start_, 0);
    StartEstimates(target);
    if (!LeastCosts(target)) return std::nullopt;
    const std::vector<std::int32_t> states = FirstCheapestPath(target);
    if (states.empty()) return std::nullopt;

    // Last step first, as the redo list holds it.
    std::vector<std::int32_t> path;
    for (std::size_t k = 0; k + 1 < states.size(); ++k) {
        const int state = states[k], from = states[k + 1];
        const int side = state & 3;
        path.push_back(PlannedPush | PushDirection[side]);
        const int at = SquareOf(from);
        const int walkFrom = from == start_ ? mover_ : at - area_.Offset(from & 3);
        area_.AppendWalk(walkFrom, at - area_.Offset(side), at, path);
    }
    MarkGroup(path);
    return path;
}

void PushSearch::Targets(std::span<std::uint8_t, 256 * 256> targetMap) {
    // Which squares the object reaches does not depend on costs: a breadth-first pass over
    // the states, each side joined to the Mover's by the blocks of his area.
    const std::size_t cells = area_.Cells();
    std::vector<std::uint8_t>& reached = reached_;
    std::vector<std::uint8_t>& seen = seen_;
    reached.assign(cells, 0);
    seen.assign(cells * 4, 0);
    std::vector<std::int32_t>& queue = queue_;
    queue.clear();
    auto pushFrom = [&](int square, int i) {
        const int to = square + area_.Offset(i);
        if (!area_.Pushable(to)) return;
        const std::size_t state = std::size_t(to) * 4 + std::size_t(i);
        if (seen[state]) return;
        seen[state] = 1;
        queue.push_back(std::int32_t(state));
    };
    const std::uint8_t* parts = area_.Parts();
    auto part = [parts](int square, int direction) {
        return parts[std::size_t(square) * 4 + std::size_t(direction)];
    };
    for (int i = 0; i < 4; ++i) {
        if (part(object_, Opposite[i]) != 0) continue;
        reached[std::size_t(object_)] = 1;
        pushFrom(object_, i);
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int square = queue[head] >> 2, side = queue[head] & 3;
        reached[std::size_t(square)] = 1;
        const std::uint8_t own = part(square, Opposite[side]);
        for (int i = 0; i < 4; ++i)
            if (i == side || (own != MoverArea::NoPart && part(square, Opposite[i]) == own))
                pushFrom(square, i);
    }
    for (int x = 0; x < area_.Width(); ++x)
        for (int y = 0; y < area_.Height(); ++y)
            targetMap[MapIndex(std::uint8_t(x), std::uint8_t(y))] =
                reached[std::size_t(area_.Index(x, y))];
}

// One search's working memory per thread, kept from one search to the next: a drag and
// its possible targets come in quick succession, and the optimizer plans drag after drag.
// Memory the system hands out afresh costs a fault per page on first use.
PushSearch& Workspace() {
    thread_local PushSearch search;
    return search;
}

}  // namespace

std::optional<std::vector<std::int32_t>> FindPushPath(const Level& level, std::uint8_t objectX,
                                                      std::uint8_t objectY,
                                                      std::uint8_t targetX,
                                                      std::uint8_t targetY,
                                                      PushOptimize optimize) {
    PushSearch& search = Workspace();
    if (!search.Prepare(level, objectX, objectY)) return std::nullopt;
    return search.Path(targetX, targetY, optimize);
}

bool FindPossibleTargets(const Level& level, std::uint8_t objectX, std::uint8_t objectY,
                         std::span<std::uint8_t, 256 * 256> targetMap) {
    PushSearch& search = Workspace();
    if (!search.Prepare(level, objectX, objectY)) return false;
    search.Targets(targetMap);
    return true;
}

// ---- PlayingLevel --------------------------------------------------------------------

bool PlayingLevel::WalkTo(std::uint8_t x, std::uint8_t y) {
    std::uint8_t mx, my;
    if (x >= GetWidth() || y >= GetHeight() || !FindMover(mx, my)) return false;
    auto distances = std::make_unique<DistanceMap>();
    ClearDistances(*this, *distances);
    FloodFill(*this, *distances, mx, my, MoverBlockMask);
    if ((*distances)[MapIndex(x, y)] == -1) return false;
    std::vector<std::int32_t> steps;
    AppendWalkSteps(*this, *distances, x, y, steps);
    MarkGroup(steps);
    SetRedoList(std::move(steps));
    return true;
}

bool PlayingLevel::PushObjectTo(std::uint8_t objectX, std::uint8_t objectY,
                                std::uint8_t targetX, std::uint8_t targetY, bool mousePushing,
                                PushOptimize optimize) {
    if (!mousePushing) return false;
    std::optional<std::vector<std::int32_t>> path =
        FindPushPath(*this, objectX, objectY, targetX, targetY, optimize);
    if (!path) return false;
    SetRedoList(std::move(*path));
    return true;
}

bool PlayingLevel::MarkPossibleTargets(std::uint8_t objectX, std::uint8_t objectY,
                                       std::span<std::uint8_t, 256 * 256> targetMap,
                                       bool mousePushing, PushOptimize /*optimize*/) {
    // The order in which the search meets states changes which paths it keeps, never which
    // squares it reaches, so the marks need no costs.
    if (!mousePushing) return false;
    return FindPossibleTargets(*this, objectX, objectY, targetMap);
}

}  // namespace bw
