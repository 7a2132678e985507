// Small boards, records and file helpers for the position tests; their folders are
// ScratchFolder fixtures.
#pragma once

#include "level/LevelSet.h"
#include "platform/Files.h"
#include "positions/PositionData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bw::test {

inline std::string FileText(const std::string& path) {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

inline void PutFile(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(WriteFileBytes(path, bytes)) << path;
}

// The names in a folder, sorted.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A board from text rows in the usual alphabet ("#", " ", ".", "$", "*", "@", "+").
inline std::unique_ptr<StoredLevel> Board(const std::vector<std::string>& rows,
                                          std::uint16_t number = 0) {
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.size());
    auto level = std::make_unique<StoredLevel>(std::uint8_t(width), std::uint8_t(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < width; ++x)
            level->SetSquare(std::uint8_t(x), std::uint8_t(y),
                             x < rows[y].size() ? CharToSquare(rows[y][x]) : None);
    level->SetNumber(number);
    return level;
}

// A corridor that "rRR" solves: one step, then two pushes of the object onto its store.
inline std::vector<std::string> CorridorRows() { return {"#######", "#@ $ .#", "#######"}; }

// A set made of the boards, numbered in order.
inline LevelSet SetOf(const std::vector<std::vector<std::string>>& boards) {
    LevelSet set;
    for (std::size_t i = 0; i < boards.size(); ++i) set.AddLevel(Board(boards[i], std::uint16_t(i)));
    return set;
}

inline PositionData Record(std::uint32_t crc, bool solved, std::string name, std::string moves,
                           std::uint32_t pushes) {
    PositionData record;
    record.levelCrc = crc;
    record.solved = solved;
    record.name = std::move(name);
    record.moves = std::move(moves);
    record.pushes = pushes;
    return record;
}

}  // namespace bw::test
