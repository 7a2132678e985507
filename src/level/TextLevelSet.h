// The plain-text family: level-set text files (.txt, .xsb and kin) and the single-level
// text used by the clipboard.
#pragma once

#include "level/LevelSet.h"
#include "level/LoadResult.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bw {

class LineStream;

// Bounds on expanding references to definitions, which may refer to themselves: the
// expansion of one text stops after this many substitutions, or when a substitution would
// let the text grow by more than the growth bound; one file never performs more than the
// file bound in all. Whatever is not expanded by then stays as it is.
inline constexpr int MaxSubstitutionsPerText = 1000;
inline constexpr std::size_t MaxExpansionGrowth = 64 * 1024;
inline constexpr int MaxSubstitutionsPerFile = 100000;
// Bytes of names and values the definitions of one header may hold (each counted with a
// share for its bookkeeping); a definition beyond them is ignored.
inline constexpr std::size_t MaxDefinitionBytes = 4 * 1024 * 1024;

// A longer line of a level-set text file is cut to this length and ends the reading.
inline constexpr std::size_t MaxSetLineLength = 9999;

// Reads a level-set text file into an empty set: 0 read, 1 cannot open or read, 2 no valid
// level. The file is read as a stream, and only up to the level that no longer fits once
// the set is full; the set is then marked as cut (IsTruncated).
[[nodiscard]] LoadResult LoadTextLevelSet(LevelSet& set, const std::string& fileName);
// The same on the file's bytes; fileName only gives the default title.
[[nodiscard]] LoadResult ParseTextLevelSet(LevelSet& set, std::string_view bytes,
                                           const std::string& fileName);
// The same on lines read from a stream made with the limit MaxSetLineLength; 1 when the
// stream fails (the set is then emptied).
[[nodiscard]] LoadResult ReadTextLevelSet(LevelSet& set, LineStream& lines,
                                          const std::string& fileName);
// Writes the set with CR LF line ends; false when the file could not be written.
[[nodiscard]] bool SaveTextLevelSet(const LevelSet& set, const std::string& fileName);
// The bytes SaveTextLevelSet writes.
std::string TextLevelSetBytes(const LevelSet& set);

// Reads one level in single-level form: 0 read, 1 line too long or read error, 2 no valid
// board. The level's board, name, author and comment are replaced.
[[nodiscard]] LoadResult ReadLevelText(StoredLevel& level, std::istream& in);
// The single-level form taken line by line, for a reader that makes the text piece by
// piece: only the board and the keyed values are held.
class LevelTextReader {
public:
    // One line without its line end; ended is false for a last line without LF. False once
    // the answer is 1 (a line too long), when nothing more is needed.
    bool Line(std::string_view line, bool ended);
    // The answer of ReadLevelText for the lines so far; on 0 and 2 the level is filled.
    LoadResult Finish(StoredLevel& level);

private:
    bool failed_ = false;
    bool inBoard_ = true;
    bool fits_ = true;
    std::string rows_;
    std::vector<std::pair<std::size_t, std::size_t>> rowSpans_;
    bool inBlock_ = false;
    std::string blockText_;
    std::optional<std::string> name_, author_, comment_;
};

// Writes one level in single-level form with "\n" line ends.
void WriteLevelText(const Level& level, std::ostream& out);

// Base name of a path without its folder and without its last extension.
std::string FileBaseName(const std::string& path);

}  // namespace bw
