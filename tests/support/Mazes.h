// A perfect maze carved into a level, for the tests and benchmarks of path search.
#pragma once

#include "level/LevelSet.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace bw::test {

// Walls everywhere, then corridors carved depth-first from the top-left cell: cell (i, j)
// lies on square (2i + 1, 2j + 1), and every cell is reached by exactly one way.
inline void CarveMaze(StoredLevel& level, std::mt19937& rng) {
    const int w = level.GetWidth(), h = level.GetHeight();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) level.SetSquare(std::uint8_t(x), std::uint8_t(y), Wall);
    const int cw = (w - 1) / 2, ch = (h - 1) / 2;
    std::vector<char> seen(std::size_t(cw) * std::size_t(ch), 0);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0] = 1;
    level.SetSquare(1, 1, Ground);
    const int di[4] = {0, 0, -1, 1}, dj[4] = {-1, 1, 0, 0};
    while (!stack.empty()) {
        const auto [i, j] = stack.back();
        int options[4], count = 0;
        for (int k = 0; k < 4; ++k) {
            const int ni = i + di[k], nj = j + dj[k];
            if (ni >= 0 && nj >= 0 && ni < cw && nj < ch && !seen[std::size_t(ni) * ch + nj])
                options[count++] = k;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int k = options[rng() % unsigned(count)];
        const int ni = i + di[k], nj = j + dj[k];
        seen[std::size_t(ni) * ch + nj] = 1;
        level.SetSquare(std::uint8_t(2 * i + 1 + di[k]), std::uint8_t(2 * j + 1 + dj[k]), Ground);
        level.SetSquare(std::uint8_t(2 * ni + 1), std::uint8_t(2 * nj + 1), Ground);
        stack.emplace_back(ni, nj);
    }
}

}  // namespace bw::test
