// Byte-layout level files of other programs: .sls, .dat, .sxl and icon files. All are read
// only; every reader returns 0 read, 1 cannot open or read, 2 not this format (the .sls
// reader also 3, newer version).
#pragma once

#include "level/LevelSet.h"
#include "level/LoadResult.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace bw {

// Fixed sizes of the layouts.
inline constexpr std::size_t SlsHeaderSize = 29;
inline constexpr std::size_t SlsLevelSize = 120;  // 320 values of 3 bits
inline constexpr int SlsBoardWidth = 20;
inline constexpr int SlsBoardHeight = 16;
inline constexpr std::size_t DatHeaderSize = 32;
inline constexpr std::size_t DatLevelSize = 308;
inline constexpr std::size_t DatBoardOffset = 83;  // within a level
inline constexpr int DatBoardSize = 15;
inline constexpr std::size_t SxlBoardOffset = 20;
inline constexpr int SxlBoardWidth = 30;
inline constexpr int SxlBoardHeight = 20;
inline constexpr std::size_t IconHeaderSize = 6;
inline constexpr std::size_t IconEntrySize = 16;
inline constexpr std::size_t IconPaletteOffset = 40;  // after the bitmap information header

// The longest prefix of a file each reader can use; nothing after it changes the result.
// The .dat limit is one byte longer than the longest valid file, so that a longer file
// still fails the length test.
inline constexpr std::size_t SlsUsefulBytes = SlsHeaderSize + 255 * SlsLevelSize;
inline constexpr std::size_t DatUsefulBytes = DatHeaderSize + 255 * DatLevelSize + 1;
inline constexpr std::size_t SxlUsefulBytes =
    SxlBoardOffset + std::size_t(SxlBoardWidth) * SxlBoardHeight;

[[nodiscard]] LoadResult LoadSlsFile(LevelSet& set, const std::string& fileName);
[[nodiscard]] LoadResult LoadDatFile(LevelSet& set, const std::string& fileName);
[[nodiscard]] LoadResult LoadSxlFile(LevelSet& set, const std::string& fileName);
[[nodiscard]] LoadResult LoadIconFile(LevelSet& set, const std::string& fileName);

// The icon reader on an open file from its start: its images lie anywhere in the file, so
// it reads them where they are rather than the whole file.
[[nodiscard]] LoadResult ReadIconFile(LevelSet& set, std::FILE* file, const std::string& fileName);

// The same readers on the file's bytes in memory (never 1); fileName only gives the set's
// title where the layout has none.
[[nodiscard]] LoadResult ParseSlsFile(LevelSet& set, std::string_view bytes);
[[nodiscard]] LoadResult ParseDatFile(LevelSet& set, std::string_view bytes);
[[nodiscard]] LoadResult ParseSxlFile(LevelSet& set, std::string_view bytes,
                                      const std::string& fileName);
[[nodiscard]] LoadResult ParseIconFile(LevelSet& set, std::string_view bytes,
                                       const std::string& fileName);

}  // namespace bw
