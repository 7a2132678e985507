// A figure of this process's own status file, such as "VmRSS:" or "VmHWM:" (kB), for
// measuring what a load keeps in memory; -1 where the line is missing.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace bw::test {

inline long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0) return std::atol(line.c_str() + n);
    return -1;
}

}  // namespace bw::test
