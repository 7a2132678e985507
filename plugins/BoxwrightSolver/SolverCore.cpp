#include "SolverCore.h"

#include "engine/PlayingLevel.h"
#include "level/LevelSet.h"
#include "solve/Solve.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace bw::plugin {
namespace {

using Clock = std::chrono::steady_clock;

// Status texts go out at most this often, whatever the search hands over.
constexpr auto StatusInterval = std::chrono::milliseconds(100);

int CodeOf(SolveCode code) {
    switch (code) {
    case SolveCode::Solved: return 0;
    case SolveCode::Invalid: return 2;
    case SolveCode::Unsolvable: return 3;
    case SolveCode::GaveUp: return 4;
    default: return 7;
    }
}

// The board as a level; false for a board of another size or with characters that are
// no square.
bool BuildLevel(int width, int height, std::string_view board, StoredLevel& level) {
    if (width < 1 || height < 1 || width > 255 || height > 255 ||
        board.size() != std::size_t(width) * std::size_t(height))
        return false;
    if (board.find_first_not_of("# .$*@+") != std::string_view::npos) return false;
    std::vector<std::string_view> rows;
    rows.reserve(std::size_t(height));
    for (int y = 0; y < height; ++y)
        rows.push_back(board.substr(std::size_t(y) * std::size_t(width), std::size_t(width)));
    return level.SetBoardFromLines(rows);
}

struct Counts {
    int moves = 0;
    int pushes = 0;
};

Counts CountsOf(std::string_view letters) {
    Counts c;
    c.moves = int(letters.size());
    c.pushes = int(std::count_if(letters.begin(), letters.end(),
                                 [](char ch) { return ch >= 'A' && ch <= 'Z'; }));
    return c;
}

// The optimizer re-plans the line push session by push session; its line is taken only
// when it still solves the level and is no worse in the count the player asked for.
std::string Polish(const StoredLevel& start, const std::string& letters, SolveOptimize optimize) {
    if (letters.empty()) return letters;
    PlayingLevel played(start);
    played.PlayMoveString(letters);
    const PlayingLevel::PushOptimize mode = optimize == SolveOptimize::Moves
                                                ? PlayingLevel::PushOptimize::Moves
                                                : PlayingLevel::PushOptimize::Pushes;
    if (!played.Optimize(true, mode)) return letters;
    std::string polished = played.GetMoveString();
    polished.erase(std::remove(polished.begin(), polished.end(), '*'), polished.end());
    if (!ReplaySolves(start, polished)) return letters;
    const Counts before = CountsOf(letters), after = CountsOf(polished);
    const bool better = optimize == SolveOptimize::Moves
                            ? std::tie(after.moves, after.pushes) <= std::tie(before.moves, before.pushes)
                            : std::tie(after.pushes, after.moves) <= std::tie(before.pushes, before.moves);
    return better ? polished : letters;
}

SolveOptions OptionsOf(const SolverSettings& settings) {
    SolveOptions options;
    options.timeLimitSeconds = std::clamp(settings.timeLimitSeconds, 0, MaxTimeLimitSeconds);
    options.memoryBytes =
        std::size_t(std::clamp(settings.memoryMegabytes, MinMemoryMegabytes, MaxMemoryMegabytes)) << 20;
    options.optimize = settings.optimizeMethod == 1 ? SolveOptimize::Moves : SolveOptimize::Pushes;
    return options;
}

}  // namespace

int SolveToBuffer(int width, int height, std::string_view board, char* solution, int solutionSize,
                  const SolverSettings& settings, const std::atomic<bool>& stop,
                  const StatusSink& status) {
    if (!solution || solutionSize < 1) return 7;
    solution[0] = '\0';
    StoredLevel start;
    if (!BuildLevel(width, height, board, start)) return 2;
    const SolveOptions options = OptionsOf(settings);

    // The search runs on a thread of its own, so the texts reach the caller on its own
    // thread at the pace given here, whichever thread the search reports from.
    std::mutex mutex;
    std::condition_variable wake;
    std::string latest;
    bool fresh = false, finished = false;
    SolveResult result;
    std::thread search([&] {
        SolveResult r = Solve(start, options, &stop, [&](const SolveStatus& s) {
            std::string text = s.Text();
            std::lock_guard<std::mutex> lock(mutex);
            latest = std::move(text);
            fresh = true;
            wake.notify_all();
        });
        std::lock_guard<std::mutex> lock(mutex);
        result = std::move(r);
        finished = true;
        wake.notify_all();
    });
    {
        Clock::time_point lastSent = Clock::now() - StatusInterval;
        std::unique_lock<std::mutex> lock(mutex);
        while (!finished) {
            const Clock::time_point due = lastSent + StatusInterval;
            if (fresh && status && Clock::now() >= due) {
                std::string text = std::move(latest);
                fresh = false;
                lock.unlock();
                status(text);
                lastSent = Clock::now();
                lock.lock();
                continue;
            }
            if (fresh && status) wake.wait_until(lock, due);
            else wake.wait(lock);
        }
    }
    search.join();

    const int code = CodeOf(result.code);
    if (code != 0) return code;
    std::string letters = result.moves;
    // A stop that came while the search was finding its line leaves that line as it is.
    if (!stop.load()) letters = Polish(start, letters, options.optimize);
    if (!letters.empty() && !ReplaySolves(start, letters)) return 7;
    if (letters.empty() && !start.IsSolved()) return 7;
    if (letters.size() + 1 > std::size_t(solutionSize)) return 5;
    std::memcpy(solution, letters.data(), letters.size());
    solution[letters.size()] = '\0';
    return 0;
}

}  // namespace bw::plugin
