// Import of positions and solutions into the general position file, and the export of
// one solution as text.
//
// Movie collections (.mov) are little-endian binary files: a 48-byte header (magic
// "PlovPlayer Movie Collection" in a 28-byte field, 4 unused bytes, the number of movies
// as a signed 32-bit value, 12 unused bytes), then per movie a 16-byte magic field
// "PlovPlayerMovie", 12 unused bytes, the number of move words (signed 32-bit), 8 unused
// bytes, two level-file records (the start position, then one that is not used), the
// 16-bit move words (direction in bits 12 to 15: 0 up, 2 right, 4 down, 6 left; any other
// value makes no step) and 4 unused bytes. A magic field matches when its bytes up to
// the first NUL are the magic text.
//
// Text solutions (.xht) are lines; lines made only of move letters continue each other.
// Each text is tried against the levels in order and the first level it solves takes it.
#pragma once

#include "level/LevelSet.h"
#include "positions/PositionData.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

inline constexpr std::string_view MovieCollectionMagic = "PlovPlayer Movie Collection";
inline constexpr std::string_view MovieMagic = "PlovPlayerMovie";
inline constexpr std::string_view MovieRecordName = "Import from G4B Movie";
inline constexpr std::string_view TextSolutionRecordName = "Import from XHT";

// Results of the importers.
enum ImportResult : std::uint8_t {
    ImportOk = 0,
    ImportCannotOpen = 1,  // the file to import cannot be opened or read
    ImportDamaged = 2,     // movies: a magic that does not match, a count below 0, a damaged
                           // level record, or a file that ends early; the movies before it
                           // count
    ImportNotWritten = 4,  // the general file could not be written
};

struct ImportOutcome {
    ImportResult result = ImportOk;
    std::size_t added = 0;   // lines or records appended to the general file
    bool cancelled = false;  // the progress callback stopped it; what was found before is in
};

// Told how far a long import has come: bytes of the text-solution files done and their
// total. Returning false cancels the import. The matching runs on worker threads besides
// the calling one, but the callback is only ever called on the calling thread.
using ImportProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Reads the movies of a collection; each complete movie whose start level was read
// without error is played and handed over as a record named "Import from G4B Movie".
// Returns ImportOk or ImportDamaged; on ImportDamaged the records handed over before
// stay valid.
[[nodiscard]] ImportResult ReadMovies(std::istream& in,
                                      const std::function<void(PositionData&&)>& onMovie);
// The movies of the file into the general file (duplicate test on).
[[nodiscard]] ImportOutcome ImportMovies(const std::string& path, const std::string& generalPath);

// Appends every line of the file as it is, each ended by CR LF, to the general file
// (no duplicate test, no check of the lines).
[[nodiscard]] ImportOutcome ImportPositionFile(const std::string& path,
                                               const std::string& generalPath);

// When the text played from the start solves a level of the set, the record of the
// first such level, named "Import from XHT". Plays the text on every level in turn.
[[nodiscard]] bool MatchSolution(const LevelSet& set, std::string_view text, PositionData& record);
// The solutions a text-solution file holds, matched against the set, in file order; the
// same records as MatchSolution gives line by line and block by block, found without
// playing each text on each level to its end. When the progress callback cancels, the
// records of the lines finished before are given and *cancelled is set.
std::vector<PositionData> MatchTextSolutions(const LevelSet& set, std::string_view bytes,
                                             const ImportProgress& progress = {},
                                             bool* cancelled = nullptr);
// The file's solutions into the general file (duplicate test on). A cancelled import
// still writes what it found.
[[nodiscard]] ImportOutcome ImportTextSolutions(const LevelSet& set, const std::string& path,
                                                const std::string& generalPath,
                                                const ImportProgress& progress = {});

// "XHT" and the record's moves, each line ended by CR LF; the file is replaced whole or
// not at all. False when it could not be written.
[[nodiscard]] bool ExportTextSolution(const PositionData& record, const std::string& path);

enum class ImportKind { Skipped, Movies, PositionFile, TextSolutions };

struct ImportFileOutcome {
    std::string path;
    ImportKind kind = ImportKind::Skipped;
    ImportOutcome outcome;
};

// Imports each file by its extension (any letter case): ".mov" movies, ".sav" position
// files (except one named "General.sav" in any case, and the general file itself),
// ".xht" text solutions when the set holds a level. Others are skipped. The progress
// counts the bytes of all text-solution files; once it cancels, the file it was in keeps
// what it found and the files after it are skipped.
[[nodiscard]] std::vector<ImportFileOutcome> ImportPositionFiles(
    const LevelSet& set, const std::vector<std::string>& paths, const std::string& generalPath,
    const ImportProgress& progress = {});

}  // namespace bw
