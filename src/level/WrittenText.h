// Texts made safe for writing: a value must read back as the same field and nothing more.
#pragma once

#include "level/Level.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// A byte that no writer lets through as it is: control characters other than TAB, and DEL.
inline bool IsUnwrittenByte(char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    return (b < 0x20 && b != '\t') || b == 0x7F;
}

// A one-line field: line breaks and other controls become blanks, so the value cannot
// start a line of its own; at most maxBytes bytes are kept.
inline std::string SingleLineText(std::string_view text, std::size_t maxBytes = std::string::npos) {
    std::string out(text.substr(0, maxBytes));
    for (char& c : out)
        if (IsUnwrittenByte(c)) c = ' ';
    return out;
}

// A multi-line field: CR LF and a lone CR become LF, other controls blanks.
inline std::string MultiLineText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += '\n';
        } else {
            out += IsUnwrittenByte(c) ? ' ' : c;
        }
    }
    return out;
}

// Lines of a multi-line field in a line-based text file. A line the reader would take for
// a board, a key ("Author:", "Comment-End:", "::" and kin) gets a leading TAB, which no such
// line starts with; a line longer than maxLine (TAB included) is split.
inline bool IsKeyLikeLine(std::string_view line) {
    if (line.substr(0, 2) == "::") return true;
    if (line.substr(0, 7) == "Comment" && line.find(':') != std::string_view::npos) return true;
    std::size_t i = 0;
    while (i < line.size() && ((line[i] >= 'A' && line[i] <= 'Z') || (line[i] >= 'a' && line[i] <= 'z') ||
                               line[i] == '-'))
        ++i;
    return i > 0 && i < line.size() && line[i] == ':';
}

inline std::string GuardedTextLines(std::string_view text, std::size_t maxLine) {
    const std::string clean = MultiLineText(text);
    const std::size_t piece = maxLine > 1 ? maxLine - 1 : 1;
    std::string out;
    out.reserve(clean.size());
    std::string_view rest(clean);
    bool first = true;
    while (true) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        do {
            const std::string_view part = line.substr(0, piece);
            line.remove_prefix(part.size());
            if (!first) out += '\n';
            first = false;
            if (IsBoardLine(part) || IsKeyLikeLine(part)) out += '\t';
            out += part;
        } while (!line.empty());
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace bw
