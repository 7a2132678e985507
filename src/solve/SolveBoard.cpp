#include "solve/SolveBoard.h"

#include <algorithm>
#include <limits>

namespace bw::solve {

namespace {

constexpr int Dx[DirCount] = {0, 0, -1, 1};
constexpr int Dy[DirCount] = {-1, 1, 0, 0};

// Biconnected components of the cell graph (Tarjan, without recursion so that a board of
// 255 by 255 cannot overflow the stack). Two neighbours of a cell are joined with the cell
// removed exactly when their edges to it lie in one component.
void FindSides(SolveBoard& b) {
    const int n = b.cellCount;
    b.side.assign(std::size_t(n) * 4, std::numeric_limits<std::uint16_t>::max());
    std::vector<std::int32_t> disc(std::size_t(n), -1), low(std::size_t(n), 0);
    struct Frame {
        std::int32_t cell, parent;
        int nextDir;
        int came;  // direction from the parent into this cell
    };
    std::vector<Frame> frames;
    std::vector<std::pair<std::int32_t, int>> edges;  // (from cell, direction)
    std::int32_t time = 0;
    std::uint32_t component = 0;
    std::vector<std::uint32_t> comp(std::size_t(n) * 4, 0);
    for (std::int32_t root = 0; root < n; ++root) {
        if (disc[std::size_t(root)] >= 0) continue;
        disc[std::size_t(root)] = low[std::size_t(root)] = time++;
        frames.push_back({root, -1, 0, -1});
        while (!frames.empty()) {
            Frame& f = frames.back();
            const std::int32_t u = f.cell;
            if (f.nextDir < DirCount) {
                const int d = f.nextDir++;
                const std::int32_t v = b.Next(u, d);
                if (v < 0) continue;
                if (disc[std::size_t(v)] < 0) {
                    edges.emplace_back(u, d);
                    disc[std::size_t(v)] = low[std::size_t(v)] = time++;
                    frames.push_back({v, u, 0, d});
                } else if (v != f.parent && disc[std::size_t(v)] < disc[std::size_t(u)]) {
                    edges.emplace_back(u, d);
                    low[std::size_t(u)] = std::min(low[std::size_t(u)], disc[std::size_t(v)]);
                }
                continue;
            }
            const Frame done = f;
            frames.pop_back();
            if (frames.empty()) break;
            const std::int32_t p = frames.back().cell;
            low[std::size_t(p)] = std::min(low[std::size_t(p)], low[std::size_t(u)]);
            if (low[std::size_t(u)] >= disc[std::size_t(p)]) {
                const std::uint32_t id = component++;
                while (!edges.empty()) {
                    const auto [a, d] = edges.back();
                    edges.pop_back();
                    const std::int32_t c = b.Next(a, d);
                    comp[std::size_t(a) * 4 + std::size_t(d)] = id;
                    comp[std::size_t(c) * 4 + std::size_t(d ^ 1)] = id;
                    if (a == p && d == done.came) break;
                }
            }
        }
    }
    // Numbers only need to be equal or not per cell, so they are renumbered per cell to
    // fit 16 bits.
    for (std::int32_t c = 0; c < n; ++c) {
        std::uint32_t seen[DirCount];
        int count = 0;
        for (int d = 0; d < DirCount; ++d) {
            if (b.Next(c, d) < 0) continue;
            const std::uint32_t id = comp[std::size_t(c) * 4 + std::size_t(d)];
            int k = 0;
            while (k < count && seen[k] != id) ++k;
            if (k == count) seen[count++] = id;
            b.side[std::size_t(c) * 4 + std::size_t(d)] = std::uint16_t(k);
        }
    }
}

// Pushes needed from each cell to one of the start cells (all stores, or one), found
// backwards over (object cell, side of the Mover) so that the Mover must be able to get
// round the object to each pushing side.
void PullDistances(const SolveBoard& b, const std::vector<std::int32_t>& targets,
                   std::vector<std::uint16_t>& states, std::vector<std::int32_t>& queue,
                   std::uint16_t* out, std::size_t stride) {
    const std::size_t n = std::size_t(b.cellCount);
    states.assign(n * 4, Unreachable);
    queue.clear();
    for (std::int32_t s : targets)
        for (int k = 0; k < DirCount; ++k)
            if (b.Next(s, k) >= 0) {
                states[std::size_t(s) * 4 + std::size_t(k)] = 0;
                queue.push_back(s * 4 + k);
            }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::int32_t state = queue[head];
        const std::int32_t to = state / 4;
        const int k = state % 4;  // the Mover stands on side k of `to` after the push
        const std::uint16_t dist = states[std::size_t(state)];
        const std::int32_t from = b.Next(to, k);  // where the object came from
        if (from < 0) continue;
        if (b.Next(from, k) < 0) continue;        // where the Mover pushed from
        const std::uint16_t joined = b.side[std::size_t(from) * 4 + std::size_t(k)];
        for (int j = 0; j < DirCount; ++j) {
            if (b.Next(from, j) < 0 || b.side[std::size_t(from) * 4 + std::size_t(j)] != joined) continue;
            std::uint16_t& slot = states[std::size_t(from) * 4 + std::size_t(j)];
            if (slot != Unreachable) continue;
            slot = std::uint16_t(dist + 1);
            queue.push_back(from * 4 + j);
        }
    }
    for (std::size_t c = 0; c < n; ++c) {
        std::uint16_t best = Unreachable;
        for (int k = 0; k < DirCount; ++k) best = std::min(best, states[c * 4 + std::size_t(k)]);
        out[c * stride] = best;
    }
    for (std::int32_t s : targets) out[std::size_t(s) * stride] = 0;
}

}  // namespace

std::size_t SolveBoard::Bytes() const {
    return cellOf.size() * 4 + cellX.size() * 2 + next.size() * 4 + isStore.size() +
           isDead.size() + stores.size() * 4 + storeIndex.size() * 4 + boxes.size() * 4 +
           side.size() * 2 + distance.size() * 2;
}

BoardCheck BuildSolveBoard(const Level& level, std::size_t maxTableBytes, SolveBoard& b,
                           std::string& reason, const std::atomic<bool>* stop) {
    b = SolveBoard();
    const int w = level.GetWidth(), h = level.GetHeight();
    b.width = w;
    b.height = h;
    int movers = 0, objects = 0, storesAll = 0, offStore = 0;
    int mx = 0, my = 0;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const Square s = level.GetSquare(std::uint8_t(x), std::uint8_t(y));
            if (s & MoverMask) {
                ++movers;
                mx = x;
                my = y;
            }
            if (s & ObjectMask) ++objects;
            if (s == Object) ++offStore;
            if (s & (Store | ObjectStore | MoverStore)) ++storesAll;
        }
    if (movers == 0) {
        reason = "no Mover";
        return BoardCheck::Invalid;
    }
    if (movers > 1) {
        reason = "more than one Mover";
        return BoardCheck::Invalid;
    }
    if (objects == 0) {
        reason = "no objects";
        return BoardCheck::Invalid;
    }
    if (objects > storesAll) {
        reason = "more objects than stores";
        return BoardCheck::Invalid;
    }
    if (offStore == 0) return BoardCheck::Solved;

    // The Mover's whole area with every object lifted off.
    const auto at = [h](int x, int y) { return std::size_t(x) * std::size_t(h) + std::size_t(y); };
    std::vector<std::uint8_t> inside(std::size_t(w) * std::size_t(h), 0);
    std::vector<std::pair<int, int>> queue{{mx, my}};
    inside[at(mx, my)] = 1;
    constexpr Square Walkable = Ground | Store | Object | ObjectStore | Mover | MoverStore;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const auto [x, y] = queue[i];
        for (int d = 0; d < DirCount; ++d) {
            const int nx = x + Dx[d], ny = y + Dy[d];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            if (!(level.GetSquare(std::uint8_t(nx), std::uint8_t(ny)) & Walkable)) continue;
            if (inside[at(nx, ny)]) continue;
            inside[at(nx, ny)] = 1;
            queue.emplace_back(nx, ny);
        }
    }
    // Cells numbered row by row, so the smallest number of an area is its top-left square.
    b.cellOf.assign(std::size_t(w) * std::size_t(h), -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Square s = level.GetSquare(std::uint8_t(x), std::uint8_t(y));
            if (!inside[at(x, y)]) {
                if (s == Object) {
                    reason = "an object the Mover can never reach";
                    return BoardCheck::Unsolvable;
                }
                continue;  // an object on a store out of reach is as good as a wall
            }
            b.cellOf[at(x, y)] = b.cellCount++;
            b.cellX.push_back(std::uint8_t(x));
            b.cellY.push_back(std::uint8_t(y));
        }
    const std::size_t n = std::size_t(b.cellCount);
    b.next.assign(n * 4, -1);
    b.isStore.assign(n, 0);
    b.storeIndex.assign(n, -1);
    for (std::size_t c = 0; c < n; ++c) {
        const int x = b.cellX[c], y = b.cellY[c];
        for (int d = 0; d < DirCount; ++d) {
            const int nx = x + Dx[d], ny = y + Dy[d];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            b.next[c * 4 + std::size_t(d)] = b.cellOf[at(nx, ny)];
        }
        const Square s = level.GetSquare(std::uint8_t(x), std::uint8_t(y));
        if (s & (Store | ObjectStore | MoverStore)) {
            b.isStore[c] = 1;
            b.storeIndex[c] = std::int32_t(b.stores.size());
            b.stores.push_back(std::int32_t(c));
        }
        if (s & ObjectMask) b.boxes.push_back(std::int32_t(c));
        if (s & MoverMask) b.mover = std::int32_t(c);
    }
    if (b.boxes.size() > b.stores.size()) {
        reason = "more objects than stores the Mover can reach";
        return BoardCheck::Unsolvable;
    }

    FindSides(b);

    const std::size_t perStoreBytes = b.stores.size() * n * 2;
    std::vector<std::uint16_t> states;
    std::vector<std::int32_t> work;
    if (perStoreBytes + n * 8 + b.Bytes() <= maxTableBytes) {
        b.perStore = true;
        b.distance.assign(b.stores.size() * n, Unreachable);
        for (std::size_t s = 0; s < b.stores.size(); ++s) {
            if (stop && stop->load(std::memory_order_relaxed)) {
                reason = "stopped";
                return BoardCheck::Stopped;
            }
            PullDistances(b, {b.stores[s]}, states, work, b.distance.data() + s, b.stores.size());
        }
    } else if (n * 10 + b.Bytes() <= maxTableBytes) {
        b.perStore = false;
        b.distance.assign(n, Unreachable);
        PullDistances(b, b.stores, states, work, b.distance.data(), 1);
    } else {
        reason = "the board does not fit the memory budget";
        return BoardCheck::TooLarge;
    }
    b.isDead.assign(n, 0);
    const std::size_t rows = b.perStore ? b.stores.size() : 1;
    for (std::size_t c = 0; c < n; ++c) {
        bool dead = true;
        for (std::size_t s = 0; s < rows && dead; ++s)
            if (b.distance[c * rows + s] != Unreachable) dead = false;
        b.isDead[c] = dead ? 1 : 0;
    }
    for (std::int32_t box : b.boxes)
        if (b.isDead[std::size_t(box)]) {
            reason = "an object stands where it can never reach a store";
            return BoardCheck::Unsolvable;
        }
    return BoardCheck::Ready;
}

}  // namespace bw::solve
