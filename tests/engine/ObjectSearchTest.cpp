// The object search on boards up to the largest size: its walks around the dragged
// object against plain fills, and its drags and possible targets against the search it
// replaced, step record for step record.
#include "engine/MoverArea.h"
#include "engine/PathSearch.h"
#include "engine/ReferencePathSearch.h"
#include "support/Mazes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bw {
namespace {

using Records = std::vector<std::int32_t>;
using Cell = std::pair<int, int>;
constexpr auto Moves = PushOptimize::Moves;
constexpr auto Pushes = PushOptimize::Pushes;

struct Board {
    StoredLevel level;
    std::vector<Cell> objects;
};

// Objects (some on stores) and the Mover on random free squares; the free squares are
// those holding `Ground`.
void Populate(Board& b, int objects, std::mt19937& rng) {
    const int w = b.level.GetWidth(), h = b.level.GetHeight();
    std::vector<Cell> free;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (b.level.GetSquare(std::uint8_t(x), std::uint8_t(y)) == Ground)
                free.emplace_back(x, y);
    std::shuffle(free.begin(), free.end(), rng);
    objects = std::min(objects, int(free.size()) - 1);
    for (int i = 0; i <= objects; ++i) {
        const auto [x, y] = free[std::size_t(i)];
        const bool store = rng() % 5 == 0;
        Square code = i < objects ? (store ? ObjectStore : Object) : (store ? MoverStore : Mover);
        b.level.SetSquare(std::uint8_t(x), std::uint8_t(y), code);
        if (i < objects) b.objects.emplace_back(x, y);
    }
}

// An open room, walled round or running to the edge of the board, with scattered walls,
// stores and now and then None squares inside.
Board Room(int w, int h, int wallPercent, int objects, std::mt19937& rng) {
    Board b{StoredLevel(std::uint8_t(w), std::uint8_t(h)), {}};
    const bool ring = rng() % 4 != 0;
    const bool none = rng() % 4 == 0;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            Square code = Ground;
            if ((ring && border) || int(rng() % 100) < wallPercent)
                code = Wall;
            else if (none && rng() % 40 == 0)
                code = None;
            else if (rng() % 10 == 0)
                code = Store;
            b.level.SetSquare(std::uint8_t(x), std::uint8_t(y), code);
        }
    }
    Populate(b, objects, rng);
    return b;
}

// Corridors carved depth-first between the odd squares, some walls between them knocked
// out so that corridors form loops, and now and then a room cleared inside.
Board Maze(int w, int h, int loopPercent, int objects, std::mt19937& rng) {
    Board b{StoredLevel(std::uint8_t(w), std::uint8_t(h)), {}};
    test::CarveMaze(b.level, rng);
    for (int x = 1; x + 1 < w; ++x) {
        for (int y = 1; y + 1 < h; ++y) {
            if ((x + y) % 2 == 0) continue;
            if (int(rng() % 100) < loopPercent)
                b.level.SetSquare(std::uint8_t(x), std::uint8_t(y), Ground);
        }
    }
    if (rng() % 2 == 0) {
        const int rx = 1 + int(rng() % unsigned(w - 2)), ry = 1 + int(rng() % unsigned(h - 2));
        for (int x = rx; x < std::min(w - 1, rx + 6); ++x)
            for (int y = ry; y < std::min(h - 1, ry + 5); ++y)
                b.level.SetSquare(std::uint8_t(x), std::uint8_t(y), Ground);
    }
    Populate(b, objects, rng);
    return b;
}

Board RandomBoard(int maxSide, std::mt19937& rng) {
    const int w = 5 + int(rng() % unsigned(maxSide - 4)),
              h = 5 + int(rng() % unsigned(maxSide - 4));
    const int area = w * h;
    switch (rng() % 3) {
        case 0:
            return Room(w, h, int(rng() % 10), 1 + area / int(20 + rng() % 60), rng);
        case 1:
            return Room(w, h, 15 + int(rng() % 20), 1 + area / int(8 + rng() % 30), rng);
        default:
            return Maze(w, h, int(rng() % 60), 1 + area / int(15 + rng() % 60), rng);
    }
}

// The board as the area sees it: the dragged object and the Mover lifted off.
std::unique_ptr<SquareGrid> LiftedGrid(const Level& level, std::uint8_t ox, std::uint8_t oy,
                                       std::uint8_t mx, std::uint8_t my) {
    auto grid = std::make_unique<SquareGrid>();
    for (int x = 0; x < level.GetWidth(); ++x)
        for (int y = 0; y < level.GetHeight(); ++y)
            (*grid)[MapIndex(std::uint8_t(x), std::uint8_t(y))] =
                level.GetSquare(std::uint8_t(x), std::uint8_t(y));
    Square& objectSquare = (*grid)[MapIndex(ox, oy)];
    objectSquare = Square(objectSquare >> 2);
    Square& moverSquare = (*grid)[MapIndex(mx, my)];
    moverSquare = Square(moverSquare >> 4);
    return grid;
}

// ---- Walks around one blocked square ------------------------------------------------------

TEST(MoverArea, WalksAroundABlockedSquareMatchAFill) {
    std::mt19937 rng(0xa70d2e5u);
    const int dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
    int walks = 0, cut = 0;
    for (int n = 0; n < 60; ++n) {
        Board b = RandomBoard(n < 50 ? 16 : 40, rng);
        const Level& level = b.level;
        if (b.objects.empty()) continue;
        std::uint8_t mx, my;
        ASSERT_TRUE(level.FindMover(mx, my));
        const auto [ox, oy] = b.objects.front();
        MoverArea area;
        area.Build(level, std::uint8_t(ox), std::uint8_t(oy), mx, my);

        auto grid = LiftedGrid(level, std::uint8_t(ox), std::uint8_t(oy), mx, my);
        auto fromMover = std::make_unique<DistanceMap>();
        ClearDistances(level, *fromMover);
        FloodFill(level, *fromMover, mx, my, MoverBlockMask, grid.get());

        auto distances = std::make_unique<DistanceMap>();
        for (int x = 0; x < level.GetWidth(); ++x) {
            for (int y = 0; y < level.GetHeight(); ++y) {
                // The object stands only where the Mover could walk with it away.
                if ((*fromMover)[MapIndex(std::uint8_t(x), std::uint8_t(y))] < 0) continue;
                Square& blocked = (*grid)[MapIndex(std::uint8_t(x), std::uint8_t(y))];
                const Square kept = blocked;
                blocked = Wall;
                const int square = area.Index(x, y);
                for (int a = 0; a < 4; ++a) {
                    const int ax = x + dx[a], ay = y + dy[a];
                    const bool inside =
                        ax >= 0 && ay >= 0 && ax < level.GetWidth() && ay < level.GetHeight();
                    // The Mover stands only where he can walk to.
                    const bool his =
                        inside && (*fromMover)[MapIndex(std::uint8_t(ax), std::uint8_t(ay))] >= 0;
                    if (his) {
                        ClearDistances(level, *distances);
                        FloodFill(level, *distances, std::uint8_t(ax), std::uint8_t(ay),
                                  MoverBlockMask, grid.get());
                    }
                    for (int c = 0; c < 4; ++c) {
                        if (c == a) continue;
                        const int cx = x + dx[c], cy = y + dy[c];
                        const bool cInside =
                            cx >= 0 && cy >= 0 && cx < level.GetWidth() && cy < level.GetHeight();
                        const std::int32_t expected =
                            his && cInside
                                ? (*distances)[MapIndex(std::uint8_t(cx), std::uint8_t(cy))]
                                : -1;
                        SCOPED_TRACE("board " + std::to_string(n) + ", square (" +
                                     std::to_string(x) + "," + std::to_string(y) +
                                     "), directions " + std::to_string(a) + "," +
                                     std::to_string(c));
                        // What the search knows without a walk of its own is exact
                        // when it says so and a lower bound otherwise.
                        const MoverArea::Bound quick = area.QuickAround(square, a, c);
                        if (quick.exact)
                            ASSERT_EQ(quick.length, expected);
                        else
                            ASSERT_TRUE(expected >= quick.length) << quick.length;
                        const std::uint8_t least = area.Least(square)[MoverArea::PairIndex[a][c]];
                        if (expected < 0)
                            ASSERT_EQ(least, MoverArea::LeastCut);
                        else
                            ASSERT_LE(least, expected);
                        ASSERT_EQ(area.Around(square, a, c), expected);
                        ASSERT_EQ(area.Joined(square, a, c), expected >= 0);
                        (expected >= 0 ? walks : cut) += 1;
                    }
                }
                blocked = kept;
            }
        }
    }
    EXPECT_GT(walks, 10000);
    EXPECT_GT(cut, 1000);
}

// The same walks asked the way the object search asks them, before anything needs the
// blocks of the Mover's area: from the squares nearby, from short searches of their own,
// and with a search limit that sends them to the blocks at once or never.
TEST(MoverArea, WalksFromNearbySquaresAndShortSearchesMatchAFill) {
    std::mt19937 rng(0x5ea2c4u);
    const int dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
    struct Limit {
        const char* what;
        std::size_t squares;
    };
    const Limit limits[] = {{"default limit", 0}, {"blocks at once", 1}, {"no limit", std::size_t(-1)}};
    int walks = 0, cut = 0, reached = 0, unreached = 0;
    for (int n = 0; n < 45; ++n) {
        Board b = RandomBoard(n < 36 ? 16 : 40, rng);
        const Level& level = b.level;
        if (b.objects.empty()) continue;
        const int w = level.GetWidth(), h = level.GetHeight();
        std::uint8_t mx, my;
        ASSERT_TRUE(level.FindMover(mx, my));
        const auto [ox, oy] = b.objects.front();
        auto grid = LiftedGrid(level, std::uint8_t(ox), std::uint8_t(oy), mx, my);
        auto fromMover = std::make_unique<DistanceMap>();
        ClearDistances(level, *fromMover);
        FloodFill(level, *fromMover, mx, my, MoverBlockMask, grid.get());
        auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };

        for (const Limit& limit : limits) {
            MoverArea area;
            area.SetSearchLimit(limit.squares);
            area.Build(level, std::uint8_t(ox), std::uint8_t(oy), mx, my);
            auto distances = std::make_unique<DistanceMap>();
            for (int x = 0; x < w; ++x) {
                for (int y = 0; y < h; ++y) {
                    if ((*fromMover)[MapIndex(std::uint8_t(x), std::uint8_t(y))] <= 0) continue;
                    Square& blocked = (*grid)[MapIndex(std::uint8_t(x), std::uint8_t(y))];
                    const Square kept = blocked;
                    blocked = Wall;
                    const int square = area.Index(x, y);
                    auto trace = [&](const std::string& what) {
                        return std::string(limit.what) + ", board " + std::to_string(n) +
                               ", square (" + std::to_string(x) + "," + std::to_string(y) +
                               "), " + what;
                    };

                    // From the Mover to each side, as the search starts.
                    ClearDistances(level, *distances);
                    FloodFill(level, *distances, mx, my, MoverBlockMask, grid.get());
                    std::int32_t lengths[4];
                    area.WalksAround(area.Index(mx, my), square, lengths);
                    for (int d = 0; d < 4; ++d) {
                        const int sx = x + dx[d], sy = y + dy[d];
                        const std::int32_t expected =
                            inside(sx, sy)
                                ? (*distances)[MapIndex(std::uint8_t(sx), std::uint8_t(sy))]
                                : -1;
                        ASSERT_EQ(lengths[d], expected) << trace("from the Mover, side " +
                                                                 std::to_string(d));
                        (expected >= 0 ? reached : unreached) += 1;
                    }

                    // Between two sides, as the search goes on.
                    for (int a = 0; a < 4; ++a) {
                        const int ax = x + dx[a], ay = y + dy[a];
                        const bool walkable =
                            inside(ax, ay) &&
                            !((*grid)[MapIndex(std::uint8_t(ax), std::uint8_t(ay))] &
                              MoverBlockMask);
                        if (walkable) {
                            ClearDistances(level, *distances);
                            FloodFill(level, *distances, std::uint8_t(ax), std::uint8_t(ay),
                                      MoverBlockMask, grid.get());
                        }
                        for (int c = 0; c < 4; ++c) {
                            if (c == a) continue;
                            const int cx = x + dx[c], cy = y + dy[c];
                            const std::int32_t expected =
                                walkable && inside(cx, cy)
                                    ? (*distances)[MapIndex(std::uint8_t(cx), std::uint8_t(cy))]
                                    : -1;
                            const std::string at =
                                trace("sides " + std::to_string(a) + "," + std::to_string(c));
                            // Exact when it says so; otherwise a bound no walk falls below.
                            const MoverArea::Bound near = area.NearAround(square, a, c);
                            if (near.exact)
                                ASSERT_EQ(near.length, expected) << at;
                            else
                                ASSERT_TRUE(expected < 0 || expected >= near.length) << at;
                            const std::uint8_t least =
                                area.NearLeast(square)[MoverArea::PairIndex[a][c]];
                            if (least == MoverArea::LeastCut) {
                                ASSERT_EQ(expected, -1) << at;
                            } else if (expected >= 0) {
                                ASSERT_LE(least, expected) << at;
                            }
                            ASSERT_EQ(area.Around(square, a, c), expected) << at;
                            (expected >= 0 ? walks : cut) += 1;
                        }
                    }
                    blocked = kept;
                }
            }
        }
    }
    EXPECT_GT(walks, 10000);
    EXPECT_GT(cut, 1000);
    EXPECT_GT(reached, 1000);
    EXPECT_GT(unreached, 1000);
}

// ---- Drags and possible targets against the search before -------------------------------

std::string At(int n, Cell object, Cell target, PushOptimize mode) {
    return "board " + std::to_string(n) + ", object (" + std::to_string(object.first) + "," +
           std::to_string(object.second) + "), target (" + std::to_string(target.first) + "," +
           std::to_string(target.second) + "), mode " + std::to_string(int(mode));
}

struct Tally {
    int planned = 0, refused = 0;
};

// Compares the possible targets of `object` and the drags to `targets` of them (plus one
// square the object cannot reach, when there is one) with the search before.
void Compare(int n, const Board& b, Cell object, int targets, std::mt19937& rng, Tally& tally) {
    const Level& level = b.level;
    const int w = level.GetWidth(), h = level.GetHeight();
    const auto [ox, oy] = object;
    auto fast = std::make_unique<TargetMap>();
    auto slow = std::make_unique<TargetMap>();
    fast->fill(7);
    slow->fill(7);
    ASSERT_TRUE(FindPossibleTargets(level, std::uint8_t(ox), std::uint8_t(oy), *fast));
    ASSERT_TRUE(
        test::ReferenceFindPossibleTargets(level, std::uint8_t(ox), std::uint8_t(oy), *slow));
    ASSERT_TRUE(std::equal(fast->begin(), fast->end(), slow->begin()))
        << "possible targets, " << At(n, object, object, Moves);

    std::vector<Cell> marked, unmarked;
    Cell farthest = object;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const bool mark = (*fast)[MapIndex(std::uint8_t(x), std::uint8_t(y))] != 0;
            (mark ? marked : unmarked).emplace_back(x, y);
            if (mark && std::abs(x - ox) + std::abs(y - oy) >
                            std::abs(farthest.first - ox) + std::abs(farthest.second - oy))
                farthest = {x, y};
        }
    }
    std::vector<Cell> chosen{farthest};
    std::shuffle(marked.begin(), marked.end(), rng);
    for (int i = 0; i < targets - 1 && i < int(marked.size()); ++i)
        chosen.push_back(marked[std::size_t(i)]);
    if (!unmarked.empty()) chosen.push_back(unmarked[rng() % unmarked.size()]);

    for (const Cell& target : chosen) {
        for (PushOptimize mode : {Moves, Pushes}) {
            const auto [tx, ty] = target;
            const std::optional<Records> got =
                FindPushPath(level, std::uint8_t(ox), std::uint8_t(oy), std::uint8_t(tx),
                             std::uint8_t(ty), mode);
            const std::optional<Records> want =
                test::ReferenceFindPushPath(level, std::uint8_t(ox), std::uint8_t(oy),
                                            std::uint8_t(tx), std::uint8_t(ty), mode);
            ASSERT_EQ(got.has_value(), want.has_value()) << At(n, object, target, mode);
            if (!want) {
                ++tally.refused;
                continue;
            }
            ASSERT_EQ(*got, *want) << At(n, object, target, mode);
            ++tally.planned;
        }
    }
}

TEST(ObjectSearch, AgreesWithTheSearchBeforeOnRandomBoards) {
    std::mt19937 rng(0x0b5e55edu);
    Tally tally;
    for (int n = 0; n < 150; ++n) {
        const Board b = RandomBoard(n < 100 ? 24 : 70, rng);
        for (std::size_t i = 0; i < b.objects.size() && i < 4; ++i)
            ASSERT_NO_FATAL_FAILURE(Compare(n, b, b.objects[i], 4, rng, tally));
    }
    EXPECT_GT(tally.planned, 2000);
    EXPECT_GT(tally.refused, 300);
}

TEST(ObjectSearch, AgreesWithTheSearchBeforeOnTheLargestBoards) {
    // A room with few objects, one crowded with them, and mazes with and without loops,
    // each 255 x 255: long walks round objects and long detours in corridors.
    std::mt19937 rng(0x255255u);
    const Board boards[] = {
        Room(255, 255, 2, 200, rng),
        Room(255, 255, 20, 6000, rng),
        Maze(255, 255, 50, 260, rng),
        Maze(255, 253, 8, 120, rng),
    };
    Tally tally;
    for (int n = 0; n < int(std::size(boards)); ++n) {
        const Board& b = boards[n];
        for (std::size_t i = 0; i < b.objects.size() && i < 2; ++i)
            ASSERT_NO_FATAL_FAILURE(Compare(n, b, b.objects[i], 1, rng, tally));
    }
    EXPECT_GT(tally.planned, 8);
}

}  // namespace
}  // namespace bw
