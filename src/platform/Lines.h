// Lines of a text held in memory, split as the file formats are read: LF ends a line, a CR
// right before the LF belongs to the line end, and a last line without LF still counts. A
// CR anywhere else, also one at the very end of the text, is part of its line.
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace bw {

struct TextLine {
    std::string_view text;  // without its line end
    std::size_t begin = 0;  // offset of its first byte
    std::size_t next = 0;   // offset after its line end, where the next line begins
    bool ended = false;     // false only for a last line without LF
};

class LineReader {
public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

    // The next line; false when none is left.
    bool Next(TextLine& line) {
        if (pos_ >= bytes_.size()) return false;
        const std::size_t lf = bytes_.find('\n', pos_);
        line.begin = pos_;
        line.ended = lf != std::string_view::npos;
        std::size_t end = line.ended ? lf : bytes_.size();
        line.next = line.ended ? lf + 1 : bytes_.size();
        if (line.ended && end > pos_ && bytes_[end - 1] == '\r') --end;
        line.text = bytes_.substr(pos_, end - pos_);
        pos_ = line.next;
        return true;
    }

    // No further line is given.
    void Stop() { pos_ = bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Calls f(line) for each line in order, with a const TextLine&. When f returns a bool,
// false stops the walk.
template <typename F>
void ForEachLine(std::string_view bytes, F&& f) {
    LineReader reader(bytes);
    TextLine line;
    while (reader.Next(line)) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, const TextLine&>>) {
            f(line);
        } else if (!f(line)) {
            return;
        }
    }
}

}  // namespace bw
