// One search over pushes: a table of positions (objects and the Mover's area) bounded by a
// memory budget, an open list in buckets of the estimate, and the pruning of positions
// that can no longer be solved.
#pragma once

#include "solve/Matching.h"
#include "solve/Solve.h"
#include "solve/SolveBoard.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace bw::solve {

using Clock = std::chrono::steady_clock;

// Bytes held against a budget; the peak is what the budget is checked against.
class MemoryMeter {
public:
    explicit MemoryMeter(std::size_t limit) : limit_(limit) {}
    bool Take(std::size_t bytes) {
        if (used_ + bytes > limit_) return false;
        used_ += bytes;
        if (used_ > peak_) peak_ = used_;
        return true;
    }
    void Give(std::size_t bytes) { used_ -= bytes; }
    std::size_t Used() const { return used_; }
    std::size_t Peak() const { return peak_; }
    std::size_t Limit() const { return limit_; }

private:
    std::size_t limit_;
    std::size_t used_ = 0;
    std::size_t peak_ = 0;
};

enum class SearchMode {
    Optimal,  // A*: the first solution taken up is the best
    Fast,     // weighted best-first with macro pushes: a solution soon, not the best
};

struct SearchConfig {
    SearchMode mode = SearchMode::Optimal;
    SolveOptimize optimize = SolveOptimize::Pushes;
    bool macros = false;         // tunnel pushes (Fast only)
    bool corrals = false;        // only the pushes into a fenced-off corral, when one needs them
    int weight = 2;              // Fast: key = pushes + weight * estimate
    Clock::time_point deadline = Clock::time_point::max();
    const std::atomic<bool>* stop = nullptr;    // the caller's request
    const std::atomic<bool>* cancel = nullptr;  // another search's (side by side)
};

enum class SearchEnd { Found, Exhausted, OutOfMemory, TimeUp, Stopped };

// One push of a solution: the object on `from` pushed `count` times in `dir`.
struct PushStep {
    std::int32_t from;
    int dir;
    int count;
};

struct SearchCounters {
    std::atomic<std::uint64_t> expanded{0};
    std::atomic<std::uint64_t> generated{0};
    std::atomic<std::uint32_t> depth{0};
    std::atomic<std::size_t> bytes{0};
};

class Search {
public:
    Search(const SolveBoard& board, const SearchConfig& config, MemoryMeter& meter,
           SearchCounters& counters);
    ~Search();
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    SearchEnd Run();
    // The pushes from the start to the solution found.
    std::vector<PushStep> Solution() const;
    // Whether an Exhausted search proves that no solution exists.
    bool ProvesUnsolvable() const { return !config_.macros && !config_.corrals; }

private:
    struct Node;
    struct Entry {
        std::uint32_t node;
        std::uint32_t next;
    };

    Node& NodeAt(std::uint32_t index);
    const Node& NodeAt(std::uint32_t index) const;
    std::uint16_t* BoxesAt(std::uint32_t index);
    const std::uint16_t* BoxesAt(std::uint32_t index) const;

    bool AddChunk();
    bool GrowTable();
    bool Push(std::uint32_t node, std::uint32_t key);
    bool PopMin(std::uint32_t& node);
    std::uint32_t KeyOf(const Node& node) const;

    // The Mover's area from a cell with the objects of boxAt_ in place; distances when
    // wanted. Returns the smallest cell of the area.
    std::int32_t Reach(std::int32_t from, bool distances);
    // `frozen` (when given) tells whether the object stays where it is for good.
    bool FrozenDeadlock(std::int32_t cell, bool* frozen = nullptr);
    bool Frozen(std::int32_t cell);
    bool BlockedOn(std::int32_t cell, int axis);
    // Lower bound of the pushes still needed (NoMatch: no assignment exists). The first
    // solves the objects' matching into parentMatch_; the second the position after
    // object i of it moved to `cell`, from that matching.
    // With `placed`, the objects stand in boxAt_ and those frozen on stores keep them.
    std::uint32_t Estimate(const std::uint16_t* boxes, bool placed = false);
    std::uint32_t EstimateMoved(const std::uint16_t* boxes, int i, std::int32_t cell, bool stuck);
    void FillRow(Assignment& match, int row, std::int32_t cell, bool stuck = false) const;
    void PruneToCorral(std::uint32_t reached);
    // Extra cost of the fast search for empty stores walled in on more than two sides.
    std::uint32_t ShutInStores() const;
    std::int32_t AreaAfterPush(std::int32_t origin, std::int32_t dest, std::uint32_t reached, std::int32_t least);
    std::int32_t FillChild(std::int32_t from, std::int32_t best, std::uint32_t skip);

    // Finds the node for the objects and Mover, or adds it. Sets `added`; false when the
    // memory budget does not allow it.
    bool Insert(std::uint64_t hash, std::uint16_t mover, const std::uint16_t* boxes,
                std::uint32_t& index, bool& added);
    bool Expand(std::uint32_t index, SearchEnd& end);
    bool Check(SearchEnd& end);

    const SolveBoard& b_;
    SearchConfig config_;
    MemoryMeter& meter_;
    SearchCounters& counters_;
    int k_ = 0;       // objects
    std::size_t n_ = 0;

    std::vector<std::uint64_t> boxKey_, moverKey_;

    static constexpr std::uint32_t ChunkShift = 12;
    static constexpr std::uint32_t ChunkNodes = 1u << ChunkShift;
    std::vector<std::unique_ptr<Node[]>> nodeChunks_;
    std::vector<std::unique_ptr<std::uint16_t[]>> boxChunks_;
    std::uint32_t nodeCount_ = 0;

    std::vector<std::uint64_t> table_;  // high half of the hash | node + 1; 0 empty
    std::size_t tableUsed_ = 0;

    std::vector<std::unique_ptr<Entry[]>> entryChunks_;
    std::uint32_t entryCount_ = 0;
    std::uint32_t freeEntry_ = 0;  // entry + 1
    std::vector<std::uint32_t> buckets_;  // head entry + 1
    std::size_t bucketBytes_ = 0;
    std::uint32_t minBucket_ = 0;
    std::size_t openCount_ = 0;

    // Working state of one expansion.
    std::vector<std::int32_t> boxAt_;     // cell → object, -1
    std::vector<std::uint32_t> seen_;     // cell → stamp of the Mover's fill
    std::vector<std::uint32_t> walk_;     // cell → walk length in that fill
    std::vector<std::uint32_t> frozenSeen_;
    std::uint32_t stamp_ = 0, frozenStamp_ = 0;
    bool frozenOffStore_ = false;
    std::vector<std::int32_t> queue_;
    std::vector<std::uint16_t> current_, child_;
    std::vector<std::uint8_t> pushable_;
    std::vector<std::uint32_t> corralSeen_;
    std::vector<std::int32_t> corralOf_;
    std::uint32_t corralStamp_ = 0;
    std::vector<std::uint32_t> childSeen_;
    std::uint32_t childStamp_ = 0;
    Assignment parentMatch_, childMatch_;
    std::size_t workBytes_ = 0;

    std::uint32_t found_ = 0xFFFFFFFFu;
    std::uint64_t checks_ = 0;
};

}  // namespace bw::solve
