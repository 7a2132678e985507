#include "level/LevelPack.h"

#include "level/TextLevelSet.h"
#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <vector>

namespace bw {

namespace {

constexpr std::string_view kPackMagic{"Plov level pack\x1A", 16};
constexpr std::string_view kRecordMagic{"Plov level file\x1A", 16};
constexpr std::string_view kPackNote = "this file was created by Boxwright";

constexpr std::uint8_t kPackKindWithReserved = 17;
constexpr std::uint32_t kStringsFlagWritten = 33;
constexpr std::uint32_t kPackHeaderFixedSize = 49;
constexpr std::uint8_t kRecordVersion = 1;
constexpr std::uint8_t kRecordKindFull = 18;   // name, comment, author, trailing data
constexpr std::uint8_t kRecordKindNamed = 17;  // name, trailing data
constexpr std::uint8_t kRecordKindBare = 16;   // no strings
constexpr std::uint32_t kRecordFixedSize = 26;
constexpr std::uint8_t kNoMover = 255;  // no board has a column or row 255

enum class Status { Ok, Cut, Refused };

unsigned RecordsIn(std::string_view bytes);

// Bytes in memory. Reads are all or nothing, so a failed read leaves the position alone.
class MemorySource {
public:
    MemorySource(std::string_view bytes, std::size_t pos) : bytes_(bytes), pos_(pos) {}
    bool Read(char* out, std::size_t n) {
        if (n > Remaining()) return false;
        if (n > 0) std::memcpy(out, bytes_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    bool Skip(std::uint64_t n) {
        if (n > Remaining()) return false;
        pos_ += std::size_t(n);
        return true;
    }
    std::size_t Position() const { return pos_; }
    bool StartsWithRecord() const {
        return pos_ <= bytes_.size() && bytes_.substr(pos_, kRecordMagic.size()) == kRecordMagic;
    }
    unsigned RecordsToEnd() const {
        return pos_ <= bytes_.size() ? RecordsIn(bytes_.substr(pos_)) : 0;
    }
    bool IoFailed() const { return false; }

private:
    std::size_t Remaining() const { return pos_ <= bytes_.size() ? bytes_.size() - pos_ : 0; }
    std::string_view bytes_;
    std::size_t pos_;
};

// An open file, read as the parse goes, so a pack costs the levels it holds and not its
// size in memory.
class FileSource {
public:
    FileSource(std::FILE* f, std::uint64_t size) : f_(f), size_(size) {}
    bool Read(char* out, std::size_t n) {
        if (n == 0) return true;
        if (std::fread(out, 1, n, f_) == n) return true;
        ioFailed_ = ioFailed_ || std::ferror(f_) != 0;
        return false;
    }
    bool Skip(std::uint64_t n) {
        const std::uint64_t at = Position();
        if (n > size_ - std::min(at, size_)) return false;
        return fseeko(f_, off_t(at + n), SEEK_SET) == 0;
    }
    std::uint64_t Position() const {
        const off_t at = ftello(f_);
        return at < 0 ? size_ : std::uint64_t(at);
    }
    bool StartsWithRecord() {
        const off_t at = ftello(f_);
        std::array<char, kRecordMagic.size()> head;
        const std::size_t got = std::fread(head.data(), 1, head.size(), f_);
        ioFailed_ = ioFailed_ || std::ferror(f_) != 0;
        std::clearerr(f_);
        fseeko(f_, at, SEEK_SET);
        return std::string_view(head.data(), got) == kRecordMagic;
    }
    // Record magics from here to the end, counted as RecordsIn counts them.
    unsigned RecordsToEnd() {
        unsigned count = 0;
        std::string window;  // bytes not yet ruled out, from the file's current position
        std::array<char, 1 << 16> chunk;
        for (;;) {
            const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), f_);
            if (got == 0) break;
            window.append(chunk.data(), got);
            std::size_t from = 0;
            for (std::size_t at = window.find(kRecordMagic); at != std::string::npos;
                 at = window.find(kRecordMagic, from)) {
                ++count;
                from = at + kRecordMagic.size();
            }
            // A magic may straddle the chunks: keep what could still begin one.
            const std::size_t keep = std::min(window.size() - from, kRecordMagic.size() - 1);
            window.erase(0, window.size() - keep);
        }
        ioFailed_ = ioFailed_ || std::ferror(f_) != 0;
        return count;
    }
    bool IoFailed() const { return ioFailed_; }

private:
    std::FILE* f_;
    std::uint64_t size_;
    bool ioFailed_ = false;
};

// A stream, read as it comes; a short read leaves failbit set for the caller to see.
class StreamSource {
public:
    explicit StreamSource(std::istream& in) : in_(in) {}
    bool Read(char* out, std::size_t n) {
        if (n == 0) return true;
        in_.read(out, std::streamsize(n));
        if (std::size_t(in_.gcount()) == n) return true;
        in_.setstate(std::ios::failbit);
        return false;
    }
    bool Skip(std::uint64_t n) {
        // Lengths come from 32-bit fields, so n fits a streamsize.
        if (n == 0) return true;
        in_.ignore(std::streamsize(n));
        if (std::uint64_t(in_.gcount()) == n) return true;
        in_.setstate(std::ios::failbit);
        return false;
    }

private:
    std::istream& in_;
};

template <class Source>
bool ReadU8(Source& src, std::uint8_t& value) {
    char c;
    if (!src.Read(&c, 1)) return false;
    value = std::uint8_t(c);
    return true;
}

template <class Source>
bool ReadU32(Source& src, std::uint32_t& value) {
    std::array<char, 4> b;
    if (!src.Read(b.data(), b.size())) return false;
    value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | std::uint8_t(b[std::size_t(i)]);
    return true;
}

// The string's bytes up to its first zero. The length is checked against the buffer
// before anything is read, so an absurd length costs nothing.
template <class Source>
Status ReadChars(Source& src, std::uint32_t length, std::string& out) {
    if (length >= LevelPackStringBuffer) return Status::Refused;
    std::array<char, LevelPackStringBuffer> buffer;
    if (!src.Read(buffer.data(), length)) return Status::Cut;
    const char* begin = buffer.data();
    const char* end = std::find(begin, begin + length, '\0');
    out.assign(begin, end);
    return Status::Ok;
}

template <class Source>
Status ReadString(Source& src, std::string& out) {
    std::uint32_t length;
    if (!ReadU32(src, length)) return Status::Cut;
    return ReadChars(src, length, out);
}

template <class Source>
Status SkipTrailingData(Source& src) {
    std::uint32_t length;
    if (!ReadU32(src, length)) return Status::Cut;
    return src.Skip(length) ? Status::Ok : Status::Cut;
}

Square SquareFromByte(std::uint8_t b) {
    switch (b) {
    case 0: return Ground;
    case 1: return Wall;
    case 12: return Object;
    case 17: return Store;
    case 18: return ObjectStore;
    default: return None;
    }
}

std::uint8_t ByteFromSquare(Square code) {
    switch (code) {
    case Wall: return 1;
    case Object: return 12;
    case Store:
    case MoverStore: return 17;
    case ObjectStore: return 18;
    default: return 0;  // None, Ground, Mover
    }
}

// Everything is read into a level of its own and copied out only at the end, so a record
// that fails half-way leaves the caller's level as it was.
template <class Source>
LoadResult ReadRecord(StoredLevel& level, Source& src) {
    std::array<char, 16> magic;
    if (!src.Read(magic.data(), magic.size())) return LoadNotValid;
    StoredLevel read;
    read.SetNumber(level.GetNumber());
    if (std::string_view(magic.data(), magic.size()) != kRecordMagic) {
        level = read;  // empty board, empty strings
        return LoadOk;
    }

    std::array<char, 10> head;  // version, kind, size (unused), width, height, mover x, y
    if (!src.Read(head.data(), head.size())) return LoadNotValid;
    const std::uint8_t version = std::uint8_t(head[0]);
    const std::uint8_t kind = std::uint8_t(head[1]);
    const std::uint8_t width = std::uint8_t(head[6]);
    const std::uint8_t height = std::uint8_t(head[7]);
    const std::uint8_t moverX = std::uint8_t(head[8]);
    const std::uint8_t moverY = std::uint8_t(head[9]);

    std::string name, comment, author;
    Status status = Status::Ok;
    switch (kind) {
    case kRecordKindFull:
        status = ReadString(src, name);
        if (status == Status::Ok) status = ReadString(src, comment);
        if (status == Status::Ok) status = ReadString(src, author);
        if (status == Status::Ok) status = SkipTrailingData(src);
        break;
    case kRecordKindNamed:
        status = ReadString(src, name);
        if (status == Status::Ok) status = SkipTrailingData(src);
        break;
    case kRecordKindBare:
        name = "Rudururo (" + std::to_string(unsigned(width)) + "x" +
               std::to_string(unsigned(height)) + ")";
        break;
    default: return LoadNotValid;
    }
    if (status != Status::Ok) return LoadNotValid;

    // At most 255 by 255 bytes: the sizes are single bytes.
    std::vector<char> squares(std::size_t(width) * height);
    if (!src.Read(squares.data(), squares.size())) return LoadNotValid;
    read.SetSize(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            read.SetSquare(std::uint8_t(x), std::uint8_t(y),
                           SquareFromByte(std::uint8_t(squares[std::size_t(y) * width + x])));
    // Outside the board GetSquare is None, so a mover position off the board places none.
    const Square under = read.GetSquare(moverX, moverY);
    if (under == Ground) read.SetSquare(moverX, moverY, Mover);
    else if (under == Store) read.SetSquare(moverX, moverY, MoverStore);

    read.SetName(std::move(name));
    read.SetComment(std::move(comment));
    read.SetAuthor(std::move(author));
    if (version != kRecordVersion) {
        level = read;
        return LoadTooNew;
    }
    read.MarkOutside();
    level = read;
    return LoadOk;
}

void PutU8(std::string& out, std::uint8_t v) { out += char(v); }

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

std::string_view Capped(std::string_view s) { return s.substr(0, LevelPackMaxString); }

void PutString(std::string& out, std::string_view s) {
    s = Capped(s);
    PutU32(out, std::uint32_t(s.size()));
    out += s;
}

// The pack's strings are counted, so any byte goes through but NUL, at which its reader
// ends a string.
std::string WithoutNul(std::string_view text) {
    std::string kept(text);
    std::replace(kept.begin(), kept.end(), '\0', ' ');
    return kept;
}

void AppendRecord(std::string& out, const Level& level) {
    const std::uint8_t width = level.GetWidth();
    const std::uint8_t height = level.GetHeight();
    std::uint8_t moverX = kNoMover, moverY = kNoMover;
    if (!level.FindMover(moverX, moverY)) moverX = moverY = kNoMover;

    out += kRecordMagic;
    PutU8(out, kRecordVersion);
    PutU8(out, kRecordKindFull);
    PutU32(out, std::uint32_t(width) * height + kRecordFixedSize);
    PutU8(out, width);
    PutU8(out, height);
    PutU8(out, moverX);
    PutU8(out, moverY);
    PutString(out, WithoutNul(level.GetName()));
    PutString(out, WithoutNul(level.GetComment()));
    PutString(out, WithoutNul(level.GetAuthor()));
    PutU32(out, 0);  // no trailing data
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            PutU8(out, ByteFromSquare(level.GetSquare(std::uint8_t(x), std::uint8_t(y))));
}

unsigned RecordsIn(std::string_view bytes) {
    unsigned count = 0;
    for (std::size_t at = bytes.find(kRecordMagic); at != std::string_view::npos;
         at = bytes.find(kRecordMagic, at + kRecordMagic.size()))
        ++count;
    return count;
}

// The levels the writer takes, in order of number.
std::vector<const StoredLevel*> LevelsInOrder(const LevelSet& set) {
    std::vector<const StoredLevel*> levels;
    for (unsigned n = 0; n < set.GetCount(); ++n)
        if (const StoredLevel* level = set.GetLevel(std::uint16_t(n))) levels.push_back(level);
    return levels;
}

// Everything after the pack magic; the set is replaced only on 0.
template <class Source>
LoadResult ParsePackAfterMagic(LevelSet& set, Source& src, const std::string& fileName,
                               LevelPackReadReport& report) {
    // A read that fails because the file cannot be read is no verdict on the pack.
    const auto refused = [&src] { return src.IoFailed() ? LoadIOError : LoadNotValid; };
    std::uint8_t kind;
    std::uint32_t count, stringsFlag, headerSize, reserved;
    if (!ReadU8(src, kind) || !ReadU32(src, count) || !ReadU32(src, stringsFlag) ||
        !ReadU32(src, headerSize))
        return refused();
    if (kind == kPackKindWithReserved && !ReadU32(src, reserved)) return refused();

    LevelSet fresh;
    if (stringsFlag != 0) {
        std::uint32_t authorLength, descriptionLength, copyrightLength, noteLength;
        if (!ReadU32(src, authorLength) || !ReadU32(src, descriptionLength) ||
            !ReadU32(src, copyrightLength) || !ReadU32(src, noteLength))
            return refused();
        std::string author, description, copyright;
        if (ReadChars(src, authorLength, author) != Status::Ok ||
            ReadChars(src, descriptionLength, description) != Status::Ok ||
            ReadChars(src, copyrightLength, copyright) != Status::Ok)
            return refused();
        // The note is only skipped, so it needs no room in the buffer; it must be there.
        if (!src.Skip(noteLength)) return refused();
        fresh.SetAuthor(std::move(author));
        fresh.SetDescription(std::move(description));
        fresh.SetCopyright(std::move(copyright));
    } else {
        fresh.SetAuthor("Unknown");
        fresh.SetCopyright("Unknown");
    }

    // Every record takes at least its 16 magic bytes, so the loop is bounded by the file
    // as well as by the count. A full set ends it at the next level, which marks the cut;
    // records after the full set are only looked at for that, so they cannot fail the pack.
    unsigned unread = 0;
    bool stoppedFull = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto level = std::make_unique<StoredLevel>();
        level->SetNumber(fresh.GetCount());
        const bool isRecord = src.StartsWithRecord();
        const LoadResult result = ReadRecord(*level, src);
        if (fresh.IsFull()) {
            stoppedFull = true;
            if (result == LoadOk) fresh.SetTruncated(true);
            if (result != LoadTooNew) break;
            continue;
        }
        if (result == LoadNotValid) return refused();
        if (result == LoadTooNew || !isRecord) ++unread;
        if (result == LoadOk) fresh.AddLevel(std::move(level));
    }
    // What follows a full set is the cut, which the set tells of itself.
    if (!stoppedFull) unread = std::max(unread, src.RecordsToEnd());
    if (src.IoFailed()) return LoadIOError;

    fresh.SetTitle(FileBaseName(fileName));
    set = std::move(fresh);
    report.unreadRecords = unread;
    return LoadOk;
}

}  // namespace

LoadResult ReadLevelFileRecord(StoredLevel& level, std::istream& in) {
    StreamSource src(in);
    return ReadRecord(level, src);
}

LoadResult ParseLevelFileRecord(StoredLevel& level, std::string_view bytes, std::size_t& pos) {
    MemorySource src(bytes, pos);
    const LoadResult result = ReadRecord(level, src);
    if (result != LoadNotValid) pos = src.Position();
    return result;
}

void WriteLevelFileRecord(const Level& level, std::ostream& out) {
    const std::string bytes = LevelFileRecordBytes(level);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string LevelFileRecordBytes(const Level& level) {
    std::string out;
    AppendRecord(out, level);
    return out;
}

LoadResult ParseLevelPack(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    LevelPackReadReport report;
    return ParseLevelPack(set, bytes, fileName, report);
}

LoadResult ParseLevelPack(LevelSet& set, std::string_view bytes, const std::string& fileName,
                          LevelPackReadReport& report) {
    report = LevelPackReadReport{};
    if (bytes.substr(0, kPackMagic.size()) != kPackMagic) return LoadNotValid;
    MemorySource src(bytes, kPackMagic.size());
    return ParsePackAfterMagic(set, src, fileName, report);
}

LoadResult LoadLevelPack(LevelSet& set, const std::string& fileName) {
    LevelPackReadReport report;
    return LoadLevelPack(set, fileName, report);
}

LoadResult LoadLevelPack(LevelSet& set, const std::string& fileName, LevelPackReadReport& report) {
    report = LevelPackReadReport{};
    // The detection chain offers us any file first: the magic decides before anything else
    // is read.
    std::FILE* f = OpenRegularFile(fileName);
    if (f == nullptr) return LoadIOError;
    struct stat info {};
    if (fstat(fileno(f), &info) != 0) {
        std::fclose(f);
        return LoadIOError;
    }
    std::array<char, kPackMagic.size()> magic;
    const std::size_t got = std::fread(magic.data(), 1, magic.size(), f);
    LoadResult result = LoadNotValid;
    if (std::ferror(f) != 0) {
        result = LoadIOError;
    } else if (std::string_view(magic.data(), got) == kPackMagic) {
        FileSource src(f, std::uint64_t(info.st_size));
        result = ParsePackAfterMagic(set, src, fileName, report);
    }
    std::fclose(f);
    return result;
}

unsigned UnreadLevelPackRecords(const std::string& fileName) {
    LevelSet set;
    LevelPackReadReport report;
    return LoadLevelPack(set, fileName, report) == LoadOk ? report.unreadRecords : 0;
}

std::string LevelPackBytes(const LevelSet& set) {
    const std::vector<const StoredLevel*> levels = LevelsInOrder(set);

    const std::string authorText = WithoutNul(set.GetAuthor());
    const std::string descriptionText = WithoutNul(set.GetDescription());
    const std::string copyrightText = WithoutNul(set.GetCopyright());
    const std::string_view author = Capped(authorText);
    const std::string_view description = Capped(descriptionText);
    const std::string_view copyright = Capped(copyrightText);
    std::string out;
    out += kPackMagic;
    PutU8(out, kPackKindWithReserved);
    PutU32(out, std::uint32_t(levels.size()));
    PutU32(out, kStringsFlagWritten);
    PutU32(out, kPackHeaderFixedSize + std::uint32_t(author.size() + description.size() +
                                                     copyright.size() + kPackNote.size()));
    PutU32(out, 0);
    PutU32(out, std::uint32_t(author.size()));
    PutU32(out, std::uint32_t(description.size()));
    PutU32(out, std::uint32_t(copyright.size()));
    PutU32(out, std::uint32_t(kPackNote.size()));
    out += author;
    out += description;
    out += copyright;
    out += kPackNote;
    for (const StoredLevel* level : levels) AppendRecord(out, *level);
    return out;
}

bool SaveLevelPack(const LevelSet& set, const std::string& fileName) {
    return WriteFileBytes(fileName, LevelPackBytes(set));
}

unsigned LevelPackCutStrings(const LevelSet& set) {
    const auto cut = [](const std::string& s) { return s.size() > LevelPackMaxString ? 1u : 0u; };
    unsigned count = cut(set.GetAuthor()) + cut(set.GetDescription()) + cut(set.GetCopyright());
    for (const StoredLevel* level : LevelsInOrder(set))
        count += cut(level->GetName()) + cut(level->GetComment()) + cut(level->GetAuthor());
    return count;
}

}  // namespace bw
