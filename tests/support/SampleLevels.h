// Building blocks of the sample files fed to the readers: small rooms drawn as text, and
// the little-endian numbers and fixed-size text fields of the byte layouts.
#pragma once

#include "level/LevelSet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace bw::test {

// Room i is 5 + i squares wide with the Mover, an Object and a Store.
inline std::vector<std::string> Room(int i) {
    return {std::string(std::size_t(5 + i), '#'), "#@" + std::string(std::size_t(i), ' ') + "$.#",
            std::string(std::size_t(5 + i), '#')};
}

// The character of a board drawn as rows; "~" (outside the level) past the ends of rows
// and beyond the last row.
inline char At(const std::vector<std::string>& rows, int x, int y) {
    if (y < 0 || y >= int(rows.size()) || x < 0 || x >= int(rows[std::size_t(y)].size())) return '~';
    return rows[std::size_t(y)][std::size_t(x)];
}

// The set "Rooms" of rooms 0 to count - 1, named "Room 1" on; the author, where given, is
// the set's and every level's. False if a board was refused.
inline bool FillRoomSet(LevelSet& set, int count, const std::string& author = "") {
    set.SetTitle("Rooms");
    if (!author.empty()) set.SetAuthor(author);
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        auto level = std::make_unique<StoredLevel>();
        ok = level->ParseBoardLines(Room(i)) && ok;
        level->SetNumber(std::uint16_t(i));
        level->SetName("Room " + std::to_string(i + 1));
        if (!author.empty()) level->SetAuthor(author);
        set.AddLevel(std::move(level));
    }
    return ok;
}

inline void PutU16(std::string& out, unsigned v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

inline void PutU32(std::string& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// A fixed-size text field: the text, then zero bytes up to the size (or cut at it).
inline std::string Field(const std::string& text, std::size_t size) {
    std::string out = text.substr(0, size);
    out.resize(size, '\0');
    return out;
}

// Writes the bytes, then filler line feeds, a block at a time so the filler is never held;
// false when the file could not be written.
inline bool WriteWithFiller(const std::string& path, const std::string& bytes, std::size_t filler) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    const std::string block(1u << 20, '\n');
    for (std::size_t left = filler; left > 0;) {
        const std::size_t n = std::min(left, block.size());
        out.write(block.data(), std::streamsize(n));
        left -= n;
    }
    return out.good();
}

}  // namespace bw::test
