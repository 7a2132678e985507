#include "solve/Matching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace bw::solve {
namespace {

// Every permutation: the least total, or NoMatch when each one uses a forbidden pair.
std::int32_t Brute(const std::vector<std::vector<std::int32_t>>& cost) {
    std::vector<int> perm(cost.size());
    std::iota(perm.begin(), perm.end(), 0);
    std::int32_t best = NoMatch;
    do {
        std::int32_t total = 0;
        bool allowed = true;
        for (std::size_t r = 0; r < cost.size(); ++r) {
            if (cost[r][std::size_t(perm[r])] >= NoMatch) allowed = false;
            total += cost[r][std::size_t(perm[r])];
        }
        if (allowed) best = std::min(best, total);
    } while (std::next_permutation(perm.begin(), perm.end()));
    return best;
}

void Load(Assignment& a, const std::vector<std::vector<std::int32_t>>& cost) {
    a.Reset(int(cost.size()));
    for (std::size_t r = 0; r < cost.size(); ++r) std::copy(cost[r].begin(), cost[r].end(), a.Row(int(r)));
}

// Random problems, some with forbidden pairs and rows of zeros as spare stores give them:
// solving from scratch and replacing one row after another must both find the least total.
TEST(Assignment, FromScratchAndRowByRowFindTheLeastTotal) {
    std::mt19937 random(99);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + int(random() % 7);
        const int spare = int(random() % 3) == 0 ? int(random() % n) : 0;
        std::vector<std::vector<std::int32_t>> cost(std::size_t(n), std::vector<std::int32_t>(std::size_t(n), 0));
        const auto fill = [&](std::vector<std::int32_t>& row) {
            for (auto& c : row) c = random() % 5 == 0 ? NoMatch : std::int32_t(random() % 20);
        };
        for (int r = 0; r < n - spare; ++r) fill(cost[std::size_t(r)]);
        SCOPED_TRACE(round);
        Assignment a;
        Load(a, cost);
        const std::int32_t whole = a.SolveAll();
        const std::int32_t expected = Brute(cost);
        if (expected >= NoMatch) {
            EXPECT_GE(whole, NoMatch);
        } else {
            EXPECT_EQ(whole, expected);
        }
        // Rows rewritten one at a time, as objects move one at a time.
        for (int step = 0; step < 6 && n - spare > 0; ++step) {
            const int r = int(random() % unsigned(n - spare));
            fill(cost[std::size_t(r)]);
            std::copy(cost[std::size_t(r)].begin(), cost[std::size_t(r)].end(), a.Row(r));
            const std::int32_t again = a.ReplaceRow(r);
            const std::int32_t want = Brute(cost);
            if (want >= NoMatch) {
                EXPECT_GE(again, NoMatch);
                break;  // the potentials of an impossible problem are no base to go on from
            }
            EXPECT_EQ(again, want);
        }
    }
}

}  // namespace
}  // namespace bw::solve
