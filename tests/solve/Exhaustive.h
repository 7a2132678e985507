// Plain breadth-first searches over every position of a small level, written apart from the
// solver so that its answers can be checked: the fewest pushes (positions that differ only
// in where the Mover stands within his area are one) and the fewest moves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bw::test {

struct Grid {
    int width = 0, height = 0;
    std::vector<char> wall;  // also everything outside the rows
    std::vector<char> store;
    std::vector<int> boxes;  // indices y * width + x, ascending
    int mover = -1;

    explicit Grid(const std::vector<std::string>& rows) {
        height = int(rows.size());
        for (const auto& r : rows) width = std::max(width, int(r.size()));
        wall.assign(std::size_t(width * height), 1);
        store.assign(std::size_t(width * height), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < int(rows[std::size_t(y)].size()); ++x) {
                const char c = rows[std::size_t(y)][std::size_t(x)];
                const int i = y * width + x;
                wall[std::size_t(i)] = c == '#';
                store[std::size_t(i)] = c == '.' || c == '*' || c == '+';
                if (c == '$' || c == '*') boxes.push_back(i);
                if (c == '@' || c == '+') mover = i;
            }
    }
    // -1 when the step leaves the grid.
    int Step(int i, int d) const {
        const int x = i % width, y = i / width;
        const int nx = x + (d == 2 ? -1 : d == 3 ? 1 : 0), ny = y + (d == 0 ? -1 : d == 1 ? 1 : 0);
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) return -1;
        return ny * width + nx;
    }
    bool Open(int i) const { return i >= 0 && !wall[std::size_t(i)]; }
};

// Positions encoded as the sorted box indices and the Mover, 9 bits each.
inline std::uint64_t Encode(const std::vector<int>& boxes, int mover) {
    std::uint64_t key = std::uint64_t(mover);
    for (int b : boxes) key = (key << 9) | std::uint64_t(b);
    return key;
}

inline bool AllStored(const Grid& g, const std::vector<int>& boxes) {
    for (int b : boxes)
        if (!g.store[std::size_t(b)]) return false;
    return true;
}

// Fewest pushes; -1 when there is no solution, -2 when the search passed `limit` positions.
inline int FewestPushes(const std::vector<std::string>& rows, std::size_t limit = 3000000) {
    const Grid g(rows);
    if (g.boxes.size() > 6 || g.width * g.height > 511) return -2;
    const auto area = [&](const std::vector<int>& boxes, int from, std::vector<char>& in) {
        in.assign(std::size_t(g.width * g.height), 0);
        std::vector<int> queue{from};
        in[std::size_t(from)] = 1;
        int least = from;
        for (std::size_t h = 0; h < queue.size(); ++h) {
            const int c = queue[h];
            least = std::min(least, c);
            for (int d = 0; d < 4; ++d) {
                const int v = g.Step(c, d);
                if (!g.Open(v) || in[std::size_t(v)] ||
                    std::find(boxes.begin(), boxes.end(), v) != boxes.end())
                    continue;
                in[std::size_t(v)] = 1;
                queue.push_back(v);
            }
        }
        return least;
    };
    std::vector<char> in;
    std::vector<std::pair<std::vector<int>, int>> layer{{g.boxes, area(g.boxes, g.mover, in)}};
    std::unordered_set<std::uint64_t> seen{Encode(layer[0].first, layer[0].second)};
    for (int pushes = 0; !layer.empty(); ++pushes) {
        std::vector<std::pair<std::vector<int>, int>> next;
        for (const auto& [boxes, mover] : layer) {
            if (AllStored(g, boxes)) return pushes;
            area(boxes, mover, in);
            for (std::size_t i = 0; i < boxes.size(); ++i)
                for (int d = 0; d < 4; ++d) {
                    const int behind = g.Step(boxes[i], d ^ 1), dest = g.Step(boxes[i], d);
                    if (behind < 0 || !in[std::size_t(behind)] || !g.Open(dest) ||
                        std::find(boxes.begin(), boxes.end(), dest) != boxes.end())
                        continue;
                    std::vector<int> moved = boxes;
                    moved[i] = dest;
                    std::sort(moved.begin(), moved.end());
                    std::vector<char> after;
                    const int least = area(moved, boxes[i], after);
                    if (seen.insert(Encode(moved, least)).second) next.emplace_back(moved, least);
                }
            if (seen.size() > limit) return -2;
        }
        layer.swap(next);
    }
    return -1;
}

// Fewest moves (steps and pushes alike); -1 without a solution, -2 past the limit.
inline int FewestMoves(const std::vector<std::string>& rows, std::size_t limit = 3000000) {
    const Grid g(rows);
    if (g.boxes.size() > 6 || g.width * g.height > 511) return -2;
    std::vector<std::pair<std::vector<int>, int>> layer{{g.boxes, g.mover}};
    std::unordered_set<std::uint64_t> seen{Encode(g.boxes, g.mover)};
    for (int moves = 0; !layer.empty(); ++moves) {
        std::vector<std::pair<std::vector<int>, int>> next;
        for (const auto& [boxes, mover] : layer) {
            if (AllStored(g, boxes)) return moves;
            for (int d = 0; d < 4; ++d) {
                const int to = g.Step(mover, d);
                if (!g.Open(to)) continue;
                std::vector<int> moved = boxes;
                const auto hit = std::find(moved.begin(), moved.end(), to);
                if (hit != moved.end()) {
                    const int dest = g.Step(to, d);
                    if (!g.Open(dest) || std::find(moved.begin(), moved.end(), dest) != moved.end()) continue;
                    *hit = dest;
                    std::sort(moved.begin(), moved.end());
                }
                if (seen.insert(Encode(moved, to)).second) next.emplace_back(moved, to);
            }
            if (seen.size() > limit) return -2;
        }
        layer.swap(next);
    }
    return -1;
}

}  // namespace bw::test
