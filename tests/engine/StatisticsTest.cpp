// The statistics kept step by step against a literal replay of the history, over random
// lines of play on random boards: steps, undo and redo of single steps and groups, back to
// start, move strings, planned walks and drags, replaced redo lists, copies and the
// optimizer, compared after every single operation.
#include "engine/PlayingLevel.h"
#include "engine/StatisticsReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace bw {
namespace {

struct BoardShape {
    int width, height;  // walls included
    int wallPercent, objectPercent;
    int movers;
};

// Walls round the border and scattered inside; objects, some on stores; spare stores.
StoredLevel RandomBoard(const BoardShape& shape, std::mt19937& rng) {
    StoredLevel level{std::uint8_t(shape.width), std::uint8_t(shape.height)};
    std::vector<std::pair<int, int>> inside;
    for (int x = 0; x < shape.width; ++x) {
        for (int y = 0; y < shape.height; ++y) {
            const bool border =
                x == 0 || y == 0 || x == shape.width - 1 || y == shape.height - 1;
            Square code = Ground;
            if (border || int(rng() % 100) < shape.wallPercent)
                code = Wall;
            else
                inside.emplace_back(x, y);
            level.SetSquare(std::uint8_t(x), std::uint8_t(y), code);
        }
    }
    std::shuffle(inside.begin(), inside.end(), rng);
    const std::size_t objects = inside.size() * std::size_t(shape.objectPercent) / 100;
    std::size_t next = 0;
    auto put = [&](Square code) {
        const auto [x, y] = inside[next++];
        level.SetSquare(std::uint8_t(x), std::uint8_t(y), code);
    };
    for (int i = 0; i < shape.movers; ++i) put(i % 2 ? MoverStore : Mover);
    for (std::size_t i = 0; i < objects; ++i) put(i % 3 == 0 ? ObjectStore : Object);
    for (std::size_t i = 0; i < objects / 2 && next < inside.size(); ++i) put(Store);
    return level;
}

void ExpectReplayedFigures(const PlayingLevel& level, const StoredLevel& stored) {
    const auto& history = level.History();
    ASSERT_EQ(level.GetMoveCount(), int(history.size()));
    ASSERT_EQ(level.GetPushCount(), test::ReplayPushCount(history));
    ASSERT_EQ(level.GetLinePushCount(), test::ReplayLinePushCount(history));
    ASSERT_EQ(level.GetPushingSessionCount(), test::ReplayPushingSessionCount(history));
    ASSERT_EQ(level.GetBoxChangeCount(), test::ReplayBoxChangeCount(&stored, history));
    ASSERT_EQ(level.GetRedoCount(), int(level.RedoList().size()));
}

const std::int32_t kDirections[4] = {MoveUp, MoveLeft, MoveRight, MoveDown};
const std::int32_t kGroupBits[5] = {0, MoveGroupFirst, MoveGroupInner, MoveGroupLast,
                                    MoveGroupFirst | MoveGroupLast};

std::string RandomLetters(std::mt19937& rng) {
    static const char kAlphabet[] = "udlrUDLR23*x";
    std::string text;
    const int length = int(rng() % 10);
    for (int i = 0; i < length; ++i) text += kAlphabet[rng() % (sizeof kAlphabet - 1)];
    return text;
}

// One random operation; its name goes into the failure message.
const char* RandomOperation(PlayingLevel& level, std::mt19937& rng, int stepPercent,
                            bool plans) {
    if (int(rng() % 100) < stepPercent) {
        const auto step = std::uint16_t(kDirections[rng() % 4] | kGroupBits[rng() % 5]);
        level.DoMove(step, rng() % 8 == 0);
        return "DoMove";
    }
    const unsigned roll = 450 + rng() % 550;
    if (roll < 600) return level.Undo(), "Undo";
    if (roll < 750) return level.Redo(), "Redo";
    if (roll < 800) return level.UndoGroup(), "UndoGroup";
    if (roll < 850) return level.RedoGroup(), "RedoGroup";
    if (roll < 860) return level.BackToStart(true), "BackToStart remembering";
    if (roll < 864) return level.BackToStart(false), "BackToStart forgetting";
    if (roll < 866) return level.Reset(), "Reset";
    if (roll < 900) return level.PlayMoveString(RandomLetters(rng)), "PlayMoveString";
    if (roll < 930) {
        std::vector<std::int32_t> redo(rng() % 12);
        for (auto& record : redo) record = MoveDone | kDirections[rng() % 4] | kGroupBits[rng() % 5];
        level.SetRedoList(std::move(redo));
        return "SetRedoList";
    }
    if (roll < 940) {
        // A copy carries its figures along; going on with the copy shows they stay right.
        const PlayingLevel copy(level);
        level = copy;
        return "copy";
    }
    if (!plans) return "nothing";
    const auto x = std::uint8_t(rng() % level.GetWidth());
    const auto y = std::uint8_t(rng() % level.GetHeight());
    if (roll < 975) return level.WalkTo(x, y), "WalkTo";
    if (roll < 998) {
        std::vector<std::pair<std::uint8_t, std::uint8_t>> objects;
        for (int ox = 0; ox < level.GetWidth(); ++ox)
            for (int oy = 0; oy < level.GetHeight(); ++oy)
                if (level.GetSquare(std::uint8_t(ox), std::uint8_t(oy)) & ObjectMask)
                    objects.emplace_back(std::uint8_t(ox), std::uint8_t(oy));
        if (objects.empty()) return "nothing";
        const auto [ox, oy] = objects[rng() % objects.size()];
        const auto mode = rng() % 2 ? PlayingLevel::PushOptimize::Pushes
                                    : PlayingLevel::PushOptimize::Moves;
        level.PushObjectTo(ox, oy, x, y, true, mode);
        return "PushObjectTo";
    }
    level.Optimize(true, PlayingLevel::PushOptimize::Moves);
    return "Optimize";
}

TEST(KeptStatistics, KeptFiguresMatchAReplayAfterEveryOperation) {
    struct Case {
        const char* name;
        unsigned seed;
        BoardShape shape;
        int operations;
        int stepPercent;  // of the operations; the rest undo, redo, replace and copy
        bool plans;  // walks, drags and the optimizer, which search the board
    };
    const Case cases[] = {
        {"tiny room", 1u, {6, 6, 0, 25, 1}, 3000, 45, true},
        {"small room", 2u, {9, 7, 10, 20, 1}, 4000, 45, true},
        {"small room, other line", 3u, {9, 7, 10, 20, 1}, 4000, 60, true},
        {"walled small room", 4u, {12, 10, 20, 20, 1}, 4000, 50, true},
        {"two Movers", 5u, {10, 8, 5, 15, 2}, 4000, 45, false},
        {"three Movers, crowded", 6u, {8, 8, 0, 35, 3}, 3000, 55, false},
        {"two Movers, large room", 7u, {80, 50, 5, 12, 2}, 5000, 75, false},
        {"medium room", 8u, {40, 30, 10, 12, 1}, 6000, 60, true},
        {"large room, long line", 9u, {150, 100, 8, 15, 1}, 10000, 90, false},
        {"widest board", 10u, {255, 20, 5, 20, 1}, 6000, 75, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(c.seed);
        const StoredLevel stored = RandomBoard(c.shape, rng);
        PlayingLevel level(stored);
        int mostPushes = 0, mostBoxChanges = 0, undonePushes = 0;
        for (int i = 0; i < c.operations; ++i) {
            const int pushesBefore = level.GetPushCount();
            const char* operation = RandomOperation(level, rng, c.stepPercent, c.plans);
            SCOPED_TRACE(testing::Message() << "operation " << i << ": " << operation);
            ExpectReplayedFigures(level, stored);
            if (HasFatalFailure()) return;
            mostPushes = std::max(mostPushes, level.GetPushCount());
            mostBoxChanges = std::max(mostBoxChanges, level.GetBoxChangeCount());
            if (level.GetPushCount() < pushesBefore) ++undonePushes;
        }
        // The line must really have pushed several objects about and taken pushes back.
        EXPECT_GE(mostPushes, 3);
        EXPECT_GE(mostBoxChanges, 2);
        EXPECT_GE(undonePushes, 10);
    }
}

// A long line grown and then taken back in large strides, where a figure kept from the
// wrong history entry would show.
TEST(KeptStatistics, LongLineUndoneAndRedoneInGroups) {
    std::mt19937 rng(42u);
    const StoredLevel stored = RandomBoard({60, 40, 10, 15, 1}, rng);
    PlayingLevel level(stored);
    for (int i = 0; i < 20000; ++i) {
        // Stretches of one direction make groups and runs of pushes on one object.
        const int direction = kDirections[(i / 7 + int(rng() % 2)) % 4];
        const std::int32_t group = i % 7 == 0 ? MoveGroupFirst : i % 7 == 6 ? MoveGroupLast
                                                                            : MoveGroupInner;
        level.DoMove(std::uint16_t(direction | group), false);
    }
    ASSERT_GT(level.GetPushCount(), 100);
    const test::History full = level.History();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        while (level.CanUndo()) {
            for (int k = 0; k < 50 && level.UndoGroup() != 0; ++k) {
            }
            ExpectReplayedFigures(level, stored);
            if (HasFatalFailure()) return;
        }
        while (level.CanRedo()) {
            for (int k = 0; k < 40 && level.RedoGroup() != 0; ++k) {
            }
            ExpectReplayedFigures(level, stored);
            if (HasFatalFailure()) return;
        }
        EXPECT_EQ(level.History(), full);
    }
}

}  // namespace
}  // namespace bw
