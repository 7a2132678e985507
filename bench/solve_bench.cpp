// Our own solver against its targets: every level of the medium 10 by 10 set within 1 s
// (median under 20 ms), the hard set within 10 s each, and larger levels of up to 30 by 20
// squares with 6 to 30 objects built here by playing backwards from the solved position
// (so each has a solution), given 60 s each. One thread, one run per benchmark; the
// figures are the counters. Per-level lines go to standard error.
//
// BW_SOLVE_LEVELS=folder overrides where the generated sets are looked for,
// BW_SOLVE_LARGE_SECONDS the limit of the larger levels, BW_SOLVE_MEMORY_MB the memory
// budget (512 MB), BW_SOLVE_DUMP=file writes the
// larger levels as a level-set text file to look at; BW_SOLVE_FAST_WEIGHT and
// BW_SOLVE_FAST_ONLY=1 try other settings of the fast search, BW_SOLVE_LARGE_ONLY=3,19 runs
// only the larger levels of those numbers (their per-level lines then count from 0),
// BW_SOLVE_EACH=1 writes a line for every level, not only the slow and the unsolved.
#include "level/LevelSet.h"
#include "level/TextLevelSet.h"
#include "solve/Solve.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace bw;
using Rows = std::vector<std::string>;

std::filesystem::path LevelFolder() {
    if (const char* folder = std::getenv("BW_SOLVE_LEVELS")) return folder;
    return std::filesystem::path(BW_SOURCE_DIR) / ".." / "shared" / "levels";
}

double LargeSeconds() {
    if (const char* s = std::getenv("BW_SOLVE_LARGE_SECONDS")) return std::max(0.1, std::atof(s));
    return 60;
}

struct Tally {
    int solved = 0, count = 0, optimal = 0;
    std::vector<double> ms;
};

void Report(benchmark::State& state, Tally& t, double limitMs) {
    std::sort(t.ms.begin(), t.ms.end());
    const auto within = std::count_if(t.ms.begin(), t.ms.end(), [&](double v) { return v <= limitMs; });
    state.counters["levels"] = t.count;
    state.counters["solved"] = t.solved;
    state.counters["optimal"] = t.optimal;
    state.counters["median_ms"] = t.ms.empty() ? 0 : t.ms[t.ms.size() / 2];
    state.counters["max_ms"] = t.ms.empty() ? 0 : t.ms.back();
    state.counters["within_limit"] = double(within);
}

// Solves every level; a level counts as solved only when the line replays.
void SolveAll(benchmark::State& state, const std::vector<const Level*>& levels, double seconds,
              const char* label, Tally& t) {
    SolveOptions options;
    options.timeLimitSeconds = seconds;
    options.memoryBytes = 512u << 20;
    if (const char* m = std::getenv("BW_SOLVE_MEMORY_MB")) options.memoryBytes = std::size_t(std::max(1, std::atoi(m))) << 20;
    options.threads = 1;
    if (const char* w = std::getenv("BW_SOLVE_FAST_WEIGHT")) options.fastWeight = std::atoi(w);
    if (const char* f = std::getenv("BW_SOLVE_FAST_ONLY")) {
        if (*f == '1') options.strategy = SolveStrategy::Fast;
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        const SolveResult r = Solve(*levels[i], options);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const bool ok = r.code == SolveCode::Solved && ReplaySolves(*levels[i], r.moves);
        ++t.count;
        if (ok) {
            ++t.solved;
            t.ms.push_back(ms);
            if (r.optimal) ++t.optimal;
        } else {
            t.ms.push_back(ms + 1e9);  // an unsolved level counts as slower than any solved one
        }
        if (!ok || ms > seconds * 500 || std::getenv("BW_SOLVE_EACH"))
            std::fprintf(stderr, "%s %zu: code %d %s, %.0f ms, %llu positions, %u pushes%s\n", label, i,
                         int(r.code), r.reason.c_str(), ms, static_cast<unsigned long long>(r.positions),
                         r.pushCount, r.optimal ? " (optimal)" : "");
    }
    (void)state;
}

void SharedSet(benchmark::State& state, const char* file, double seconds) {
    LevelSet set;
    const std::filesystem::path path = LevelFolder() / file;
    if (LoadTextLevelSet(set, path.string()) != LoadOk) {
        state.SkipWithError(("cannot read " + path.string()).c_str());
        return;
    }
    std::vector<const Level*> levels;
    for (std::uint16_t i = 0; i < set.GetCount(); ++i) levels.push_back(set.GetLevel(i));
    for (auto _ : state) {
        Tally t;
        SolveAll(state, levels, seconds, file, t);
        Report(state, t, seconds * 1000);
    }
}

void BM_SolveMedium(benchmark::State& state) { SharedSet(state, "generated-10x10-medium.txt", 1); }
BENCHMARK(BM_SolveMedium)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SolveHard(benchmark::State& state) { SharedSet(state, "generated-10x10-hard.txt", 10); }
BENCHMARK(BM_SolveHard)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// ---- Larger levels ----------------------------------------------------------------------
// Rooms joined by long corridors, a room of stores behind a single door, pillars that make
// traps along the walls. Objects start on the stores and are pulled away by a random
// backward play of the Mover, so the reversed play solves the level.

class LevelMaker {
public:
    LevelMaker(unsigned seed, int width, int height) : random_(seed), w_(width), h_(height) {
        rows_.assign(std::size_t(h_), std::string(std::size_t(w_), '#'));
    }

    Rows Make(int objects) {
        Carve();
        std::vector<int> floor = Floor();
        // Stores: as many as fit in the store room, the rest spread over the level.
        std::vector<int> stores;
        for (int c : roomCells_)
            if (int(stores.size()) < objects * 2 / 3) stores.push_back(c);
        std::shuffle(floor.begin(), floor.end(), random_);
        for (int c : floor)
            if (int(stores.size()) < objects && std::find(stores.begin(), stores.end(), c) == stores.end())
                stores.push_back(c);
        for (int c : stores) At(c) = '.';
        boxes_ = stores;
        for (int c : floor)
            if (At(c) == ' ') {
                mover_ = c;
                break;
            }
        PullAway(objects * 60);
        for (int c : boxes_) At(c) = At(c) == '.' ? '*' : '$';
        At(mover_) = At(mover_) == '.' ? '+' : '@';
        return rows_;
    }

private:
    char& At(int c) { return rows_[std::size_t(c / w_)][std::size_t(c % w_)]; }
    int Rand(int lo, int hi) { return lo + int(random_() % unsigned(hi - lo + 1)); }
    bool Open(int c) const {
        return c >= 0 && c < w_ * h_ && rows_[std::size_t(c / w_)][std::size_t(c % w_)] != '#';
    }
    int Step(int c, int d) const {
        const int x = c % w_ + (d == 2 ? -1 : d == 3 ? 1 : 0), y = c / w_ + (d == 0 ? -1 : d == 1 ? 1 : 0);
        if (x <= 0 || y <= 0 || x >= w_ - 1 || y >= h_ - 1) return -1;
        return y * w_ + x;
    }

    void Room(int x0, int y0, int rw, int rh) {
        for (int y = y0; y < y0 + rh; ++y)
            for (int x = x0; x < x0 + rw; ++x) rows_[std::size_t(y)][std::size_t(x)] = ' ';
    }
    void Corridor(int x0, int y0, int x1, int y1) {
        // Along one axis, then the other: long single-file passages.
        int x = x0, y = y0;
        const bool horizontalFirst = random_() % 2;
        auto dig = [&]() { rows_[std::size_t(y)][std::size_t(x)] = ' '; };
        if (horizontalFirst) {
            while (x != x1) { dig(); x += x1 > x ? 1 : -1; }
            while (y != y1) { dig(); y += y1 > y ? 1 : -1; }
        } else {
            while (y != y1) { dig(); y += y1 > y ? 1 : -1; }
            while (x != x1) { dig(); x += x1 > x ? 1 : -1; }
        }
        dig();
    }

    void Carve() {
        struct R { int x, y, w, h; };
        std::vector<R> rooms;
        const int count = Rand(3, 5);
        for (int tries = 0; int(rooms.size()) < count && tries < 400; ++tries) {
            const int rw = Rand(3, std::min(11, w_ / 2)), rh = Rand(3, std::min(7, h_ / 2));
            const int x = Rand(1, w_ - rw - 1), y = Rand(1, h_ - rh - 1);
            bool clear = true;
            for (const R& o : rooms)
                if (x <= o.x + o.w + 1 && o.x <= x + rw + 1 && y <= o.y + o.h + 1 && o.y <= y + rh + 1) clear = false;
            if (!clear) continue;
            rooms.push_back({x, y, rw, rh});
        }
        for (const R& r : rooms) Room(r.x, r.y, r.w, r.h);
        for (std::size_t i = 1; i < rooms.size(); ++i)
            Corridor(rooms[i - 1].x + rooms[i - 1].w / 2, rooms[i - 1].y + rooms[i - 1].h / 2,
                     rooms[i].x + rooms[i].w / 2, rooms[i].y + rooms[i].h / 2);
        // A loop now and then, so not every corridor is a cut.
        if (rooms.size() > 2 && random_() % 2)
            Corridor(rooms.front().x, rooms.front().y + rooms.front().h - 1, rooms.back().x + rooms.back().w - 1,
                     rooms.back().y);
        // Pillars inside the larger rooms.
        for (const R& r : rooms)
            if (r.w >= 5 && r.h >= 4)
                for (int k = Rand(0, 2); k > 0; --k)
                    rows_[std::size_t(Rand(r.y + 1, r.y + r.h - 2))][std::size_t(Rand(r.x + 1, r.x + r.w - 2))] = '#';
        // The store room: the first room, all its cells in reading order.
        const R& s = rooms.front();
        for (int y = s.y; y < s.y + s.h; ++y)
            for (int x = s.x; x < s.x + s.w; ++x)
                if (rows_[std::size_t(y)][std::size_t(x)] == ' ') roomCells_.push_back(y * w_ + x);
        // Keep only the part joined to the store room.
        std::vector<char> seen(std::size_t(w_ * h_), 0);
        std::vector<int> queue{roomCells_.front()};
        seen[std::size_t(queue[0])] = 1;
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (int d = 0; d < 4; ++d) {
                const int v = Step(queue[i], d);
                if (v < 0 || !Open(v) || seen[std::size_t(v)]) continue;
                seen[std::size_t(v)] = 1;
                queue.push_back(v);
            }
        for (int c = 0; c < w_ * h_; ++c)
            if (!seen[std::size_t(c)]) At(c) = '#';
        roomCells_.erase(std::remove_if(roomCells_.begin(), roomCells_.end(), [&](int c) { return !Open(c); }),
                         roomCells_.end());
    }

    std::vector<int> Floor() const {
        std::vector<int> cells;
        for (int c = 0; c < w_ * h_; ++c)
            if (Open(c)) cells.push_back(c);
        return cells;
    }

    bool Box(int c) const { return std::find(boxes_.begin(), boxes_.end(), c) != boxes_.end(); }

    // Random pulls: the Mover walks next to an object and steps back, drawing it along;
    // now and then he keeps pulling the same object the same way.
    void PullAway(int pulls) {
        int lastBox = -1, lastDir = -1;
        for (int p = 0; p < pulls; ++p) {
            std::vector<char> in(std::size_t(w_ * h_), 0);
            std::vector<int> queue{mover_};
            in[std::size_t(mover_)] = 1;
            for (std::size_t i = 0; i < queue.size(); ++i)
                for (int d = 0; d < 4; ++d) {
                    const int v = Step(queue[i], d);
                    if (v < 0 || !Open(v) || in[std::size_t(v)] || Box(v)) continue;
                    in[std::size_t(v)] = 1;
                    queue.push_back(v);
                }
            struct Pull { int box, dir; };
            std::vector<Pull> pullsHere;
            for (std::size_t b = 0; b < boxes_.size(); ++b)
                for (int d = 0; d < 4; ++d) {
                    // The object moves in direction d: the Mover stands at box + d and steps on.
                    const int m = Step(boxes_[b], d);
                    if (m < 0 || !in[std::size_t(m)]) continue;
                    const int back = Step(m, d);
                    if (back < 0 || !Open(back) || Box(back)) continue;
                    pullsHere.push_back({int(b), d});
                }
            if (pullsHere.empty()) break;
            Pull chosen = pullsHere[random_() % pullsHere.size()];
            if (lastBox >= 0 && random_() % 100 < 70)
                for (const Pull& q : pullsHere)
                    if (q.box == lastBox && q.dir == lastDir) chosen = q;
            const int m = Step(boxes_[std::size_t(chosen.box)], chosen.dir);
            boxes_[std::size_t(chosen.box)] = m;
            mover_ = Step(m, chosen.dir);
            lastBox = chosen.box;
            lastDir = chosen.dir;
        }
    }

    std::mt19937 random_;
    int w_, h_;
    Rows rows_;
    std::vector<int> roomCells_, boxes_;
    int mover_ = -1;
};

const std::vector<StoredLevel>& LargeLevels() {
    static const std::vector<StoredLevel> levels = [] {
        std::vector<StoredLevel> made;
        for (int i = 0; i < 30; ++i) {
            const int objects = 6 + i * 24 / 29;
            const int width = 20 + (i % 3) * 5, height = 12 + (i % 5) * 2;
            // A layout too cramped for its objects is made again with the next seed; the
            // level with the most objects pulled off their stores is kept.
            Rows rows;
            int best = -1;
            for (unsigned seed = unsigned(1000 + i * 37); seed < unsigned(1000 + i * 37 + 200); ++seed) {
                const Rows candidate = LevelMaker(seed, width, height).Make(objects);
                int boxes = 0, away = 0;
                for (const auto& r : candidate) {
                    boxes += int(std::count(r.begin(), r.end(), '$') + std::count(r.begin(), r.end(), '*'));
                    away += int(std::count(r.begin(), r.end(), '$'));
                }
                if (boxes != objects || away <= best) continue;
                best = away;
                rows = candidate;
                if (away * 5 >= objects * 4) break;
            }
            if (rows.empty()) continue;
            std::vector<std::string_view> views(rows.begin(), rows.end());
            StoredLevel level;
            if (!level.SetBoardFromLines(views)) continue;
            level.SetNumber(std::uint16_t(made.size()));
            made.push_back(level);
        }
        if (const char* dump = std::getenv("BW_SOLVE_DUMP")) {
            std::ofstream out(dump, std::ios::binary);
            for (const StoredLevel& l : made) {
                out << "; " << l.GetNumber() << " (" << l.CountObjects() << " objects)\n";
                for (const std::string& r : l.BoardRows()) out << r << "\n";
                out << "\n";
            }
        }
        return made;
    }();
    return levels;
}

void BM_SolveLarge(benchmark::State& state) {
    std::vector<const Level*> levels;
    // BW_SOLVE_LARGE_ONLY=3,19 runs only those levels, to look at a few.
    std::vector<int> only;
    if (const char* o = std::getenv("BW_SOLVE_LARGE_ONLY"))
        for (char* end = nullptr;; o = end + 1) {
            only.push_back(int(std::strtol(o, &end, 10)));
            if (end == o || *end != ',') break;
        }
    for (const StoredLevel& l : LargeLevels())
        if (only.empty() || std::find(only.begin(), only.end(), int(l.GetNumber())) != only.end())
            levels.push_back(&l);
    const double seconds = LargeSeconds();
    for (auto _ : state) {
        Tally t;
        SolveAll(state, levels, seconds, "large", t);
        Report(state, t, seconds * 1000);
    }
}
BENCHMARK(BM_SolveLarge)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
