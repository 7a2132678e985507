// The statistics of a line of play counted the slow, literal way: by walking the whole
// history, and for box changes by replaying it on the stored start squares. PlayingLevel
// keeps its figures up to date step by step; the tests hold them against these.
#pragma once

#include "engine/PlayingLevel.h"

#include <cstdint>
#include <vector>

namespace bw::test {

using History = std::vector<std::int32_t>;

inline int ReplayPushCount(const History& history) {
    int n = 0;
    for (std::int32_t record : history)
        if (record & MovePush) ++n;
    return n;
}

// A push counts unless the record just before it is a push in the same direction.
inline int ReplayLinePushCount(const History& history) {
    int n = 0;
    std::int32_t previousPush = 0;  // 0: the record before was no push
    for (std::int32_t record : history) {
        if (record & MovePush) {
            if (!previousPush || (previousPush & MoveDirectionMask) != (record & MoveDirectionMask))
                ++n;
            previousPush = record;
        } else {
            previousPush = 0;
        }
    }
    return n;
}

// A push counts unless the record just before it is a push.
inline int ReplayPushingSessionCount(const History& history) {
    int n = 0;
    bool previousWasPush = false;
    for (std::int32_t record : history) {
        const bool push = (record & MovePush) != 0;
        if (push && !previousWasPush) ++n;
        previousWasPush = push;
    }
    return n;
}

// Replays the history on a scratch copy of the start squares, finding the Mover before
// every record; a push counts when its object is not the one the previous push left.
inline int ReplayBoxChangeCount(const StoredLevel* stored, const History& history) {
    if (!stored) return 0;
    StoredLevel scratch(static_cast<const Level&>(*stored));
    std::uint8_t x, y;
    if (!scratch.FindMover(x, y)) return 0;
    int movers = 0;
    for (Square s : scratch.Squares())
        if (s & MoverMask) ++movers;
    int changes = 0;
    int keptX = 255, keptY = 255;
    for (std::int32_t record : history) {
        if (movers > 1) scratch.FindMover(x, y);
        const int dx = DirectionDx(record), dy = DirectionDy(record);
        const auto x1 = std::uint8_t(x + dx), y1 = std::uint8_t(y + dy);
        scratch.SetSquare(x, y, Square(scratch.GetSquare(x, y) >> 4));
        if (record & MovePush) {
            if (x1 != keptX || y1 != keptY) ++changes;
            const auto x2 = std::uint8_t(x1 + dx), y2 = std::uint8_t(y1 + dy);
            // The object's square becomes the Mover's, the next one receives the object.
            scratch.SetSquare(x1, y1, Square(scratch.GetSquare(x1, y1) << 2));
            scratch.SetSquare(x2, y2, Square(scratch.GetSquare(x2, y2) << 2));
            keptX = x2;
            keptY = y2;
        } else {
            scratch.SetSquare(x1, y1, Square(scratch.GetSquare(x1, y1) << 4));
        }
        x = x1;
        y = y1;
    }
    return changes;
}

}  // namespace bw::test
