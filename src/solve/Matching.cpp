#include "solve/Matching.h"

#include <algorithm>
#include <limits>

namespace bw::solve {

namespace {
constexpr std::int32_t Inf = std::numeric_limits<std::int32_t>::max() / 4;
}

void Assignment::Reset(int n) {
    n_ = n;
    cost_.assign(std::size_t(n) * std::size_t(n), 0);
    u_.assign(std::size_t(n) + 1, 0);
    v_.assign(std::size_t(n) + 1, 0);
    p_.assign(std::size_t(n) + 1, 0);
    way_.assign(std::size_t(n) + 1, 0);
    minv_.assign(std::size_t(n) + 1, 0);
    used_.assign(std::size_t(n) + 1, 0);
}

void Assignment::Augment(int row) {
    const std::size_t m = std::size_t(n_) + 1;
    p_[0] = row;
    std::size_t j0 = 0;
    std::fill(minv_.begin(), minv_.end(), Inf);
    std::fill(used_.begin(), used_.end(), 0);
    do {
        used_[j0] = 1;
        const std::int32_t i0 = p_[j0];
        std::int32_t delta = Inf;
        std::size_t j1 = 0;
        const std::int32_t* c = cost_.data() + std::size_t(i0 - 1) * std::size_t(n_);
        const std::int32_t ui = u_[std::size_t(i0)];
        for (std::size_t j = 1; j < m; ++j) {
            if (used_[j]) continue;
            const std::int32_t cur = c[j - 1] - ui - v_[j];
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

std::int32_t Assignment::SolveAll() {
    std::fill(u_.begin(), u_.end(), 0);
    std::fill(v_.begin(), v_.end(), 0);
    std::fill(p_.begin(), p_.end(), 0);
    for (int i = 1; i <= n_; ++i) Augment(i);
    return Total();
}

std::int32_t Assignment::ReplaceRow(int r) {
    const std::int32_t row = r + 1;
    for (std::size_t j = 1; j <= std::size_t(n_); ++j)
        if (p_[j] == row) p_[j] = 0;
    // The row's potential is lowered until no reduced cost of it is negative, so the
    // potentials stay feasible and the one free column is found by a shortest path.
    const std::int32_t* c = Row(r);
    std::int32_t least = Inf;
    for (std::size_t j = 1; j <= std::size_t(n_); ++j) least = std::min(least, c[j - 1] - v_[j]);
    u_[std::size_t(row)] = least;
    Augment(row);
    return Total();
}

std::int32_t Assignment::Total() const {
    std::int32_t total = 0;
    for (std::size_t j = 1; j <= std::size_t(n_); ++j)
        if (p_[j] != 0) total += cost_[std::size_t(p_[j] - 1) * std::size_t(n_) + (j - 1)];
    return total;
}

}  // namespace bw::solve
