// Importing text-solution files into the general position file: 10,000 solutions against
// sets of 1,000 and of 65,000 levels, and a file of 1 MB against 1,000 levels. Each
// solution follows a title line; one in ten is wrapped over lines of 70 letters. One in
// ten solves a level of the set; the others belong to levels that are not in it, so they
// have to be tried against every level. Reading the same inputs is timed beside it.
//
// The levels are made backwards from their solved board: the Mover walks to objects and
// pulls them off their stores, and the steps reversed are the solution.
#include "level/TextLevelSet.h"
#include "platform/Files.h"
#include "positions/PositionImport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSolutions = 10000;
constexpr std::size_t kMegabyte = 1 << 20;

struct Made {
    std::unique_ptr<bw::StoredLevel> level;
    std::string solution;
};

// A room of 10 to 20 by 8 to 14 squares with some inner walls and 3 to 6 objects. Played
// backwards: 6 to 20 times the Mover walks the shortest way to an object and pulls it 1 to
// 4 squares. At least three objects end off their stores, after at least 12 pulls.
Made MakeLevel(std::mt19937& rng) {
    static constexpr int dx[4] = {0, -1, 1, 0}, dy[4] = {-1, 0, 0, 1};
    static constexpr char letter[4] = {'u', 'l', 'r', 'd'};
    for (;;) {
        const int w = 10 + int(rng() % 11u), h = 8 + int(rng() % 7u);
        std::vector<bw::Square> grid(std::size_t(w * h), bw::Ground);
        auto index = [h](int x, int y) { return std::size_t(x * h + y); };
        auto at = [&](int x, int y) -> bw::Square& { return grid[index(x, y)]; };
        std::vector<std::pair<int, int>> floor;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                if (border || rng() % 100u < 12) at(x, y) = bw::Wall;
                else floor.emplace_back(x, y);
            }
        const int objects = 3 + int(rng() % 4u);
        if (int(floor.size()) < objects + 4) continue;
        std::shuffle(floor.begin(), floor.end(), rng);
        std::vector<std::pair<int, int>> boxes(floor.begin(), floor.begin() + objects);
        for (const auto& [x, y] : boxes) at(x, y) = bw::ObjectStore;
        int mx = floor[std::size_t(objects)].first, my = floor[std::size_t(objects)].second;
        at(mx, my) = bw::Mover;

        std::string reversed;  // the backward steps, already as their forward letters
        auto step = [&](int d, bool pull) {
            const int qx = mx + dx[d], qy = my + dy[d];
            at(mx, my) = bw::Square(at(mx, my) >> 4);
            at(qx, qy) = bw::Square(at(qx, qy) << 4);
            if (pull) {
                at(mx - dx[d], my - dy[d]) = bw::Square(at(mx - dx[d], my - dy[d]) >> 2);
                at(mx, my) = bw::Square(at(mx, my) << 2);
            }
            // Forward, the Mover steps back the other way and pushes what was pulled.
            reversed += pull ? char(letter[3 - d] - 'a' + 'A') : letter[3 - d];
            mx = qx;
            my = qy;
        };
        const int pulls = 6 + int(rng() % 15u);
        for (int p = 0, tries = 0; p < pulls && tries < 100; ++tries) {
            auto& box = boxes[rng() % boxes.size()];
            const int d = int(rng() % 4u);
            const int sx = box.first + dx[d], sy = box.second + dy[d];  // where the Mover pulls from
            if (!(at(sx, sy) & (bw::FreeMask | bw::MoverMask)) ||
                !(at(sx + dx[d], sy + dy[d]) & bw::FreeMask))
                continue;
            // The shortest walk there, found backwards from the goal.
            std::vector<int> from(grid.size(), -1);
            std::vector<std::pair<int, int>> queue = {{sx, sy}};
            from[index(sx, sy)] = 4;
            for (std::size_t q = 0; q < queue.size() && from[index(mx, my)] < 0; ++q)
                for (int e = 0; e < 4; ++e) {
                    const int nx = queue[q].first - dx[e], ny = queue[q].second - dy[e];
                    if (from[index(nx, ny)] >= 0 || !(at(nx, ny) & (bw::FreeMask | bw::MoverMask)))
                        continue;
                    from[index(nx, ny)] = e;
                    queue.emplace_back(nx, ny);
                }
            if (from[index(mx, my)] < 0) continue;
            while (mx != sx || my != sy) step(from[index(mx, my)], false);
            const int run = 1 + int(rng() % 4u);
            for (int r = 0; r < run && (at(mx + dx[d], my + dy[d]) & bw::FreeMask); ++r) {
                step(d, true);
                box = {mx - dx[d], my - dy[d]};
            }
            ++p;
        }
        // Too easy a board would be solved by the lines of other boards.
        if (std::count(grid.begin(), grid.end(), bw::Object) < 3 ||
            std::count_if(reversed.begin(), reversed.end(), [](char c) { return c < 'a'; }) < 12)
            continue;
        auto level = std::make_unique<bw::StoredLevel>(std::uint8_t(w), std::uint8_t(h));
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) level->SetSquare(std::uint8_t(x), std::uint8_t(y), at(x, y));
        return {std::move(level), std::string(reversed.rbegin(), reversed.rend())};
    }
}

struct Levels {
    bw::LevelSet set;
    std::vector<std::string> solutions;  // of each level of the set
};

Levels MakeLevels(int count, unsigned seed) {
    std::mt19937 rng(seed);
    Levels made;
    for (int n = 0; n < count; ++n) {
        Made m = MakeLevel(rng);
        m.level->SetNumber(std::uint16_t(n));
        m.level->SetDefaultName();
        made.set.AddLevel(std::move(m.level));
        made.solutions.push_back(std::move(m.solution));
    }
    return made;
}

// Solutions until the count or the size is reached, whichever comes first.
std::string MakeFile(const Levels& inSet, const Levels& outside, int count, std::size_t size,
                     unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes = "XHT\r\n";
    for (int i = 0; i < count && bytes.size() < size; ++i) {
        const bool solves = rng() % 10u == 0;
        const Levels& from = solves ? inSet : outside;
        const std::size_t n = rng() % from.solutions.size();
        const std::string& moves = from.solutions[n];
        bytes += "Level " + std::to_string(n + 1) + "\r\n";
        if (rng() % 10u == 0) {
            for (std::size_t p = 0; p < moves.size(); p += 70) bytes += moves.substr(p, 70) + "\r\n";
        } else {
            bytes += moves + "\r\n";
        }
    }
    return bytes;
}

class Scratch {
public:
    Scratch() {
        folder_ = (std::filesystem::temp_directory_path() /
                   ("bw-import-bench-" + std::to_string(::getpid())))
                      .string();
        std::filesystem::create_directories(folder_);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
};

Scratch& Folder() {
    static Scratch scratch;
    return scratch;
}

const Levels& Outside() {
    static const Levels levels = MakeLevels(kSolutions, 20240701u);
    return levels;
}

const Levels& SetOf(int count) {
    static std::map<int, Levels> sets;
    auto it = sets.find(count);
    if (it == sets.end()) it = sets.emplace(count, MakeLevels(count, 20240702u)).first;
    return it->second;
}

// The file for that set: written once, its path returned ("" when it could not be).
const std::string& FileOf(int levels, int solutions, std::size_t size) {
    static std::map<std::pair<int, std::size_t>, std::string> files;
    const auto key = std::make_pair(levels * 100000 + solutions, size);
    auto it = files.find(key);
    if (it == files.end()) {
        const std::string path = Folder().Path("solutions-" + std::to_string(levels) + "-" +
                                               std::to_string(solutions) + "-" +
                                               std::to_string(size) + ".xht");
        const std::string bytes = MakeFile(SetOf(levels), Outside(), solutions, size, 20240703u);
        it = files.emplace(key, bw::WriteFileBytes(path, bytes) ? path : std::string()).first;
    }
    return it->second;
}

void RunImport(benchmark::State& state, int levels, int solutions, std::size_t size) {
    const bw::LevelSet& set = SetOf(levels).set;
    const std::string& path = FileOf(levels, solutions, size);
    if (path.empty()) {
        state.SkipWithError("the solution file could not be written");
        return;
    }
    const std::string general = Folder().Path("General.sav");
    std::size_t added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ignored;
        std::filesystem::remove(general, ignored);
        state.ResumeTiming();
        const bw::ImportOutcome outcome = bw::ImportTextSolutions(set, path, general);
        if (outcome.result != bw::ImportOk) state.SkipWithError("the import failed");
        added = outcome.added;
    }
    state.counters["imported"] = double(added);
    state.counters["file_bytes"] = double(std::filesystem::file_size(path));
}

// Arguments: solutions, levels.
void BM_ImportTextSolutions(benchmark::State& state) {
    RunImport(state, int(state.range(1)), int(state.range(0)), std::size_t(-1));
}
BENCHMARK(BM_ImportTextSolutions)
    ->ArgNames({"solutions", "levels"})
    ->Args({100, 1000})
    ->Args({100, 65000})
    ->Args({kSolutions, 1000})
    ->Args({kSolutions, 65000})
    ->Unit(benchmark::kMillisecond);

void BM_ImportOneMegabyte(benchmark::State& state) {
    RunImport(state, int(state.range(0)), 1000000, kMegabyte);
}
BENCHMARK(BM_ImportOneMegabyte)->ArgNames({"levels"})->Arg(1000)->Unit(benchmark::kMillisecond);

// What reading the inputs costs: the level set from its text and the solution file.
void BM_ReadInputs(benchmark::State& state) {
    const int levels = int(state.range(1));
    const std::string setText = bw::TextLevelSetBytes(SetOf(levels).set);
    const std::string& path = FileOf(levels, int(state.range(0)), std::size_t(-1));
    for (auto _ : state) {
        bw::LevelSet set;
        if (bw::ParseTextLevelSet(set, setText, "bench.txt") != bw::LoadOk ||
            set.GetCount() != levels)
            state.SkipWithError("the set was not read back");
        std::string bytes;
        if (!bw::ReadFileBytes(path, bytes)) state.SkipWithError("the file was not read");
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadInputs)
    ->ArgNames({"solutions", "levels"})
    ->Args({kSolutions, 1000})
    ->Args({kSolutions, 65000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
