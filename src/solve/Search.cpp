#include "solve/Search.h"

#include <algorithm>
#include <cstring>

namespace bw::solve {

struct Search::Node {
    std::uint64_t hash;
    std::uint32_t parent;
    std::uint32_t g;       // the optimised count (pushes, or moves) from the start
    std::uint32_t h;       // lower bound of the pushes still needed
    std::uint32_t pushes;  // pushes from the start
    std::uint16_t mover;   // smallest cell of the Mover's area, or his cell when moves count
    std::uint16_t from;    // the push that led here: object cell before it
    std::uint16_t count;   // ... how many times it was pushed
    std::uint8_t dir;      // ... and in which direction
    std::uint8_t closed;
};

namespace {

constexpr std::uint32_t NoNode = 0xFFFFFFFFu;

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

Search::Search(const SolveBoard& board, const SearchConfig& config, MemoryMeter& meter,
               SearchCounters& counters)
    : b_(board), config_(config), meter_(meter), counters_(counters) {
    k_ = int(b_.boxes.size());
    n_ = std::size_t(b_.cellCount);
    boxKey_.resize(n_);
    moverKey_.resize(n_);
    for (std::size_t c = 0; c < n_; ++c) {
        boxKey_[c] = Mix(c * 2 + 1);
        moverKey_[c] = Mix(c * 2 + 2 + (std::uint64_t(1) << 40));
    }
    boxAt_.assign(n_, -1);
    seen_.assign(n_, 0);
    walk_.assign(n_, 0);
    frozenSeen_.assign(n_, 0);
    queue_.resize(n_);
    current_.resize(std::size_t(k_));
    child_.resize(std::size_t(k_));
    pushable_.assign(std::size_t(k_) * DirCount, 0);
    corralSeen_.assign(n_, 0);
    childSeen_.assign(n_, 0);
    corralOf_.assign(n_, 0);
    if (b_.perStore) {
        parentMatch_.Reset(int(b_.stores.size()));
        childMatch_.Reset(int(b_.stores.size()));
    }
    workBytes_ = n_ * (4 + 4 + 4 + 4 + 4 + 16 + 4 + 8 + 4) + pushable_.size() + parentMatch_.Bytes() * 2;
}

Search::~Search() {
    meter_.Give(nodeChunks_.size() * ChunkNodes * (sizeof(Node) + std::size_t(k_) * 2));
    meter_.Give(table_.size() * sizeof(std::uint64_t));
    meter_.Give(entryChunks_.size() * ChunkNodes * sizeof(Entry));
    meter_.Give(bucketBytes_);
    meter_.Give(workBytes_);
}

Search::Node& Search::NodeAt(std::uint32_t index) {
    return nodeChunks_[index >> ChunkShift][index & (ChunkNodes - 1)];
}
const Search::Node& Search::NodeAt(std::uint32_t index) const {
    return nodeChunks_[index >> ChunkShift][index & (ChunkNodes - 1)];
}
std::uint16_t* Search::BoxesAt(std::uint32_t index) {
    return boxChunks_[index >> ChunkShift].get() + std::size_t(index & (ChunkNodes - 1)) * std::size_t(k_);
}
const std::uint16_t* Search::BoxesAt(std::uint32_t index) const {
    return boxChunks_[index >> ChunkShift].get() + std::size_t(index & (ChunkNodes - 1)) * std::size_t(k_);
}

bool Search::AddChunk() {
    if (nodeChunks_.size() >= (NoNode >> ChunkShift) - 1) return false;
    const std::size_t bytes = ChunkNodes * (sizeof(Node) + std::size_t(k_) * 2);
    if (!meter_.Take(bytes)) return false;
    nodeChunks_.emplace_back(new Node[ChunkNodes]);
    boxChunks_.emplace_back(new std::uint16_t[std::size_t(ChunkNodes) * std::size_t(k_)]);
    return true;
}

// A slot holds the high half of the position's hash beside its node + 1, so that most
// probes are decided without reading the node.
bool Search::GrowTable() {
    const std::size_t size = table_.empty() ? 4096 : table_.size() * 2;
    if (!meter_.Take(size * sizeof(std::uint64_t))) return false;
    std::vector<std::uint64_t> grown(size, 0);
    const std::size_t mask = size - 1;
    for (std::uint64_t slot : table_) {
        if (slot == 0) continue;
        std::size_t i = std::size_t(NodeAt(std::uint32_t(slot) - 1).hash) & mask;
        while (grown[i] != 0) i = (i + 1) & mask;
        grown[i] = slot;
    }
    meter_.Give(table_.size() * sizeof(std::uint64_t));
    table_.swap(grown);
    return true;
}

bool Search::Insert(std::uint64_t hash, std::uint16_t mover, const std::uint16_t* boxes,
                    std::uint32_t& index, bool& added) {
    added = false;
    if ((tableUsed_ + 1) * 2 > table_.size() && !GrowTable()) {
        // No room to grow: go on filling the table up to nine tenths.
        if ((tableUsed_ + 1) * 10 > table_.size() * 9) return false;
    }
    const std::size_t mask = table_.size() - 1;
    std::size_t i = std::size_t(hash) & mask;
    const std::size_t boxBytes = std::size_t(k_) * 2;
    const std::uint64_t tag = hash & 0xFFFFFFFF00000000ull;
    while (table_[i] != 0) {
        if ((table_[i] & 0xFFFFFFFF00000000ull) == tag) {
            const std::uint32_t at = std::uint32_t(table_[i]) - 1;
            const Node& node = NodeAt(at);
            if (node.hash == hash && node.mover == mover && std::memcmp(BoxesAt(at), boxes, boxBytes) == 0) {
                index = at;
                return true;
            }
        }
        i = (i + 1) & mask;
    }
    if ((nodeCount_ >> ChunkShift) >= nodeChunks_.size() && !AddChunk()) return false;
    index = nodeCount_++;
    std::memcpy(BoxesAt(index), boxes, boxBytes);
    Node& node = NodeAt(index);
    node = Node{};
    node.hash = hash;
    node.mover = mover;
    table_[i] = tag | (std::uint64_t(index) + 1);
    ++tableUsed_;
    added = true;
    return true;
}

std::uint32_t Search::KeyOf(const Node& node) const {
    if (config_.mode == SearchMode::Optimal) return node.g + node.h;
    return node.pushes + std::uint32_t(config_.weight) * node.h;
}

bool Search::Push(std::uint32_t node, std::uint32_t key) {
    if (freeEntry_ == 0) {
        if ((entryCount_ >> ChunkShift) >= entryChunks_.size()) {
            if (!meter_.Take(ChunkNodes * sizeof(Entry))) return false;
            entryChunks_.emplace_back(new Entry[ChunkNodes]);
        }
        freeEntry_ = ++entryCount_;
        entryChunks_[(freeEntry_ - 1) >> ChunkShift][(freeEntry_ - 1) & (ChunkNodes - 1)].next = 0;
    }
    const std::uint32_t e = freeEntry_ - 1;
    Entry& entry = entryChunks_[e >> ChunkShift][e & (ChunkNodes - 1)];
    freeEntry_ = entry.next;
    if (key >= buckets_.size()) {
        const std::size_t size = std::max<std::size_t>(std::size_t(key) + 1, buckets_.size() * 2);
        const std::size_t bytes = size * 4;
        if (bytes > bucketBytes_) {
            if (!meter_.Take(bytes - bucketBytes_)) return false;
            bucketBytes_ = bytes;
        }
        buckets_.resize(size, 0);
    }
    entry.node = node;
    entry.next = buckets_[key];
    buckets_[key] = e + 1;
    if (openCount_ == 0 || key < minBucket_) minBucket_ = key;
    ++openCount_;
    return true;
}

bool Search::PopMin(std::uint32_t& node) {
    while (openCount_ > 0) {
        while (buckets_[minBucket_] == 0) ++minBucket_;
        const std::uint32_t e = buckets_[minBucket_] - 1;
        Entry& entry = entryChunks_[e >> ChunkShift][e & (ChunkNodes - 1)];
        buckets_[minBucket_] = entry.next;
        entry.next = freeEntry_;
        freeEntry_ = e + 1;
        --openCount_;
        const Node& candidate = NodeAt(entry.node);
        // Entries left behind by a cheaper way to the same node are skipped.
        if (candidate.closed || KeyOf(candidate) != minBucket_) continue;
        node = entry.node;
        return true;
    }
    return false;
}

std::int32_t Search::Reach(std::int32_t from, bool distances) {
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    std::size_t head = 0, tail = 0;
    queue_[tail++] = from;
    seen_[std::size_t(from)] = stamp_;
    if (distances) walk_[std::size_t(from)] = 0;
    std::int32_t least = from;
    const std::int32_t* next = b_.next.data();
    while (head < tail) {
        const std::int32_t c = queue_[head++];
        if (c < least) least = c;
        const std::int32_t* around = next + std::size_t(c) * 4;
        for (int d = 0; d < DirCount; ++d) {
            const std::int32_t v = around[d];
            if (v < 0 || seen_[std::size_t(v)] == stamp_ || boxAt_[std::size_t(v)] >= 0) continue;
            seen_[std::size_t(v)] = stamp_;
            if (distances) walk_[std::size_t(v)] = walk_[std::size_t(c)] + 1;
            queue_[tail++] = v;
        }
    }
    return least;
}

bool Search::BlockedOn(std::int32_t cell, int axis) {
    const std::int32_t a = b_.Next(cell, axis * 2), c = b_.Next(cell, axis * 2 + 1);
    if (a < 0 || c < 0) return true;
    if (b_.isDead[std::size_t(a)] && b_.isDead[std::size_t(c)]) return true;
    if (boxAt_[std::size_t(a)] >= 0 && (frozenSeen_[std::size_t(a)] == frozenStamp_ || Frozen(a))) return true;
    if (boxAt_[std::size_t(c)] >= 0 && (frozenSeen_[std::size_t(c)] == frozenStamp_ || Frozen(c))) return true;
    return false;
}

bool Search::Frozen(std::int32_t cell) {
    frozenSeen_[std::size_t(cell)] = frozenStamp_;
    const bool frozen = BlockedOn(cell, 0) && BlockedOn(cell, 1);
    if (frozen && !b_.isStore[std::size_t(cell)]) frozenOffStore_ = true;
    return frozen;
}

// An object that can move along neither axis, walls and other such objects counted as
// blocks, stays where it is; off a store that ends every hope.
bool Search::FrozenDeadlock(std::int32_t cell, bool* frozen) {
    if (++frozenStamp_ == 0) {
        std::fill(frozenSeen_.begin(), frozenSeen_.end(), 0);
        frozenStamp_ = 1;
    }
    frozenOffStore_ = false;
    const bool still = Frozen(cell);
    if (frozen) *frozen = still;
    return still && frozenOffStore_;
}

// An object frozen on its store keeps that store: the others are no choice for it.
void Search::FillRow(Assignment& match, int row, std::int32_t cell, bool stuck) const {
    std::int32_t* out = match.Row(row);
    if (stuck) {
        std::fill(out, out + b_.stores.size(), NoMatch);
        out[b_.storeIndex[std::size_t(cell)]] = 0;
        return;
    }
    const std::uint16_t* d = b_.DistancesFrom(cell);
    for (std::size_t j = 0; j < b_.stores.size(); ++j) out[j] = d[j] == Unreachable ? NoMatch : std::int32_t(d[j]);
}

std::uint32_t Search::Estimate(const std::uint16_t* boxes, bool placed) {
    if (!b_.perStore) {
        std::uint32_t sum = 0;
        for (int i = 0; i < k_; ++i) {
            const std::uint16_t d = b_.distance[boxes[i]];
            if (d == Unreachable) return NoMatch;
            sum += d;
        }
        return sum;
    }
    for (int i = 0; i < k_; ++i) {
        bool stuck = false;
        if (placed && b_.isStore[boxes[i]]) FrozenDeadlock(boxes[i], &stuck);
        FillRow(parentMatch_, i, boxes[i], stuck);
    }
    const std::int32_t total = parentMatch_.SolveAll();
    return total >= NoMatch ? NoMatch : std::uint32_t(total);
}

std::uint32_t Search::EstimateMoved(const std::uint16_t* boxes, int i, std::int32_t cell, bool stuck) {
    if (!b_.perStore) return Estimate(boxes);
    childMatch_ = parentMatch_;
    FillRow(childMatch_, i, cell, stuck);
    const std::int32_t total = childMatch_.ReplaceRow(i);
    return total >= NoMatch ? NoMatch : std::uint32_t(total);
}

// The smallest cell of the Mover's area after one push from `origin` to `dest` (boxAt_
// already shows it), worked out from the area before it (cells stamped `reached`, smallest
// `least`) where that is safe: the area loses `dest` and gains `origin` and whatever lies
// behind it. When `dest` was in the area and its free neighbours are not joined round it,
// taking it away may split the area, and the area is filled anew.
std::int32_t Search::AreaAfterPush(std::int32_t origin, std::int32_t dest, std::uint32_t reached,
                                   std::int32_t least) {
    const auto free = [&](std::int32_t c) { return c >= 0 && boxAt_[std::size_t(c)] < 0; };
    if (seen_[std::size_t(dest)] == reached) {
        if (dest == least) return FillChild(origin, -1, 0);
        // Neighbours in ring order up, right, down, left, and the corners between them.
        const std::int32_t o[4] = {b_.Next(dest, 0), b_.Next(dest, 3), b_.Next(dest, 1), b_.Next(dest, 2)};
        const int turn[4] = {3, 1, 2, 0};  // from o[k] towards o[k + 1]
        int open = 0, links = 0;
        for (int k = 0; k < 4; ++k) {
            if (!free(o[k])) continue;
            ++open;
            const std::int32_t after = o[(k + 1) % 4];
            if (!free(after)) continue;
            if (free(b_.Next(o[k], turn[k]))) ++links;
        }
        if (!(open <= 1 || links >= open - 1)) return FillChild(origin, -1, 0);
    }
    // The area stays joined; add what opens up behind `origin`.
    return FillChild(origin, std::min(least, origin), reached);
}

// Fills from `from` over free squares, leaving out those stamped `skip` in seen_ (0: none),
// and returns the smallest cell found or `best` when that is smaller. Uses its own marks so
// that the parent's area stays readable.
std::int32_t Search::FillChild(std::int32_t from, std::int32_t best, std::uint32_t skip) {
    if (++childStamp_ == 0) {
        std::fill(childSeen_.begin(), childSeen_.end(), 0);
        childStamp_ = 1;
    }
    const auto enter = [&](std::int32_t v) {
        return v >= 0 && boxAt_[std::size_t(v)] < 0 && childSeen_[std::size_t(v)] != childStamp_ &&
               (skip == 0 || seen_[std::size_t(v)] != skip);
    };
    std::size_t head = 0, tail = 0;
    childSeen_[std::size_t(from)] = childStamp_;
    if (skip == 0) {
        queue_[tail++] = from;
    } else {
        // `from` itself is already counted in `best`; its neighbours outside the area are
        // what is new.
        for (int d = 0; d < DirCount; ++d) {
            const std::int32_t v = b_.Next(from, d);
            if (!enter(v)) continue;
            childSeen_[std::size_t(v)] = childStamp_;
            queue_[tail++] = v;
        }
    }
    if (best < 0) best = from;
    while (head < tail) {
        const std::int32_t c = queue_[head++];
        if (c < best) best = c;
        for (int d = 0; d < DirCount; ++d) {
            const std::int32_t v = b_.Next(c, d);
            if (!enter(v)) continue;
            childSeen_[std::size_t(v)] = childStamp_;
            queue_[tail++] = v;
        }
    }
    return best;
}

// A corral is a part of the board the Mover cannot reach, fenced by objects. When every
// push of its fence objects that the Mover can make goes into it, and he can make each of
// them, one of them has to happen before anything changes there: the other pushes wait.
void Search::PruneToCorral(std::uint32_t reached) {
    if (++corralStamp_ == 0) {
        std::fill(corralSeen_.begin(), corralSeen_.end(), 0);
        corralStamp_ = 1;
    }
    std::int32_t regions = 0;
    for (std::size_t start = 0; start < n_; ++start) {
        if (seen_[start] == reached || boxAt_[start] >= 0 || corralSeen_[start] == corralStamp_) continue;
        // A new region: label it.
        std::size_t head = 0, tail = 0;
        queue_[tail++] = std::int32_t(start);
        corralSeen_[start] = corralStamp_;
        corralOf_[start] = regions;
        while (head < tail) {
            const std::int32_t c = queue_[head++];
            for (int d = 0; d < DirCount; ++d) {
                const std::int32_t v = b_.Next(c, d);
                if (v < 0 || boxAt_[std::size_t(v)] >= 0 || corralSeen_[std::size_t(v)] == corralStamp_) continue;
                corralSeen_[std::size_t(v)] = corralStamp_;
                corralOf_[std::size_t(v)] = regions;
                queue_[tail++] = v;
            }
        }
        ++regions;
    }
    if (regions == 0) return;
    const auto regionOf = [&](std::int32_t c) {
        return c >= 0 && boxAt_[std::size_t(c)] < 0 && corralSeen_[std::size_t(c)] == corralStamp_ ? corralOf_[std::size_t(c)] : -1;
    };
    std::int32_t best = -1;
    int bestPushes = 0;
    for (std::int32_t r = 0; r < regions && r < 64; ++r) {
        bool fence = false, needed = false, pi = true;
        int pushes = 0;
        for (int i = 0; i < k_ && pi; ++i) {
            const std::int32_t c = current_[std::size_t(i)];
            bool touches = false;
            for (int d = 0; d < DirCount; ++d)
                if (regionOf(b_.Next(c, d)) == r) touches = true;
            if (!touches) continue;
            fence = true;
            if (!b_.isStore[std::size_t(c)]) needed = true;
            for (int d = 0; d < DirCount && pi; ++d) {
                const std::int32_t dest = b_.Next(c, d), behind = b_.Next(c, d ^ 1);
                if (dest < 0 || boxAt_[std::size_t(dest)] >= 0 || behind < 0) continue;
                const bool legal = pushable_[std::size_t(i * DirCount + d)] != 0;
                if (regionOf(dest) == r) {
                    if (seen_[std::size_t(behind)] != reached) pi = false;  // he cannot make it
                    if (legal) ++pushes;
                } else if (legal) {
                    pi = false;  // a push that leaves the corral as it is
                }
            }
        }
        if (!fence || !needed || !pi || pushes == 0) continue;
        if (best < 0 || pushes < bestPushes) {
            best = r;
            bestPushes = pushes;
        }
    }
    if (best < 0) return;
    for (int i = 0; i < k_; ++i)
        for (int d = 0; d < DirCount; ++d)
            if (regionOf(b_.Next(current_[std::size_t(i)], d)) != best) pushable_[std::size_t(i * DirCount + d)] = 0;
}

// An empty store with objects or walls on three sides can only be filled from the last
// one, and with four not before one of those objects moves on into it: each side beyond
// two counts one.
std::uint32_t Search::ShutInStores() const {
    std::uint32_t penalty = 0;
    for (std::int32_t s : b_.stores) {
        if (boxAt_[std::size_t(s)] >= 0) continue;
        int blocked = 0;
        for (int d = 0; d < DirCount; ++d) {
            const std::int32_t v = b_.Next(s, d);
            if (v < 0 || boxAt_[std::size_t(v)] >= 0) ++blocked;
        }
        if (blocked > 2) penalty += std::uint32_t(blocked - 2);
    }
    return penalty;
}

bool Search::Check(SearchEnd& end) {
    if (config_.stop && config_.stop->load(std::memory_order_relaxed)) {
        end = SearchEnd::Stopped;
        return false;
    }
    if (config_.cancel && config_.cancel->load(std::memory_order_relaxed)) {
        end = SearchEnd::Stopped;
        return false;
    }
    if (Clock::now() >= config_.deadline) {
        end = SearchEnd::TimeUp;
        return false;
    }
    return true;
}

SearchEnd Search::Run() {
    if (!meter_.Take(workBytes_)) {
        workBytes_ = 0;
        return SearchEnd::OutOfMemory;
    }
    // The start.
    for (int i = 0; i < k_; ++i) current_[std::size_t(i)] = std::uint16_t(b_.boxes[std::size_t(i)]);
    std::uint64_t hash = 0;
    for (int i = 0; i < k_; ++i) {
        hash ^= boxKey_[current_[std::size_t(i)]];
        boxAt_[current_[std::size_t(i)]] = i;
    }
    const bool exactMover = config_.mode == SearchMode::Optimal && config_.optimize == SolveOptimize::Moves;
    std::int32_t mover = b_.mover;
    if (!exactMover) mover = Reach(b_.mover, false);
    for (int i = 0; i < k_; ++i) boxAt_[current_[std::size_t(i)]] = -1;
    const std::uint32_t h = Estimate(current_.data());
    if (h >= std::uint32_t(NoMatch)) return SearchEnd::Exhausted;
    std::uint32_t root = 0;
    bool added = false;
    if (!Insert(hash ^ moverKey_[std::size_t(mover)], std::uint16_t(mover), current_.data(), root, added))
        return SearchEnd::OutOfMemory;
    Node& start = NodeAt(root);
    start.parent = NoNode;
    start.g = 0;
    start.h = h;
    start.pushes = 0;
    if (!Push(root, KeyOf(start))) return SearchEnd::OutOfMemory;
    counters_.generated.fetch_add(1, std::memory_order_relaxed);

    SearchEnd end = SearchEnd::Exhausted;
    std::uint32_t index = 0;
    while (PopMin(index)) {
        if (!Check(end)) return end;
        Node& node = NodeAt(index);
        if (node.h == 0) {
            found_ = index;
            return SearchEnd::Found;
        }
        node.closed = 1;
        counters_.expanded.fetch_add(1, std::memory_order_relaxed);
        if (config_.mode == SearchMode::Optimal) {
            const std::uint32_t f = node.g + node.h;
            if (f > counters_.depth.load(std::memory_order_relaxed)) counters_.depth = f;
        } else if (node.pushes > counters_.depth.load(std::memory_order_relaxed)) {
            counters_.depth = node.pushes;
        }
        if (!Expand(index, end)) return end;
        if (found_ != NoNode) return SearchEnd::Found;
        counters_.bytes = meter_.Used();
    }
    return SearchEnd::Exhausted;
}

bool Search::Expand(std::uint32_t index, SearchEnd& end) {
    const Node parent = NodeAt(index);
    std::memcpy(current_.data(), BoxesAt(index), std::size_t(k_) * 2);
    for (int i = 0; i < k_; ++i) boxAt_[current_[std::size_t(i)]] = i;
    const bool exactMover = config_.mode == SearchMode::Optimal && config_.optimize == SolveOptimize::Moves;
    const bool fast = config_.mode == SearchMode::Fast;
    Reach(parent.mover, exactMover);
    const std::uint32_t reached = stamp_;
    // Walk lengths are read from this fill while later fills overwrite walk_, so they are
    // taken before any child is made.
    std::uint32_t walkTo[64 * DirCount];
    std::vector<std::uint32_t> walkFar;
    std::uint32_t* walks = walkTo;
    if (exactMover) {
        if (std::size_t(k_) * DirCount > std::size(walkTo)) {
            walkFar.resize(std::size_t(k_) * DirCount);
            walks = walkFar.data();
        }
        for (int i = 0; i < k_; ++i)
            for (int d = 0; d < DirCount; ++d) {
                const std::int32_t behind = b_.Next(current_[std::size_t(i)], d ^ 1);
                walks[i * DirCount + d] = behind >= 0 ? walk_[std::size_t(behind)] : 0;
            }
    }
    std::vector<std::uint8_t>& pushable = pushable_;
    std::fill(pushable.begin(), pushable.end(), 0);
    for (int i = 0; i < k_; ++i)
        for (int d = 0; d < DirCount; ++d) {
            const std::int32_t c = current_[std::size_t(i)];
            const std::int32_t behind = b_.Next(c, d ^ 1), dest = b_.Next(c, d);
            if (behind < 0 || dest < 0 || seen_[std::size_t(behind)] != reached) continue;
            if (boxAt_[std::size_t(dest)] >= 0 || b_.isDead[std::size_t(dest)]) continue;
            pushable[std::size_t(i * DirCount + d)] = 1;
        }
    if (config_.corrals) PruneToCorral(reached);
    const std::uint64_t boxHash = parent.hash ^ moverKey_[parent.mover];
    if (b_.perStore) Estimate(current_.data(), true);
    bool ok = true;
    for (int i = 0; i < k_ && ok; ++i) {
        for (int d = 0; d < DirCount && ok; ++d) {
            if (!pushable[std::size_t(i * DirCount + d)]) continue;
            if ((++checks_ & 15) == 0 && config_.stop && config_.stop->load(std::memory_order_relaxed)) {
                end = SearchEnd::Stopped;
                ok = false;
                break;
            }
            const std::int32_t origin = current_[std::size_t(i)];
            std::int32_t at = origin;
            std::int32_t dest = b_.Next(at, d);
            boxAt_[std::size_t(at)] = -1;
            int count = 1;
            if (fast && config_.macros) {
                // In a tunnel, with walls on both sides of the object and of the Mover
                // behind it, nothing else is worth doing than pushing on.
                const int p0 = d < 2 ? 2 : 0;
                const auto narrow = [&](std::int32_t c) {
                    return b_.Next(c, p0) < 0 && b_.Next(c, p0 + 1) < 0;
                };
                while (!b_.isStore[std::size_t(dest)] && narrow(at) && narrow(dest)) {
                    const std::int32_t further = b_.Next(dest, d);
                    if (further < 0 || boxAt_[std::size_t(further)] >= 0 || b_.isDead[std::size_t(further)]) break;
                    at = dest;
                    dest = further;
                    ++count;
                }
            }
            boxAt_[std::size_t(dest)] = i;
            bool frozen = false;
            bool keep = !FrozenDeadlock(dest, &frozen);
            std::uint16_t childMover = 0;
            std::uint32_t h = 0;
            if (keep) {
                // The objects in order, with this one moved.
                int j = 0;
                for (int m = 0; m < k_; ++m)
                    if (m != i) child_[std::size_t(j++)] = current_[std::size_t(m)];
                int pos = k_ - 1;
                while (pos > 0 && child_[std::size_t(pos - 1)] > dest) {
                    child_[std::size_t(pos)] = child_[std::size_t(pos - 1)];
                    --pos;
                }
                child_[std::size_t(pos)] = std::uint16_t(dest);
                h = EstimateMoved(child_.data(), i, dest, frozen && b_.isStore[std::size_t(dest)]);
                keep = h < std::uint32_t(NoMatch);
                // The fast search also shuns positions that wall stores in before they
                // are filled; a solved position (no pushes left) keeps its 0.
                if (keep && fast && h > 0) h += ShutInStores();
                if (keep) {
                    childMover = std::uint16_t(exactMover ? at
                                               : count == 1 ? AreaAfterPush(origin, dest, reached, parent.mover)
                                                            : FillChild(at, -1, 0));
                }
            }
            boxAt_[std::size_t(dest)] = -1;
            boxAt_[std::size_t(origin)] = i;
            if (!keep) continue;
            const std::uint64_t hash = boxHash ^ boxKey_[std::size_t(origin)] ^ boxKey_[std::size_t(dest)] ^
                                       moverKey_[childMover];
            std::uint32_t g = parent.g + std::uint32_t(count);
            if (exactMover) g += walks[i * DirCount + d];
            std::uint32_t childIndex = 0;
            bool added = false;
            if (!Insert(hash, childMover, child_.data(), childIndex, added)) {
                end = SearchEnd::OutOfMemory;
                ok = false;
                break;
            }
            Node& child = NodeAt(childIndex);
            // The bound is admissible but not always consistent (an object's distance takes
            // the best side of the Mover, which he may not reach), so the optimal search
            // takes up a position again when a cheaper way to it turns up.
            if (!added && (child.g <= g || (child.closed && fast))) continue;
            child.closed = 0;
            child.parent = index;
            child.g = g;
            child.h = h;
            child.pushes = parent.pushes + std::uint32_t(count);
            child.from = std::uint16_t(origin);
            child.count = std::uint16_t(count);
            child.dir = std::uint8_t(d);
            if (added) counters_.generated.fetch_add(1, std::memory_order_relaxed);
            if (fast && h == 0) {
                found_ = childIndex;
                break;
            }
            if (!Push(childIndex, KeyOf(child))) {
                end = SearchEnd::OutOfMemory;
                ok = false;
            }
        }
        if (found_ != NoNode) break;
    }
    for (int i = 0; i < k_; ++i) boxAt_[current_[std::size_t(i)]] = -1;
    return ok;
}

std::vector<PushStep> Search::Solution() const {
    std::vector<PushStep> steps;
    for (std::uint32_t at = found_; at != NoNode;) {
        const Node& node = NodeAt(at);
        if (node.parent == NoNode) break;
        steps.push_back({node.from, node.dir, node.count});
        at = node.parent;
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

}  // namespace bw::solve
