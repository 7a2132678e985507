// Walking the lines of a position or solution file held in memory.
#pragma once

#include <cstddef>
#include <string_view>

namespace bw {

// Calls f(line, start, next) for each line: line without its line end (LF, and a CR
// before it), start its first byte, next the first byte after its LF. f returns false to
// stop.
template <typename F>
void ForEachLine(std::string_view bytes, F&& f) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t lf = bytes.find('\n', pos);
        const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t next = lf == std::string_view::npos ? bytes.size() : lf + 1;
        if (!f(line, pos, next)) return;
        pos = next;
    }
}

}  // namespace bw
