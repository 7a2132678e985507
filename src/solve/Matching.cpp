#include "solve/Matching.h"

#include <algorithm>
#include <limits>

namespace bw::solve {

std::int32_t Matcher::Solve(int rows, int cols, const std::int32_t* cost) {
    constexpr std::int32_t Inf = std::numeric_limits<std::int32_t>::max() / 4;
    const std::size_t m = std::size_t(cols) + 1;
    u_.assign(std::size_t(rows) + 1, 0);
    v_.assign(m, 0);
    p_.assign(m, 0);
    way_.assign(m, 0);
    for (int i = 1; i <= rows; ++i) {
        p_[0] = i;
        std::size_t j0 = 0;
        minv_.assign(m, Inf);
        used_.assign(m, 0);
        do {
            used_[j0] = 1;
            const std::int32_t i0 = p_[j0];
            std::int32_t delta = Inf;
            std::size_t j1 = 0;
            const std::int32_t* row = cost + std::size_t(i0 - 1) * std::size_t(cols);
            const std::int32_t ui = u_[std::size_t(i0)];
            for (std::size_t j = 1; j < m; ++j) {
                if (used_[j]) continue;
                const std::int32_t cur = row[j - 1] - ui - v_[j];
                if (cur < minv_[j]) {
                    minv_[j] = cur;
                    way_[j] = std::int32_t(j0);
                }
                if (minv_[j] < delta) {
                    delta = minv_[j];
                    j1 = j;
                }
            }
            for (std::size_t j = 0; j < m; ++j) {
                if (used_[j]) {
                    u_[std::size_t(p_[j])] += delta;
                    v_[j] -= delta;
                } else {
                    minv_[j] -= delta;
                }
            }
            j0 = j1;
        } while (p_[j0] != 0);
        do {
            const std::size_t j1 = std::size_t(way_[j0]);
            p_[j0] = p_[j1];
            j0 = j1;
        } while (j0 != 0);
    }
    std::int32_t total = 0;
    for (std::size_t j = 1; j < m; ++j)
        if (p_[j] != 0) total += cost[std::size_t(p_[j] - 1) * std::size_t(cols) + (j - 1)];
    return total;
}

}  // namespace bw::solve
