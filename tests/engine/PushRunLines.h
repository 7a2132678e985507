// Lines of play with many push runs on large boards, for the optimizer's tests and
// benchmarks: each run drags one object a few squares, and the next run another object.
#pragma once

#include "engine/PlayingLevel.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bw::test {

// From the stored start, again and again: a few aimless steps, a walk to one side of a
// random object, then one to four pushes straight on. Stops once the line has `runs` box
// changes, or after many tries that led nowhere. Returns the line's move string.
inline std::string ManyRunsLine(const StoredLevel& stored, int runs, unsigned seed) {
    std::mt19937 rng(seed);
    PlayingLevel level(stored);
    const int w = level.GetWidth(), h = level.GetHeight();
    std::uint8_t mx = 0, my = 0;
    if (!level.FindMover(mx, my)) return level.GetMoveString();
    std::vector<std::pair<int, int>> objects;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (level.GetSquare(std::uint8_t(x), std::uint8_t(y)) & ObjectMask)
                objects.emplace_back(x, y);
    if (objects.empty()) return level.GetMoveString();

    // One step, keeping the Mover's square and the list of objects up to date.
    auto step = [&](std::int32_t direction) {
        const std::int32_t result = level.DoMove(std::uint16_t(direction), false);
        if (!(result & MoveDone)) return result;
        const int dx = DirectionDx(direction), dy = DirectionDy(direction);
        mx = std::uint8_t(mx + dx);
        my = std::uint8_t(my + dy);
        if (result & MovePush) {
            auto pushed = std::find(objects.begin(), objects.end(), std::pair<int, int>(mx, my));
            if (pushed != objects.end()) *pushed = {mx + dx, my + dy};
        }
        return result;
    };

    const std::int32_t directions[4] = {MoveUp, MoveLeft, MoveRight, MoveDown};
    for (int attempt = 0; level.GetBoxChangeCount() < runs && attempt < runs * 50; ++attempt) {
        for (int k = int(rng() % 4); k > 0; --k) step(directions[rng() % 4]);
        const auto [ox, oy] = objects[rng() % objects.size()];
        const std::int32_t direction = directions[rng() % 4];
        const int sx = ox - DirectionDx(direction), sy = oy - DirectionDy(direction);
        if (sx < 0 || sy < 0 || sx >= w || sy >= h ||
            !level.WalkTo(std::uint8_t(sx), std::uint8_t(sy)))
            continue;
        while (level.CanRedo()) level.Redo();
        mx = std::uint8_t(sx);
        my = std::uint8_t(sy);
        for (int k = 1 + int(rng() % 4); k > 0; --k)
            if (!(step(direction) & MovePush)) break;
    }
    return level.GetMoveString();
}

}  // namespace bw::test
