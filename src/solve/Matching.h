// Minimum-cost assignment of objects to stores (shortest augmenting paths, O(n² m)).
#pragma once

#include <cstdint>
#include <vector>

namespace bw::solve {

// Cost of a pair that cannot be matched. A result at or above it means no assignment
// exists.
inline constexpr std::int32_t NoMatch = 1 << 20;

class Matcher {
public:
    // rows ≤ cols; cost is rows x cols, row by row. Returns the least total cost of giving
    // every row its own column.
    std::int32_t Solve(int rows, int cols, const std::int32_t* cost);
    std::size_t Bytes() const { return (u_.capacity() + v_.capacity() + p_.capacity() +
                                        way_.capacity() + minv_.capacity()) * 4 + used_.capacity(); }

private:
    std::vector<std::int32_t> u_, v_, p_, way_, minv_;
    std::vector<std::uint8_t> used_;
};

}  // namespace bw::solve
