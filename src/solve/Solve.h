// Our own solver: a search over object pushes that answers in the result codes of the
// solver plug-ins, so a plug-in (or the console program) only has to wrap it.
#pragma once

#include "level/Level.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bw {

// Result codes, the same numbers the plug-ins answer in.
enum class SolveCode : int {
    Solved = 0,      // the letters solve the level (empty when it starts solved)
    Invalid = 2,     // no Mover, several Movers, no objects, or more objects than stores
    Unsolvable = 3,  // the whole space was searched without a solution
    GaveUp = 4,      // time, memory or a stop request
    Failure = 7,     // a solution that did not replay: a fault of ours, never handed out
};

enum class SolveOptimize { Pushes, Moves };

// How the search is run.
enum class SolveStrategy {
    Auto,     // the optimal search first; when it runs long, the fast one
    Optimal,  // only the optimal search
    Fast,     // only the fast (non-optimal) search
};

struct SolveOptions {
    double timeLimitSeconds = 0;                // 0: no limit
    std::size_t memoryBytes = 256u << 20;       // every table of the search stays within it
    SolveOptimize optimize = SolveOptimize::Pushes;
    SolveStrategy strategy = SolveStrategy::Auto;
    // With Auto, the share of the time limit (or of the memory when there is no limit)
    // the optimal search may use before the fast one takes over.
    double optimalShare = 0.2;
    // The fast search takes up positions by pushes + fastWeight x estimate: higher is
    // greedier.
    int fastWeight = 2;
    // More than one: the optimal and the fast search run side by side.
    int threads = 1;
};

// Progress, handed to the status function at most about ten times a second.
struct SolveStatus {
    std::uint64_t positions = 0;   // positions taken up (expanded)
    std::uint64_t generated = 0;   // positions stored
    std::uint32_t depth = 0;       // the bound (optimal) or the deepest line (fast) so far
    double seconds = 0;
    double rate = 0;               // positions taken up per second
    std::size_t memoryBytes = 0;   // bytes the search holds now
    const char* phase = "";        // "optimal" or "fast"
    std::string Text() const;      // one line for a status field
};

struct SolveResult {
    SolveCode code = SolveCode::Failure;
    std::string moves;             // letters: lower case steps, upper case pushes
    std::string reason;            // why, when not solved
    bool optimal = false;          // proven best in the optimised count
    std::uint32_t pushCount = 0;
    std::uint32_t moveCount = 0;
    std::uint64_t positions = 0;
    std::uint64_t generated = 0;
    std::size_t peakBytes = 0;     // the most the search held at once
    double seconds = 0;
};

using SolveStatusFunction = std::function<void(const SolveStatus&)>;

// Solves the level from its current squares. `stop` is read while the search runs; once
// it is true the search ends within a few milliseconds with GaveUp (or with the solution
// it had already found).
SolveResult Solve(const Level& level, const SolveOptions& options,
                  const std::atomic<bool>* stop = nullptr, const SolveStatusFunction& status = {});

// The same for a board in the plug-in encoding: width x height characters row by row,
// "#" wall (or outside), " " ground, "." store, "$" object, "*" object on store,
// "@" Mover, "+" Mover on store. A board of another size or with other characters is
// Invalid.
SolveResult SolveEncodedBoard(int width, int height, std::string_view board,
                              const SolveOptions& options, const std::atomic<bool>* stop = nullptr,
                              const SolveStatusFunction& status = {});

// True when the letters, played from the level's squares by the play engine, are all
// performed and leave it solved.
bool ReplaySolves(const Level& level, std::string_view letters);

}  // namespace bw
