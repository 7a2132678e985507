#include "solve/Solve.h"

#include "engine/PlayingLevel.h"
#include "level/LevelSet.h"
#include "solve/Search.h"
#include "solve/SolveBoard.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace bw {

using solve::Clock;

std::string SolveStatus::Text() const {
    char text[200];
    std::snprintf(text, sizeof text, "%s: %llu positions, depth %u, %.0f/s, %.1f MB, %.1f s", phase,
                  static_cast<unsigned long long>(positions), depth, rate,
                  double(memoryBytes) / (1024.0 * 1024.0), seconds);
    return text;
}

bool ReplaySolves(const Level& level, std::string_view letters) {
    const StoredLevel start(level);
    PlayingLevel played(start);
    int expected = 0;
    for (char c : letters) {
        switch (c) {
        case 'u': case 'd': case 'l': case 'r':
        case 'U': case 'D': case 'L': case 'R': ++expected; break;
        default: return false;
        }
    }
    played.PlayMoveString(letters);
    return played.GetMoveCount() == expected && played.IsSolved();
}

namespace {

using namespace solve;

// The letters of the pushes: before each push the Mover walks a shortest way behind the
// object.
bool Letters(const SolveBoard& b, const std::vector<PushStep>& steps, std::string& out) {
    const std::size_t n = std::size_t(b.cellCount);
    std::vector<std::uint8_t> box(n, 0);
    for (std::int32_t c : b.boxes) box[std::size_t(c)] = 1;
    std::int32_t mover = b.mover;
    std::vector<std::int32_t> came(n), queue;
    std::string walk;
    for (const PushStep& step : steps) {
        const std::int32_t target = b.Next(step.from, step.dir ^ 1);
        if (target < 0 || !box[std::size_t(step.from)]) return false;
        std::fill(came.begin(), came.end(), -1);
        queue.assign(1, mover);
        came[std::size_t(mover)] = DirCount;
        for (std::size_t head = 0; head < queue.size() && came[std::size_t(target)] < 0; ++head) {
            const std::int32_t c = queue[head];
            for (int d = 0; d < DirCount; ++d) {
                const std::int32_t v = b.Next(c, d);
                if (v < 0 || box[std::size_t(v)] || came[std::size_t(v)] >= 0) continue;
                came[std::size_t(v)] = d;
                queue.push_back(v);
            }
        }
        if (came[std::size_t(target)] < 0) return false;
        walk.clear();
        for (std::int32_t c = target; c != mover;) {
            const int d = came[std::size_t(c)];
            walk.push_back(StepLetter[d]);
            c = b.Next(c, d ^ 1);
        }
        out.append(walk.rbegin(), walk.rend());
        std::int32_t at = step.from;
        for (int i = 0; i < step.count; ++i) {
            const std::int32_t dest = b.Next(at, step.dir);
            if (dest < 0 || box[std::size_t(dest)]) return false;
            box[std::size_t(at)] = 0;
            box[std::size_t(dest)] = 1;
            out.push_back(PushLetter[step.dir]);
            mover = at;
            at = dest;
        }
    }
    return true;
}

const char* EndText(SearchEnd end) {
    switch (end) {
    case SearchEnd::OutOfMemory: return "the memory budget is used up";
    case SearchEnd::TimeUp: return "the time limit is reached";
    case SearchEnd::Stopped: return "stopped";
    default: return "no solution found";
    }
}

struct Run {
    const SolveBoard* board = nullptr;
    SearchConfig config;
    std::size_t memory = 0;
    SearchCounters counters;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    SearchEnd end = SearchEnd::Exhausted;
    bool proves = false;
    std::size_t peak = 0;
    std::vector<PushStep> steps;

    void Go() {
        config.cancel = &cancel;
        MemoryMeter meter(memory);
        {
            Search search(*board, config, meter, counters);
            end = search.Run();
            proves = search.ProvesUnsolvable();
            if (end == SearchEnd::Found) steps = search.Solution();
        }
        peak = std::max(peak, meter.Peak());
    }

    // The fast search degrades rather than gives up: when the table is full it starts
    // again greedier, which keeps fewer positions; when it ran dry with its macro pushes
    // and corral pruning, it searches once more without them, which proves the answer.
    void GoFast() {
        for (;;) {
            Go();
            if (end != SearchEnd::OutOfMemory || config.weight >= 50) break;
            config.weight *= 3;
        }
        if (end == SearchEnd::Exhausted && !proves) {
            config.macros = false;
            config.corrals = false;
            Go();
        }
    }
};

}  // namespace

SolveResult Solve(const Level& level, const SolveOptions& options, const std::atomic<bool>* stop,
                  const SolveStatusFunction& status) {
    const Clock::time_point start = Clock::now();
    SolveResult result;
    const auto finish = [&]() {
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        return result;
    };
    SolveBoard board;
    switch (BuildSolveBoard(level, options.memoryBytes / 4, board, result.reason, stop)) {
    case BoardCheck::Invalid: result.code = SolveCode::Invalid; return finish();
    case BoardCheck::Unsolvable: result.code = SolveCode::Unsolvable; return finish();
    case BoardCheck::TooLarge:
    case BoardCheck::Stopped: result.code = SolveCode::GaveUp; return finish();
    case BoardCheck::Solved:
        result.code = SolveCode::Solved;
        result.optimal = true;
        return finish();
    case BoardCheck::Ready: break;
    }
    const std::size_t boardBytes = board.Bytes();
    if (boardBytes >= options.memoryBytes) {
        result.code = SolveCode::GaveUp;
        result.reason = "the board does not fit the memory budget";
        return finish();
    }
    const std::size_t memory = options.memoryBytes - boardBytes;
    const Clock::time_point deadline =
        options.timeLimitSeconds > 0
            ? start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.timeLimitSeconds))
            : Clock::time_point::max();
    const double share = std::clamp(options.optimalShare, 0.0, 1.0);
    const Clock::time_point optimalDeadline =
        options.strategy != SolveStrategy::Auto ? deadline
        : options.timeLimitSeconds > 0
            ? start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.timeLimitSeconds * share))
            : Clock::time_point::max();

    Run optimal, fast;
    optimal.board = fast.board = &board;
    optimal.config.mode = SearchMode::Optimal;
    optimal.config.optimize = options.optimize;
    optimal.config.stop = stop;
    fast.config.mode = SearchMode::Fast;
    fast.config.optimize = options.optimize;
    fast.config.macros = true;
    fast.config.corrals = true;
    fast.config.weight = std::max(1, options.fastWeight);
    fast.config.stop = stop;
    fast.config.deadline = deadline;
    const bool sideBySide = options.threads > 1 && options.strategy == SolveStrategy::Auto;
    const bool useOptimal = options.strategy != SolveStrategy::Fast;
    const bool useFast = options.strategy != SolveStrategy::Optimal;
    if (sideBySide) {
        optimal.memory = memory / 2;
        fast.memory = memory - optimal.memory;
        optimal.config.deadline = deadline;
    } else {
        optimal.memory = options.strategy == SolveStrategy::Auto && options.timeLimitSeconds <= 0
                             ? std::size_t(double(memory) * std::max(share, 0.05))
                             : memory;
        optimal.config.deadline = optimalDeadline;
        fast.memory = memory;
    }

    std::atomic<const char*> phase{useOptimal ? "optimal" : "fast"};
    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    const auto signal = [&]() {
        std::lock_guard<std::mutex> lock(mutex);
        wake.notify_all();
    };
    std::thread sideThread;
    std::thread worker([&]() {
        if (sideBySide) {
            sideThread = std::thread([&]() {
                fast.GoFast();
                fast.done = true;
                signal();
            });
            optimal.Go();
            optimal.done = true;
            signal();
        } else {
            if (useOptimal) {
                optimal.Go();
                optimal.done = true;
            }
            const bool again = useFast && (!useOptimal || optimal.end == SearchEnd::TimeUp ||
                                           optimal.end == SearchEnd::OutOfMemory);
            if (again) {
                phase = "fast";
                fast.GoFast();
                fast.done = true;
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        wake.notify_all();
    });

    Clock::time_point lastStatus = start;
    Clock::time_point fastFoundAt = Clock::time_point::max();
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!finished) {
            wake.wait_for(lock, std::chrono::milliseconds(100));
            if (sideBySide) {
                // The fast search's answer waits for the optimal one while the optimal
                // search has its share of the time; an optimal answer ends both.
                if (optimal.done && (optimal.end == SearchEnd::Found || optimal.end == SearchEnd::Exhausted))
                    fast.cancel = true;
                if (fast.done && fast.end == SearchEnd::Found) {
                    // Without a time limit the optimal search gets a quarter of the time
                    // the fast one took (at least a second) to better its answer.
                    const Clock::time_point now = Clock::now();
                    if (fastFoundAt == Clock::time_point::max()) fastFoundAt = now;
                    const Clock::time_point until =
                        options.timeLimitSeconds > 0
                            ? optimalDeadline
                            : fastFoundAt + std::max<Clock::duration>(std::chrono::seconds(1), (fastFoundAt - start) / 4);
                    if (now >= until) optimal.cancel = true;
                }
            }
            const Clock::time_point now = Clock::now();
            if (status && now - lastStatus >= std::chrono::milliseconds(100) && !finished) {
                lastStatus = now;
                lock.unlock();
                SolveStatus s;
                const Run& shown = (!sideBySide && phase.load() == std::string_view("fast")) ? fast : optimal;
                s.phase = sideBySide ? "optimal and fast" : phase.load();
                s.positions = optimal.counters.expanded + fast.counters.expanded;
                s.generated = optimal.counters.generated + fast.counters.generated;
                s.depth = shown.counters.depth;
                s.seconds = std::chrono::duration<double>(now - start).count();
                s.rate = s.seconds > 0 ? double(s.positions) / s.seconds : 0;
                s.memoryBytes = boardBytes + optimal.counters.bytes + fast.counters.bytes;
                status(s);
                lock.lock();
            }
        }
    }
    worker.join();
    if (sideThread.joinable()) sideThread.join();

    result.positions = optimal.counters.expanded + fast.counters.expanded;
    result.generated = optimal.counters.generated + fast.counters.generated;
    result.peakBytes = boardBytes + (sideBySide ? optimal.peak + fast.peak : std::max(optimal.peak, fast.peak));

    const Run* solved = nullptr;
    if (optimal.done && optimal.end == SearchEnd::Found) solved = &optimal;
    else if (fast.done && fast.end == SearchEnd::Found) solved = &fast;
    if (solved) {
        std::string letters;
        if (!Letters(board, solved->steps, letters) || !ReplaySolves(level, letters)) {
            result.code = SolveCode::Failure;
            result.reason = "the search found a line that does not solve the level";
            return finish();
        }
        result.code = SolveCode::Solved;
        result.optimal = solved == &optimal;
        result.moves = std::move(letters);
        result.moveCount = std::uint32_t(result.moves.size());
        result.pushCount = std::uint32_t(std::count_if(result.moves.begin(), result.moves.end(),
                                                       [](char c) { return c >= 'A' && c <= 'Z'; }));
        return finish();
    }
    if ((optimal.done && optimal.end == SearchEnd::Exhausted) ||
        (fast.done && fast.end == SearchEnd::Exhausted && fast.proves)) {
        result.code = SolveCode::Unsolvable;
        result.reason = "no position leads to a solution";
        return finish();
    }
    result.code = SolveCode::GaveUp;
    const Run& last = fast.done ? fast : optimal;
    result.reason = (stop && stop->load()) ? "stopped" : EndText(last.end);
    return finish();
}

SolveResult SolveEncodedBoard(int width, int height, std::string_view board, const SolveOptions& options,
                              const std::atomic<bool>* stop, const SolveStatusFunction& status) {
    SolveResult result;
    result.code = SolveCode::Invalid;
    if (width < 1 || height < 1 || width > MaxBoardSize || height > MaxBoardSize ||
        board.size() != std::size_t(width) * std::size_t(height)) {
        result.reason = "the board does not have the size given";
        return result;
    }
    if (board.find_first_not_of("# .$*@+") != std::string_view::npos) {
        result.reason = "the board holds a character that is no square";
        return result;
    }
    std::vector<std::string_view> rows;
    for (int y = 0; y < height; ++y) rows.push_back(board.substr(std::size_t(y) * std::size_t(width), std::size_t(width)));
    StoredLevel level;
    if (!level.SetBoardFromLines(rows)) {
        result.reason = "the board does not have the size given";
        return result;
    }
    return Solve(level, options, stop, status);
}

}  // namespace bw
