#include "solve/Solve.h"

#include "level/LevelSet.h"
#include "level/TextLevelSet.h"
#include "solve/Exhaustive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace bw {
namespace {

using Rows = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

StoredLevel LevelOf(const Rows& rows) {
    std::vector<std::string_view> views(rows.begin(), rows.end());
    StoredLevel level;
    EXPECT_TRUE(level.SetBoardFromLines(views));
    return level;
}

SolveOptions Options(SolveStrategy strategy = SolveStrategy::Auto,
                     SolveOptimize optimize = SolveOptimize::Pushes) {
    SolveOptions o;
    o.strategy = strategy;
    o.optimize = optimize;
    o.timeLimitSeconds = 30;
    o.memoryBytes = 64u << 20;
    return o;
}

std::string Name(const Rows& rows) {
    std::string s;
    for (const auto& r : rows) s += r + "\n";
    return s;
}

// A large open hall with many objects. The fewest moves are far too much for the optimal
// search to find in seconds (its bound counts pushes only), so it runs until it is stopped
// or runs out of time or memory.
Rows Hall() {
    constexpr int W = 60, H = 40, Objects = 50;
    Rows rows(H, "#" + std::string(W - 2, ' ') + "#");
    rows.front() = rows.back() = std::string(W, '#');
    std::mt19937 random(7);
    for (char what : {'$', '.'}) {
        for (int placed = 0; placed < Objects;) {
            const int x = 3 + int(random() % (W - 6)), y = 3 + int(random() % (H - 6));
            if (rows[std::size_t(y)][std::size_t(x)] != ' ') continue;
            rows[std::size_t(y)][std::size_t(x)] = what;
            ++placed;
        }
    }
    rows[1][1] = '@';
    return rows;
}

// Levels whose fewest pushes and moves the exhaustive searches work out; the first two are
// also counted by hand, which checks the exhaustive search itself.
struct KnownCase {
    Rows rows;
    int handPushes;  // -1 when not counted by hand
};

const std::vector<KnownCase>& KnownCases() {
    static const std::vector<KnownCase> cases = {
        {{"#####", "#@$.#", "#####"}, 1},
        {{"########", "#@$   .#", "########"}, 4},
        {{"#######", "#     #", "# $   #", "#@  . #", "#######"}, -1},
        {{"########", "#      #", "# $$ @ #", "#  ..  #", "########"}, -1},
        {{"#########", "#   #   #", "# $ . $ #", "#  ##   #", "#@ .    #", "#########"}, -1},
        {{"  ####", "###  #", "#.$  #", "# .$@#", "#  ###", "####"}, -1},
        {{"#######", "#.  # #", "#.$$  #", "#  #@ #", "#  $  #", "#. ####", "####"}, -1},
        {{"######", "#  . #", "# #  #", "# $  #", "#  @##", "#####"}, -1},
        {{" ######", " #    #", "##$## #", "#  .$ #", "# @ . #", "#######"}, -1},
        {{"########", "#..    #", "# ##$# #", "#  $   #", "#  #  @#", "########"}, -1},
        // A tunnel, where the fast search pushes on without stopping.
        {{"############", "#   ####   #", "# $       .#", "#@  ####   #", "############"}, 8},
        // The Mover starts fenced in by objects.
        {{"#########", "#   #   #", "#  $ $  #", "# $.#.$ #", "#  .@.  #", "#########"}, -1},
        // A store room behind a door.
        {{"########", "#..#   #", "#..  $ #", "#  #$$ #", "####  @#", "   #####"}, -1},
        // Stores in a dead end, to be filled from the far end; and spare stores that stay
        // walled in once the object is home.
        {{"#########", "#...    #", "###  $  #", "#  $ $ @#", "#       #", "#########"}, -1},
        {{"#######", "#.#   #", "#.$ @ #", "#.#   #", "#######"}, 1},
    };
    return cases;
}

TEST(SolveKnownLevels, OptimalPushesAndMovesMatchExhaustiveSearch) {
    for (const KnownCase& c : KnownCases()) {
        SCOPED_TRACE(Name(c.rows));
        const int pushes = test::FewestPushes(c.rows);
        const int moves = test::FewestMoves(c.rows);
        ASSERT_GT(pushes, 0);
        ASSERT_GT(moves, 0);
        if (c.handPushes >= 0) {
            EXPECT_EQ(pushes, c.handPushes);
        }
        const StoredLevel level = LevelOf(c.rows);

        const SolveResult byPushes = Solve(level, Options(SolveStrategy::Optimal));
        ASSERT_EQ(byPushes.code, SolveCode::Solved) << byPushes.reason;
        EXPECT_TRUE(byPushes.optimal);
        EXPECT_EQ(int(byPushes.pushCount), pushes);
        EXPECT_EQ(byPushes.moveCount, byPushes.moves.size());
        EXPECT_TRUE(ReplaySolves(level, byPushes.moves)) << byPushes.moves;

        const SolveResult byMoves = Solve(level, Options(SolveStrategy::Optimal, SolveOptimize::Moves));
        ASSERT_EQ(byMoves.code, SolveCode::Solved) << byMoves.reason;
        EXPECT_EQ(int(byMoves.moveCount), moves);
        EXPECT_GE(int(byMoves.pushCount), pushes);
        EXPECT_TRUE(ReplaySolves(level, byMoves.moves)) << byMoves.moves;

        // The fast search may take more pushes, never fewer, and its line must solve.
        const SolveResult quick = Solve(level, Options(SolveStrategy::Fast));
        ASSERT_EQ(quick.code, SolveCode::Solved) << quick.reason;
        EXPECT_FALSE(quick.optimal);
        EXPECT_GE(int(quick.pushCount), pushes);
        EXPECT_TRUE(ReplaySolves(level, quick.moves)) << quick.moves;
    }
}

// Random small rooms: whatever the exhaustive search says (the fewest pushes, or that no
// solution exists) the solver must say too. This catches pruning that throws away a
// position that still had a solution.
TEST(SolveKnownLevels, RandomRoomsAgreeWithExhaustiveSearch) {
    std::mt19937 random(20240611);
    int solvable = 0, unsolvable = 0;
    for (int round = 0; round < 160; ++round) {
        const int w = 6 + int(random() % 3), h = 5 + int(random() % 3);
        Rows rows(std::size_t(h), std::string(std::size_t(w), ' '));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1 || random() % 100 < 14)
                    rows[std::size_t(y)][std::size_t(x)] = '#';
        std::vector<std::pair<int, int>> free;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (rows[std::size_t(y)][std::size_t(x)] == ' ') free.emplace_back(x, y);
        const int boxes = 1 + int(random() % 4);
        if (int(free.size()) < 2 * boxes + 1) continue;
        std::shuffle(free.begin(), free.end(), random);
        for (int i = 0; i < boxes; ++i) {
            rows[std::size_t(free[std::size_t(i)].second)][std::size_t(free[std::size_t(i)].first)] = '$';
            auto& s = rows[std::size_t(free[std::size_t(boxes + i)].second)][std::size_t(free[std::size_t(boxes + i)].first)];
            s = '.';
        }
        // Now and then a store under an object.
        if (random() % 4 == 0) rows[std::size_t(free[0].second)][std::size_t(free[0].first)] = '*';
        rows[std::size_t(free[std::size_t(2 * boxes)].second)][std::size_t(free[std::size_t(2 * boxes)].first)] = '@';
        SCOPED_TRACE(Name(rows));
        const int pushes = test::FewestPushes(rows);
        ASSERT_NE(pushes, -2);
        const StoredLevel level = LevelOf(rows);
        const SolveResult r = Solve(level, Options(SolveStrategy::Optimal));
        if (pushes < 0) {
            ++unsolvable;
            EXPECT_EQ(r.code, SolveCode::Unsolvable);
            continue;
        }
        ++solvable;
        ASSERT_EQ(r.code, SolveCode::Solved) << r.reason;
        EXPECT_EQ(int(r.pushCount), pushes);
        EXPECT_TRUE(ReplaySolves(level, r.moves));
        const SolveResult quick = Solve(level, Options(SolveStrategy::Fast));
        ASSERT_EQ(quick.code, SolveCode::Solved) << quick.reason;
        EXPECT_TRUE(ReplaySolves(level, quick.moves));
    }
    // Both kinds must have turned up, or the comparison proved little.
    EXPECT_GT(solvable, 20);
    EXPECT_GT(unsolvable, 20);
}

TEST(SolveAnswers, InvalidAndUnsolvableLevels) {
    struct Case {
        Rows rows;
        SolveCode code;
    };
    const std::vector<Case> cases = {
        {{"#####", "# $.#", "#####"}, SolveCode::Invalid},                       // no Mover
        {{"######", "#@$.@#", "######"}, SolveCode::Invalid},                    // two Movers
        {{"#####", "#@ .#", "#####"}, SolveCode::Invalid},                       // no objects
        {{"######", "#@$$.#", "######"}, SolveCode::Invalid},                    // more objects than stores
        {{"#####", "#$ .#", "# @ #", "#####"}, SolveCode::Unsolvable},           // object in a corner
        {{"#######", "#@$$..#", "#######"}, SolveCode::Unsolvable},              // two in a row
        {{"#####  #####", "#@ .#  #$ .#", "#####  #####"}, SolveCode::Unsolvable},  // out of reach
        {{"#######", "#.$ $ #", "#  @ .#", "#######"}, SolveCode::Unsolvable},   // one store for two
        {{"#######", "#  $  #", "#@   .#", "#######"}, SolveCode::Unsolvable},    // along the wall only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.rows));
        if (c.code == SolveCode::Unsolvable) {
            ASSERT_EQ(test::FewestPushes(c.rows), -1);
        }
        for (SolveStrategy strategy : {SolveStrategy::Auto, SolveStrategy::Optimal, SolveStrategy::Fast}) {
            const SolveResult r = Solve(LevelOf(c.rows), Options(strategy));
            EXPECT_EQ(r.code, c.code) << r.reason;
            EXPECT_EQ(r.moves, "");
            EXPECT_NE(r.reason, "");
        }
    }
}

TEST(SolveAnswers, LargestBoard) {
    // 255 by 255, open: two objects that only need pushing straight on, so the fewest
    // pushes are the distances, 190 and 140 (no push moves an object more than a square).
    Rows rows(255, "#" + std::string(253, ' ') + "#");
    rows.front() = rows.back() = std::string(255, '#');
    rows[10][10] = '$';
    rows[10][200] = '.';
    rows[100][10] = '$';
    rows[240][10] = '.';
    rows[10][9] = '@';
    const StoredLevel level = LevelOf(rows);
    ASSERT_EQ(level.GetWidth(), 255);
    ASSERT_EQ(level.GetHeight(), 255);
    const SolveResult r = Solve(level, Options());
    ASSERT_EQ(r.code, SolveCode::Solved) << r.reason;
    EXPECT_TRUE(r.optimal);
    EXPECT_EQ(r.pushCount, 330u);
    EXPECT_TRUE(ReplaySolves(level, r.moves));
}

TEST(SolveAnswers, SolvedStartNeedsNoMoves) {
    const SolveResult r = Solve(LevelOf({"#####", "#@* #", "#####"}), Options());
    EXPECT_EQ(r.code, SolveCode::Solved);
    EXPECT_EQ(r.moves, "");
    EXPECT_EQ(r.pushCount, 0u);
}

TEST(SolveAnswers, EncodedBoardsAreReadAsThePlugInsGetThem) {
    // The outside of the level arrives as walls.
    const std::string board =
        "#######"
        "##  ###"
        "#@$  .#"
        "#######";
    const SolveResult r = SolveEncodedBoard(7, 4, board, Options());
    ASSERT_EQ(r.code, SolveCode::Solved) << r.reason;
    EXPECT_EQ(r.pushCount, 3u);
    EXPECT_TRUE(ReplaySolves(LevelOf({"#######", "##  ###", "#@$  .#", "#######"}), r.moves));

    EXPECT_EQ(SolveEncodedBoard(7, 3, board, Options()).code, SolveCode::Invalid);
    EXPECT_EQ(SolveEncodedBoard(0, 0, "", Options()).code, SolveCode::Invalid);
    std::string odd = board;
    odd[3] = 'x';
    EXPECT_EQ(SolveEncodedBoard(7, 4, odd, Options()).code, SolveCode::Invalid);
}

TEST(SolveAnswers, ReplayRefusesLinesThatDoNotSolve) {
    const StoredLevel level = LevelOf({"#######", "#@$  .#", "#######"});
    EXPECT_TRUE(ReplaySolves(level, "RRR"));
    EXPECT_FALSE(ReplaySolves(level, "RR"));     // not solved
    EXPECT_FALSE(ReplaySolves(level, "uRRR"));   // a step into a wall is not performed
    EXPECT_FALSE(ReplaySolves(level, "R2R"));    // nothing but letters
}

TEST(SolveLimits, StopIsHonouredQuickly) {
    const StoredLevel level = LevelOf(Hall());
    for (SolveStrategy strategy : {SolveStrategy::Optimal, SolveStrategy::Auto}) {
        SolveOptions o = Options(strategy, SolveOptimize::Moves);
        o.timeLimitSeconds = 0;
        o.memoryBytes = 512u << 20;
        std::atomic<bool> stop{false};
        SolveResult r;
        Clock::time_point returned;
        std::thread t([&]() {
            r = Solve(level, o, &stop);
            returned = Clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const Clock::time_point asked = Clock::now();
        stop = true;
        t.join();
        if (r.code == SolveCode::Solved) {
            // The fast search may finish before the stop; then its line must be right.
            EXPECT_TRUE(ReplaySolves(level, r.moves));
            continue;
        }
        EXPECT_EQ(r.code, SolveCode::GaveUp);
        EXPECT_LT(std::chrono::duration<double>(returned - asked).count(), 0.5);
    }
    // A stop asked before the start ends the search at once.
    std::atomic<bool> stopped{true};
    const SolveResult r = Solve(level, Options(SolveStrategy::Optimal, SolveOptimize::Moves), &stopped);
    EXPECT_EQ(r.code, SolveCode::GaveUp);
    EXPECT_LT(r.seconds, 0.5);
}

TEST(SolveLimits, MemoryBudgetIsNeverExceeded) {
    const StoredLevel level = LevelOf(Hall());
    for (std::size_t budget : {std::size_t(1) << 20, std::size_t(3) << 20}) {
        SolveOptions o = Options(SolveStrategy::Optimal, SolveOptimize::Moves);
        o.memoryBytes = budget;
        o.timeLimitSeconds = 60;
        const SolveResult r = Solve(level, o);
        EXPECT_EQ(r.code, SolveCode::GaveUp);
        EXPECT_NE(r.reason.find("memory"), std::string::npos) << r.reason;
        EXPECT_LE(r.peakBytes, budget);
        // The budget was used, not refused at the start.
        EXPECT_GT(r.peakBytes, budget / 2);
        EXPECT_GT(r.positions, 0u);
    }
    // The fast search starts again greedier when its table is full, still within budget.
    {
        SolveOptions o = Options(SolveStrategy::Fast);
        o.memoryBytes = std::size_t(1) << 20;
        const SolveResult r = Solve(level, o);
        EXPECT_LE(r.peakBytes, o.memoryBytes);
        if (r.code == SolveCode::Solved) {
            EXPECT_TRUE(ReplaySolves(level, r.moves));
        } else {
            EXPECT_EQ(r.code, SolveCode::GaveUp);
        }
    }
    // Too small for even the board's tables.
    SolveOptions tiny = Options();
    tiny.memoryBytes = 4096;
    const SolveResult r = Solve(level, tiny);
    EXPECT_EQ(r.code, SolveCode::GaveUp);
    EXPECT_LE(r.peakBytes, tiny.memoryBytes);
}

TEST(SolveLimits, TimeLimitAndStatusRate) {
    const StoredLevel level = LevelOf(Hall());
    SolveOptions o = Options(SolveStrategy::Optimal, SolveOptimize::Moves);
    o.timeLimitSeconds = 1.5;
    o.memoryBytes = 1u << 30;
    std::vector<SolveStatus> seen;
    const SolveResult r = Solve(level, o, nullptr, [&](const SolveStatus& s) { seen.push_back(s); });
    EXPECT_EQ(r.code, SolveCode::GaveUp);
    EXPECT_NE(r.reason.find("time"), std::string::npos) << r.reason;
    EXPECT_LT(r.seconds, 2.5);
    // About ten a second, never a flood.
    EXPECT_GE(seen.size(), 5u);
    EXPECT_LE(seen.size(), 20u);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_GE(seen[i].positions, seen[i - 1].positions);
        EXPECT_GE(seen[i].seconds, seen[i - 1].seconds + 0.09);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_GT(seen.back().positions, 0u);
    EXPECT_LE(seen.back().memoryBytes, o.memoryBytes);
    EXPECT_NE(seen.back().Text().find("positions"), std::string::npos);
}

TEST(SolveLimits, SideBySideSearchesAgree) {
    for (const KnownCase& c : KnownCases()) {
        SCOPED_TRACE(Name(c.rows));
        SolveOptions o = Options();
        o.threads = 2;
        const StoredLevel level = LevelOf(c.rows);
        const SolveResult r = Solve(level, o);
        ASSERT_EQ(r.code, SolveCode::Solved) << r.reason;
        EXPECT_TRUE(ReplaySolves(level, r.moves));
        if (r.optimal) {
            EXPECT_EQ(int(r.pushCount), test::FewestPushes(c.rows));
        }
    }
}

// A sample of the public generated levels, each solved and replayed.
TEST(SolveSharedLevels, SampleOfGeneratedLevelsIsSolved) {
    const std::filesystem::path folder = std::filesystem::path(BW_SOURCE_DIR) / ".." / "shared" / "levels";
    const std::filesystem::path file = folder / "generated-10x10-medium.txt";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no shared levels at " << folder;
    LevelSet set;
    ASSERT_EQ(LoadTextLevelSet(set, file.string()), LoadResult(0));
    ASSERT_GE(set.GetCount(), 1000);
    for (std::uint16_t i = 0; i < 1000; i += 50) {
        SCOPED_TRACE(i);
        const StoredLevel& level = *set.GetLevel(i);
        const SolveResult r = Solve(level, Options());
        ASSERT_EQ(r.code, SolveCode::Solved) << r.reason;
        EXPECT_TRUE(ReplaySolves(level, r.moves));
    }
}

}  // namespace
}  // namespace bw
