// Format codes, loading and saving by code, automatic detection and the set opener.
#pragma once

#include "level/LevelSet.h"
#include "level/LoadResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bw {

enum LevelSetFormat : std::uint8_t {
    FormatSLS = 0,
    FormatVS1 = 1,
    FormatVS2 = 2,
    FormatRDF = 3,
    FormatLP0 = 4,
    FormatTXT = 5,
    FormatMCI = 6,
    FormatXML = 7,
    FormatSXP = 8,
    FormatBLU = 9,
    FormatHTM = 10,
    FormatPLV = 11,  // .plv text layout
    FormatICO = 12,
    FormatSLC = 13,
    FormatALL = 14,  // automatic detection
};
inline constexpr int FormatCount = 15;

// Translation key of the message shown for a reader result; empty for 0.
const char* LoadResultMessageKey(int result);
// Translation key of the message shown when an opened set was cut (IsTruncated); "%d" in
// the text stands for the number of levels that were read.
inline constexpr const char* LevelSetTruncatedMessageKey = "frmMain_sLevelSetTruncated";
// Translation key of the file type's description; empty for code 11.
const char* FormatTypeKey(LevelSetFormat format);

struct FileFilter {
    const char* typeKey;  // translated description
    const char* suffix;   // appended to it: " (*.sls)|*.SLS|"
    LevelSetFormat format;
};
// The fourteen filters of the open dialog and the four of the save dialog, in order.
const std::vector<FileFilter>& OpenDialogFilters();
const std::vector<FileFilter>& SaveDialogFilters();
// Filter index (1-based) to format code; FormatALL for an unknown index.
LevelSetFormat OpenFilterFormat(int filterIndex);
// Filter index (1-based) to format code; FormatTXT for an unknown index.
LevelSetFormat SaveFilterFormat(int filterIndex);
inline constexpr const char* SaveDefaultExtension = "TXT";

// Fills a new, empty set with the reader of the code (14: automatic detection, which
// opens and reads the file once whatever the number of readers it tries). A set cut at
// MaxLevelCount levels says so by IsTruncated. On any answer but 0 the set is left empty.
[[nodiscard]] LoadResult LoadLevelSet(LevelSet& set, const std::string& fileName,
                                      LevelSetFormat format);
// Writes with the writer of the code (4, 5, 11, 13); false when nothing could be written,
// also for a code without a writer.
[[nodiscard]] bool SaveLevelSet(const LevelSet& set, const std::string& fileName,
                                LevelSetFormat format);
// Whether a code has a writer.
bool HasWriter(LevelSetFormat format);

// Reads the file into a new set; only on 0 it replaces current, otherwise current and
// everything that refers to it stay untouched.
[[nodiscard]] LoadResult OpenLevelSetFile(std::unique_ptr<LevelSet>& current,
                                          const std::string& fileName, LevelSetFormat format);
// Several files (or one) opened as one set: names sorted bytewise, each detected, the
// readable ones appended. 0 and current replaced when any level was read, else 2. Once the
// set is full the remaining files are not read, and the set is marked as cut.
[[nodiscard]] LoadResult OpenLevelSetFiles(std::unique_ptr<LevelSet>& current,
                                           std::vector<std::string> fileNames);

}  // namespace bw
