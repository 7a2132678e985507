// Minimum-cost assignment of objects to stores, kept as a square problem (spare stores
// get rows of cost 0) so that after one object moves, one augmenting path from its row
// restores the optimum: O(n²) instead of O(n³) for each position next to a known one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bw::solve {

// Cost of a pair that cannot be matched. A total at or above it means no assignment
// exists.
inline constexpr std::int32_t NoMatch = 1 << 20;

class Assignment {
public:
    // An n by n problem with every cost 0.
    void Reset(int n);
    int Size() const { return n_; }
    // The costs of row r, to be written before SolveAll or ReplaceRow.
    std::int32_t* Row(int r) { return cost_.data() + std::size_t(r) * std::size_t(n_); }
    // Solves from scratch; returns the least total.
    std::int32_t SolveAll();
    // After row r was rewritten on a solved problem: solves again from the old optimum.
    std::int32_t ReplaceRow(int r);
    std::int32_t Total() const;
    std::size_t Bytes() const {
        return (cost_.capacity() + u_.capacity() + v_.capacity() + p_.capacity() + way_.capacity() +
                minv_.capacity()) * 4 + used_.capacity();
    }

private:
    void Augment(int row);  // 1-based row, every other row matched

    int n_ = 0;
    std::vector<std::int32_t> cost_;
    // Potentials of rows and columns, the row matched to each column (1-based, 0 none),
    // and the working arrays of one augmentation; index 0 is the algorithm's own.
    std::vector<std::int32_t> u_, v_, p_, way_, minv_;
    std::vector<std::uint8_t> used_;
};

}  // namespace bw::solve
