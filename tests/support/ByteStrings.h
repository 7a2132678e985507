// Byte strings to feed the readers: long runs and noise.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace bw::test {

inline std::string Repeat(std::string_view part, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += part;
    return out;
}

// The same bytes for the same seed, so a failing case can be run again.
inline std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng() & 0xFF);
    return s;
}

}  // namespace bw::test
