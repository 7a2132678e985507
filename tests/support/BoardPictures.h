// Boards drawn as rows of characters, and levels made from such rows.
#pragma once

#include "level/Level.h"
#include "level/LevelSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bw::test {

using Rows = std::vector<std::string>;

// --- Exact pictures ----------------------------------------------------------------------
// One character a square in the text alphabet, but with "~" for None so that every square
// can be spelled out exactly, the outside included. Nothing is normalised on the way, and
// the table is spelled out here so the level code is never checked against its own.

// Any character outside the alphabet, "~" among them, is None.
inline Square CodeOf(char c) {
    switch (c) {
    case '#': return Wall;
    case ' ': return Ground;
    case '.': return Store;
    case '$': return Object;
    case '*': return ObjectStore;
    case '@': return Mover;
    case '+': return MoverStore;
    default: return None;
    }
}

// "?" for a code that is no square at all.
inline char CharOf(Square code) {
    switch (code) {
    case None: return '~';
    case Wall: return '#';
    case Ground: return ' ';
    case Store: return '.';
    case Object: return '$';
    case ObjectStore: return '*';
    case Mover: return '@';
    case MoverStore: return '+';
    default: return '?';
    }
}

// Exactly these squares, without any normalisation; short rows are padded with None.
inline StoredLevel Grid(const Rows& rows) {
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.size());
    StoredLevel level(std::uint8_t(width), std::uint8_t(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < width; ++x)
            level.SetSquare(std::uint8_t(x), std::uint8_t(y),
                            x < rows[y].size() ? CodeOf(rows[y][x]) : None);
    return level;
}

// Full-width picture of the grid, read through GetSquare.
inline Rows Picture(const Level& level) {
    Rows rows;
    for (int y = 0; y < level.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < level.GetWidth(); ++x)
            row += CharOf(level.GetSquare(std::uint8_t(x), std::uint8_t(y)));
        rows.push_back(row);
    }
    return rows;
}

// --- Levels from board rows ----------------------------------------------------------------
// Rows in the game's own text alphabet, read by the level's own code: unlike Grid these
// mark the outside, so what a test checks afterwards is what a file's board would give.

inline void ParseBoardInto(StoredLevel& level, const Rows& rows, std::string name,
                           std::string author, std::string comment) {
    EXPECT_TRUE(level.ParseBoardLines(rows));
    level.SetName(std::move(name));
    level.SetAuthor(std::move(author));
    level.SetComment(std::move(comment));
}

// Through ParseBoardLines, so its size rules apply: rows it refuses fail the test.
inline StoredLevel ParsedBoard(const Rows& rows, std::string name = {}, std::string author = {},
                               std::string comment = {}) {
    StoredLevel level;
    ParseBoardInto(level, rows, std::move(name), std::move(author), std::move(comment));
    return level;
}

inline std::unique_ptr<StoredLevel> NewParsedBoard(const Rows& rows, std::string name = {},
                                                   std::string author = {},
                                                   std::string comment = {}) {
    auto level = std::make_unique<StoredLevel>();
    ParseBoardInto(*level, rows, std::move(name), std::move(author), std::move(comment));
    return level;
}

// Through SetBoardFromLines: no size rules beyond the 255 squares and rows a byte holds,
// so a board ParseBoardLines would refuse can still be made.
inline std::unique_ptr<StoredLevel> NewBoardFromLines(std::vector<std::string_view> rows,
                                                      std::string name = {},
                                                      std::string author = {},
                                                      std::string comment = {}) {
    auto level = std::make_unique<StoredLevel>();
    EXPECT_TRUE(level->SetBoardFromLines(rows));
    level->SetName(std::move(name));
    level->SetAuthor(std::move(author));
    level->SetComment(std::move(comment));
    return level;
}

// Appends the level numbered as the next one of the set.
inline void AddNumbered(LevelSet& set, std::unique_ptr<StoredLevel> level) {
    level->SetNumber(set.GetCount());
    set.AddLevel(std::move(level));
}

}  // namespace bw::test
