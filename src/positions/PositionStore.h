// Position files (.sav): one record per line, appended in the order saved.
//
// A line is the level checksum (8 hex digits), the solved flag ("1" or "0"), the name's
// length (8 hex digits) and the name, the length of the moves and the pushes (8 hex
// digits each) and the moves; lines end with CR LF. There is no header.
//
// The store works on file paths; which file belongs to a player is the configuration's
// business (GetPositionFilePath). A file holds a player's work of years, so:
// - reading skips every line it cannot take in full and never fails;
// - appending adds whole lines only: a write that fails is cut back off, and a file whose
//   last line lacks its line end (an earlier crash) gets one first, so no record is
//   glued to a broken one;
// - deleting writes the new content beside the file and renames it over the old one, so
//   a crash or a full disk leaves either the old or the new file, never a part (in a
//   shared folder only the file's maker may replace it, so only he can delete); every
//   other line stays byte for byte, also lines the reader cannot take;
// - writers of the same file take turns (an exclusive lock on the file);
// - a link in place of the file is never followed, for reading or writing: the general
//   file lies in a folder every player may write to, where anyone could plant one; in
//   such a shared folder a file with a second name (a hard link) is refused too, and a
//   new file is made writable by every player;
// - a change that could not be made reports Failed and leaves the file as it was.
#pragma once

#include "positions/PositionData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bw {

// The line of a record, CR LF included; nothing when the name or the moves hold a line
// break (the line could not be read back).
std::optional<std::string> PositionLine(const PositionData& record);
// The record of one line (without its line end); false for a line too short for the
// fields it announces, or with a field that is not what its place needs.
[[nodiscard]] bool ParsePositionLine(std::string_view line, PositionData& record);
// Every record of a file's bytes, in order; lines end at LF, a CR before it is dropped.
std::vector<PositionData> ParsePositions(std::string_view bytes);

// Every record of the file in file order; a missing or unreadable file gives none.
std::vector<PositionData> ReadPositions(const std::string& path);
// The records of one level, in their order.
std::vector<PositionData> PositionsOfLevel(const std::vector<PositionData>& records,
                                           std::uint32_t levelCrc);

// The records of a list by level checksum, for lists asked about many levels.
class PositionIndex {
public:
    PositionIndex() = default;
    explicit PositionIndex(const std::vector<PositionData>& records);
    // Indices into the list, in list order; empty for a level without records.
    const std::vector<std::size_t>& Of(std::uint32_t levelCrc) const;

private:
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> byCrc_;
};

enum class StoreResult {
    Done,       // the file was changed
    Unchanged,  // nothing to do: the record was there (append) or was not (delete)
    Failed,     // the file could not be read or written, or the record cannot be a line;
                // the file is as it was
};

// Appends the record unless (with the duplicate test) the file holds the same position.
StoreResult AppendPosition(const std::string& path, const PositionData& record,
                           bool skipDuplicateTest = false);
// The same with the duplicate test, for any .sav file (giving a record to another player).
StoreResult AppendPositionToFile(const std::string& path, const PositionData& record);
// Appends the records in one write; with the duplicate test a record is left out when the
// file or an earlier record of the list holds the same position. appended (when given)
// is set to the number of records written. Nothing is written when one record cannot be a
// line.
[[nodiscard]] StoreResult AppendPositions(const std::string& path,
                                          std::span<const PositionData> records,
                                          bool skipDuplicateTest, std::size_t* appended = nullptr);
// Appends bytes made of whole lines as they are (the import of another position file).
[[nodiscard]] StoreResult AppendPositionBytes(const std::string& path, std::string_view lines);
// How long a change waits for another writer's lock on the file before it fails
// (5 seconds unless changed; for tests).
void SetPositionLockWait(int milliseconds);
// Removes the first line whose record is the same position; later equal ones stay.
StoreResult DeletePosition(const std::string& path, const PositionData& record);

// Saves where the level stands under that name into the file (duplicate test on). The
// level is nullptr when none is open in play mode; then nothing is saved.
[[nodiscard]] StoreResult SavePosition(const PlayingLevel* level, const std::string& name,
                                       const std::string& path);

// The quicksave list: copies of the playing level, in memory only, kept across levels.
// An entry links to the stored level it was made from, so the list must be cleared when
// the level set that holds those levels goes away.
class PositionManager {
public:
    // Appends a copy; returns the new count.
    int Add(const PlayingLevel& level);
    // Removes the entry; the later ones move up. False for an index out of range.
    bool Delete(int index);
    int Count() const { return int(entries_.size()); }
    // nullptr for an index out of range.
    const PlayingLevel* Item(int index) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<PlayingLevel> entries_;
};

// The caption of a quicksave entry: done steps, "/", pushes ("12/3").
std::string QuicksaveCaption(const PlayingLevel& level);

}  // namespace bw
