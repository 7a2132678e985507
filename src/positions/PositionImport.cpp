#include "positions/PositionImport.h"

#include "level/LevelPack.h"
#include "level/LevelSetFormats.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Lines.h"
#include "positions/PositionStore.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <istream>
#include <sys/stat.h>

namespace bw {

namespace {

constexpr std::size_t CollectionMagicField = 28;
constexpr std::size_t MovieMagicField = 16;
constexpr std::size_t MoveWordChunk = 4096;

bool ReadExactly(std::istream& in, char* buffer, std::size_t size) {
    in.read(buffer, std::streamsize(size));
    return std::size_t(in.gcount()) == size;
}

bool Skip(std::istream& in, std::size_t size) {
    char buffer[16];
    while (size > 0) {
        const std::size_t n = std::min(size, sizeof buffer);
        if (!ReadExactly(in, buffer, n)) return false;
        size -= n;
    }
    return true;
}

bool ReadInt32(std::istream& in, std::int32_t& value) {
    unsigned char b[4];
    if (!ReadExactly(in, reinterpret_cast<char*>(b), 4)) return false;
    value = std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                         std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
    return true;
}

bool ReadMagic(std::istream& in, std::size_t fieldSize, std::string_view magic) {
    std::array<char, 32> field{};
    if (!ReadExactly(in, field.data(), fieldSize)) return false;
    const std::string_view text(field.data(), fieldSize);
    return text.substr(0, text.find('\0')) == magic;
}

std::int32_t MoveWordDirection(std::uint16_t word) {
    switch (word >> 12) {
    case 0: return MoveUp;
    case 2: return MoveRight;
    case 4: return MoveDown;
    case 6: return MoveLeft;
    default: return 0;
    }
}

// Plays the movie's words; false when the stream ends first.
bool PlayMoveWords(std::istream& in, std::int32_t count, PlayingLevel& level) {
    std::array<unsigned char, MoveWordChunk * 2> buffer;
    // Read in chunks: a damaged count must not make us allocate for it.
    for (std::size_t left = std::size_t(count); left > 0;) {
        const std::size_t words = std::min(left, MoveWordChunk);
        if (!ReadExactly(in, reinterpret_cast<char*>(buffer.data()), words * 2)) return false;
        for (std::size_t i = 0; i < words; ++i) {
            const auto word = std::uint16_t(buffer[2 * i] | buffer[2 * i + 1] << 8);
            if (const std::int32_t direction = MoveWordDirection(word))
                level.DoMove(std::uint16_t(direction), false);
        }
        left -= words;
    }
    return true;
}

bool IsMoveLine(std::string_view line) {
    return !line.empty() && line.find_first_not_of(MoveLetters) == std::string_view::npos;
}

bool HasStep(std::string_view text) {
    return text.find_first_of("udlrUDLR") != std::string_view::npos;
}

// Every line. A file cut short between the CR and the LF of its last line (a crash while
// it was written) still gives that line without the CR.
template <typename F>
void ForEachTextLine(std::string_view bytes, F&& f) {
    ForEachLine(bytes, [&](const TextLine& line) {
        std::string_view text = line.text;
        if (!line.ended && !text.empty() && text.back() == '\r') text.remove_suffix(1);
        f(text);
    });
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

ImportOutcome AppendImported(const std::string& generalPath,
                             const std::vector<PositionData>& records, ImportResult result) {
    ImportOutcome outcome;
    outcome.result = result;
    if (AppendPositions(generalPath, records, false, &outcome.added) == StoreResult::Failed)
        outcome.result = ImportNotWritten;
    return outcome;
}

}  // namespace

ImportResult ReadMovies(std::istream& in, const std::function<void(PositionData&&)>& onMovie) {
    if (!ReadMagic(in, CollectionMagicField, MovieCollectionMagic)) return ImportDamaged;
    std::int32_t movies = 0;
    if (!Skip(in, 4) || !ReadInt32(in, movies) || !Skip(in, 12)) return ImportDamaged;
    for (std::int32_t m = 0; m < movies; ++m) {
        if (!ReadMagic(in, MovieMagicField, MovieMagic)) return ImportDamaged;
        std::int32_t words = 0;
        if (!Skip(in, 12) || !ReadInt32(in, words) || !Skip(in, 8)) return ImportDamaged;
        if (words < 0) return ImportDamaged;
        StoredLevel start;
        const LoadResult startResult = ReadLevelFileRecord(start, in);
        if (startResult != LoadOk && startResult != LoadTooNew)
            return ImportDamaged;
        StoredLevel unused;
        const LoadResult unusedResult = ReadLevelFileRecord(unused, in);
        if (unusedResult != LoadOk && unusedResult != LoadTooNew)
            return ImportDamaged;
        PlayingLevel level(start);
        if (!PlayMoveWords(in, words, level)) return ImportDamaged;
        const bool complete = Skip(in, 4);
        // An empty board is what bytes without a record magic give: nothing to save.
        if (startResult == LoadOk && start.GetWidth() > 0 && start.GetHeight() > 0)
            onMovie(MakePositionData(level, std::string(MovieRecordName)));
        if (!complete) return ImportDamaged;
    }
    return ImportOk;
}

ImportOutcome ImportMovies(const std::string& path, const std::string& generalPath) {
    std::ifstream in;
    // A pipe would hold the open; a device might never end.
    if (IsRegularFile(path)) in.open(path, std::ios::binary);
    if (!in.is_open()) return {ImportCannotOpen, 0};
    std::vector<PositionData> records;
    const ImportResult result = ReadMovies(in, [&](PositionData&& record) {
        records.push_back(std::move(record));
    });
    return AppendImported(generalPath, records, result);
}

ImportOutcome ImportPositionFile(const std::string& path, const std::string& generalPath) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return {ImportCannotOpen, 0};
    std::string lines;
    lines.reserve(bytes.size() + bytes.size() / 32 + 2);
    std::size_t count = 0;
    ForEachTextLine(bytes, [&](std::string_view line) {
        lines.append(line);
        lines += "\r\n";
        ++count;
    });
    const StoreResult stored = AppendPositionBytes(generalPath, lines);
    if (stored == StoreResult::Failed) return {ImportNotWritten, 0};
    return {ImportOk, stored == StoreResult::Done ? count : 0};
}

bool MatchSolution(const LevelSet& set, std::string_view text, PositionData& record) {
    const bool steps = HasStep(text);
    for (std::uint16_t n = 0; n < set.GetCount(); ++n) {
        const StoredLevel* stored = set.GetLevel(n);
        if (!stored) continue;
        // A text without a step leaves every board at its start.
        if (!steps && !stored->IsSolved()) continue;
        PlayingLevel level(*stored);
        if (steps) level.PlayMoveString(text);
        if (!level.IsSolved()) continue;
        record = MakePositionData(level, std::string(TextSolutionRecordName));
        return true;
    }
    return false;
}

std::vector<PositionData> MatchTextSolutions(const LevelSet& set, std::string_view bytes) {
    std::vector<PositionData> found;
    PositionData record;
    std::string block;
    auto match = [&](std::string_view text) {
        if (!MatchSolution(set, text, record)) return false;
        found.push_back(std::move(record));
        return true;
    };
    ForEachTextLine(bytes, [&](std::string_view line) {
        if (match(line)) {
            block.clear();
        } else if (IsMoveLine(line)) {
            block += line;
        } else {
            match(block);
            block.clear();
        }
    });
    if (!block.empty()) match(block);
    return found;
}

ImportOutcome ImportTextSolutions(const LevelSet& set, const std::string& path,
                                  const std::string& generalPath) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return {ImportCannotOpen, 0};
    return AppendImported(generalPath, MatchTextSolutions(set, bytes), ImportOk);
}

bool ExportTextSolution(const PositionData& record, const std::string& path) {
    return WriteFileAtomically(path, "XHT\r\n" + record.moves + "\r\n");
}

std::vector<ImportFileOutcome> ImportPositionFiles(const LevelSet& set,
                                                   const std::vector<std::string>& paths,
                                                   const std::string& generalPath) {
    std::vector<ImportFileOutcome> outcomes;
    for (const std::string& path : paths) {
        ImportFileOutcome file;
        file.path = path;
        const std::size_t slash = path.rfind('/');
        const std::string name = LowerAscii(slash == std::string::npos ? path : path.substr(slash + 1));
        const std::size_t dot = name.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
        if (extension == ".mov") {
            file.kind = ImportKind::Movies;
            file.outcome = ImportMovies(path, generalPath);
        } else if (extension == ".sav") {
            // Importing the general file into itself would double every line.
            if (name != "general.sav" && !SameFile(path, generalPath)) {
                file.kind = ImportKind::PositionFile;
                file.outcome = ImportPositionFile(path, generalPath);
            }
        } else if (extension == ".xht" && set.GetCount() > 0) {
            file.kind = ImportKind::TextSolutions;
            file.outcome = ImportTextSolutions(set, path, generalPath);
        }
        outcomes.push_back(std::move(file));
    }
    return outcomes;
}

}  // namespace bw
