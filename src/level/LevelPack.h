// Level pack files (.lp0) and their level-file records.
#pragma once

#include "level/LevelSet.h"
#include "level/LoadResult.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace bw {

// Strings in packs and records are read into a buffer of this many bytes; a length field
// of this or more is refused, and the writers cut longer strings so that what they write
// can always be read back.
inline constexpr std::size_t LevelPackStringBuffer = 10000;
inline constexpr std::size_t LevelPackMaxString = LevelPackStringBuffer - 1;

// What a pack read with 0 could not give, so that the player can be told before saving
// over the file. Bytes that should start a record but are not the record magic become an
// empty level, and reading goes on 16 bytes later: one flipped bit can empty every level
// after it. Records of another version are left out, and a damaged level count leaves
// records behind the last one read.
struct LevelPackReadReport {
    // The levels emptied or left out, or the records behind the last one read when they
    // are more: after an emptied level those are mostly the same levels once again.
    unsigned unreadRecords = 0;
};

// Reads a pack into an empty set: 0 read (also with no levels), 1 cannot open or read,
// 2 not a pack, a record of an unknown kind, an over-long string, or a file that ends
// early. Records of another version are skipped. On a non-zero result the set is left
// as it was. The set's title is the file's base name.
[[nodiscard]] LoadResult LoadLevelPack(LevelSet& set, const std::string& fileName);
// The same, also telling what could not be read (all zero unless the result is 0).
[[nodiscard]] LoadResult LoadLevelPack(LevelSet& set, const std::string& fileName,
                                       LevelPackReadReport& report);
// The same on the file's bytes; fileName only gives the title.
[[nodiscard]] LoadResult ParseLevelPack(LevelSet& set, std::string_view bytes,
                                        const std::string& fileName);
[[nodiscard]] LoadResult ParseLevelPack(LevelSet& set, std::string_view bytes,
                                        const std::string& fileName,
                                        LevelPackReadReport& report);
// The unread records of the file read as a pack; 0 also when it is not one. For callers
// that opened it through the format dispatch, which hands back only the set: the file is
// read once more.
unsigned UnreadLevelPackRecords(const std::string& fileName);

// Writes the pack; false when the file could not be written.
[[nodiscard]] bool SaveLevelPack(const LevelSet& set, const std::string& fileName);
// The bytes SaveLevelPack writes.
std::string LevelPackBytes(const LevelSet& set);
// How many strings the pack writer cuts to LevelPackMaxString bytes: of the set's author,
// description and copyright, and of each level's name, comment and author.
unsigned LevelPackCutStrings(const LevelSet& set);

// Reads one level-file record: 0 read, 2 unknown record kind, an over-long string or a
// stream that ends inside the record, 3 a record of another version (read in full, so
// the next record can follow). Bytes that are not the record magic give an empty 0 by 0
// level and 0, after only the 16 magic bytes were taken. The level keeps its number; on
// 0 and 3 its board, name, author and comment are replaced, on 2 it is left untouched.
// A stream that ended early is left with failbit set, so a caller can tell a cut stream
// from a damaged record.
[[nodiscard]] LoadResult ReadLevelFileRecord(StoredLevel& level, std::istream& in);
// The same on bytes in memory, from bytes[pos]; pos moves past what was taken (also on 3
// and on the empty level), and is left alone on 2.
[[nodiscard]] LoadResult ParseLevelFileRecord(StoredLevel& level, std::string_view bytes,
                                              std::size_t& pos);
// Writes one record (version 1, kind 18). A board without a mover records the mover at
// (255, 255), outside every board, so reading places none.
void WriteLevelFileRecord(const Level& level, std::ostream& out);
// The bytes WriteLevelFileRecord writes.
std::string LevelFileRecordBytes(const Level& level);

}  // namespace bw
