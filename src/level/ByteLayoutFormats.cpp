#include "level/ByteLayoutFormats.h"

#include "level/ReadGuard.h"
#include "level/TextLevelSet.h"

#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace bw {

namespace {

constexpr std::uint32_t kIconMagic = 0x00010000;
constexpr std::size_t kIconPaletteBytes = 16 * 4;

unsigned Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

const unsigned char* At(std::string_view bytes, std::size_t at) {
    return reinterpret_cast<const unsigned char*>(bytes.data()) + at;
}

// A fixed-size text field ends at its first zero byte, or fills the field.
std::string ZeroEnded(std::string_view field) {
    return std::string(field.substr(0, field.find('\0')));
}

// Numbers the level behind those already in the set, names it and hands it over; false
// when the set is full (the level is dropped and the set marked as cut).
bool Append(LevelSet& set, std::unique_ptr<StoredLevel> level) {
    level->SetNumber(set.GetCount());
    level->SetDefaultName();
    if (set.AddLevel(std::move(level))) return true;
    set.SetTruncated(true);
    return false;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Reads at most limit bytes from the start of the file; false when it cannot be opened or
// read (a folder opens but does not read).
bool ReadFileStart(const std::string& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    FilePtr f(OpenRegularFile(path));
    if (!f) return false;
    char buffer[8192];
    while (bytes.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
        const std::size_t n = std::fread(buffer, 1, want, f.get());
        bytes.append(buffer, n);
        if (n < want) break;
    }
    return !std::ferror(f.get());
}

constexpr std::array<Square, 8> kSlsSquares = {Object, ObjectStore, Ground,     Store,
                                               Mover,  MoverStore,  Wall,       None};

Square DatSquare(unsigned code) {
    switch (code) {
    case 0: return Ground;
    case 1: return Wall;
    case 10: return Object;
    case 15: return Store;
    case 20: return ObjectStore;
    default: return None;
    }
}

constexpr std::array<Square, 8> kSxlSquares = {None,  Wall,  Ground,     Object,
                                               Store, Mover, MoverStore, ObjectStore};

Square IconSquare(std::uint32_t colour) {
    switch (colour) {
    case 0xC0C0C0: return Ground;
    case 0x808080: return Wall;
    case 0xFFFFFF: return Store;
    case 0x0000FF: return Object;
    case 0x000080: return ObjectStore;
    case 0xFFFF00: return Mover;
    case 0x808000: return MoverStore;
    default: return None;
    }
}

// Random access to the bytes of an icon file: its images lie at offsets anywhere in the
// file, which may be far larger than the images themselves.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // n bytes from offset, which the caller has checked against Size(); false on a read
    // error.
    virtual bool Read(std::uint64_t offset, std::size_t n, unsigned char* out) = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool Read(std::uint64_t offset, std::size_t n, unsigned char* out) override {
        if (offset > bytes_.size() || bytes_.size() - offset < n) return false;
        std::copy_n(At(bytes_, std::size_t(offset)), n, out);
        return true;
    }

private:
    std::string_view bytes_;
};

class FileSource final : public ByteSource {
public:
    FileSource(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    bool Read(std::uint64_t offset, std::size_t n, unsigned char* out) override {
        if (offset > std::uint64_t(LONG_MAX)) return false;
        if (std::fseek(file_, long(offset), SEEK_SET) != 0) return false;
        return std::fread(out, 1, n, file_) == n;
    }

private:
    std::FILE* file_;
    std::uint64_t size_;
};

LoadResult ReadIcon(LevelSet& set, ByteSource& source, const std::string& fileName) {
    const std::uint64_t size = source.Size();
    unsigned char header[IconHeaderSize];
    if (size < IconHeaderSize) return LoadNotValid;
    if (!source.Read(0, IconHeaderSize, header)) return LoadIOError;
    if (U32(header) != kIconMagic) return LoadNotValid;
    const unsigned count = U16(header + 4);
    const std::uint64_t directoryEnd = IconHeaderSize + std::uint64_t(count) * IconEntrySize;
    if (directoryEnd > size) return LoadNotValid;

    // The images of a real icon file share no bytes with each other or the directory, so
    // together they fit into what follows the directory. Entries that point at the same
    // bytes again and again would otherwise turn a small file into gigabytes of levels.
    std::uint64_t budget = size - directoryEnd;
    std::vector<unsigned char> pixels;
    bool any = false;
    for (unsigned i = 0; i < count; ++i) {
        unsigned char entry[IconEntrySize];
        if (!source.Read(IconHeaderSize + std::uint64_t(i) * IconEntrySize, IconEntrySize, entry))
            return LoadIOError;
        if (U16(entry + 2) != 16) continue;
        const unsigned width = entry[0];
        const unsigned height = entry[1];
        // A size byte of 0 stands for 256 in the icon layout: too big for a board.
        if (width == 0 || height == 0) continue;
        // Rows hold width / 2 bytes as laid out; an odd width leaves its last column None.
        const std::size_t rowBytes = width / 2;
        const std::uint64_t offset = U32(entry + 12);
        const std::uint64_t need = IconPaletteOffset + kIconPaletteBytes + rowBytes * height;
        if (offset > size || size - offset < need) return LoadNotValid;
        if (need > budget) return LoadNotValid;
        budget -= need;

        unsigned char palette[kIconPaletteBytes];
        if (!source.Read(offset + IconPaletteOffset, kIconPaletteBytes, palette))
            return LoadIOError;
        pixels.resize(rowBytes * height);
        if (!source.Read(offset + IconPaletteOffset + kIconPaletteBytes, pixels.size(),
                         pixels.data()))
            return LoadIOError;
        std::array<Square, 16> squares;
        for (std::size_t c = 0; c < squares.size(); ++c) {
            const unsigned char* p = palette + 4 * c;
            squares[c] = IconSquare((std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0]);
        }

        auto level = std::make_unique<StoredLevel>(std::uint8_t(width), std::uint8_t(height));
        for (unsigned row = 0; row < height; ++row) {
            const std::uint8_t y = std::uint8_t(height - 1 - row);  // bottom row first
            const unsigned char* line = pixels.data() + row * rowBytes;
            for (std::size_t j = 0; j < rowBytes; ++j) {
                level->SetSquare(std::uint8_t(2 * j), y, squares[line[j] >> 4]);
                level->SetSquare(std::uint8_t(2 * j + 1), y, squares[line[j] & 15]);
            }
        }
        level->MarkOutside();
        if (!Append(set, std::move(level))) break;
        any = true;
    }
    set.SetTitle(FileBaseName(fileName));
    set.SetAuthor("Unknown");
    set.SetCopyright("Unknown");
    return any ? LoadOk : LoadNotValid;
}

}  // namespace

static LoadResult ParseSlsFileUnguarded(LevelSet& set, std::string_view bytes) {
    if (bytes.size() < 3 || bytes.substr(0, 3) != "SLS") return LoadNotValid;
    if (bytes.size() < 4) return LoadNotValid;
    if (Byte(bytes, 3) != 1) return LoadTooNew;
    if (bytes.size() < SlsHeaderSize) return LoadNotValid;
    const unsigned count = Byte(bytes, 24);
    // A file that ends inside a level is damaged as a whole; nothing of it is kept.
    if (bytes.size() < SlsHeaderSize + count * SlsLevelSize) return LoadNotValid;

    set.SetTitle(ZeroEnded(bytes.substr(4, 20)));
    for (unsigned n = 0; n < count; ++n) {
        const unsigned char* packed = At(bytes, SlsHeaderSize + n * SlsLevelSize);
        auto level = std::make_unique<StoredLevel>(std::uint8_t(SlsBoardWidth),
                                                   std::uint8_t(SlsBoardHeight));
        for (unsigned k = 0; k < unsigned(SlsBoardWidth * SlsBoardHeight); ++k) {
            // Three bits at bit position 3k, counted from the top bit of the first byte.
            const unsigned bit = 3 * k;
            const unsigned at = bit / 8;
            const unsigned window = (unsigned(packed[at]) << 8) |
                                    (at + 1 < SlsLevelSize ? packed[at + 1] : 0u);
            const unsigned value = (window >> (13 - bit % 8)) & 7;
            level->SetSquare(std::uint8_t(k % SlsBoardWidth), std::uint8_t(k / SlsBoardWidth),
                             kSlsSquares[value]);
        }
        level->MarkOutside();
        if (!Append(set, std::move(level))) break;
    }
    return LoadOk;
}

static LoadResult ParseDatFileUnguarded(LevelSet& set, std::string_view bytes) {
    if (bytes.size() < 2) return LoadNotValid;
    const unsigned count = Byte(bytes, 1);
    if (bytes.size() != DatHeaderSize + count * DatLevelSize) return LoadNotValid;

    set.SetTitle(ZeroEnded(bytes.substr(2, 30)));
    set.SetAuthor("Unknown");
    set.SetCopyright("Unknown");
    for (unsigned n = 0; n < count; ++n) {
        const std::size_t base = DatHeaderSize + n * DatLevelSize;
        auto level = std::make_unique<StoredLevel>(std::uint8_t(DatBoardSize),
                                                   std::uint8_t(DatBoardSize));
        for (int y = 0; y < DatBoardSize; ++y)
            for (int x = 0; x < DatBoardSize; ++x)
                level->SetSquare(std::uint8_t(x), std::uint8_t(y),
                                 DatSquare(Byte(bytes, base + DatBoardOffset +
                                                           std::size_t(y * DatBoardSize + x))));
        // Counted from 1, so 0 and anything past the board place no mover.
        const unsigned column = U16(At(bytes, base));
        const unsigned row = U16(At(bytes, base + 2));
        if (column >= 1 && column <= unsigned(DatBoardSize) && row >= 1 &&
            row <= unsigned(DatBoardSize)) {
            const std::uint8_t x = std::uint8_t(column - 1);
            const std::uint8_t y = std::uint8_t(row - 1);
            const Square square = level->GetSquare(x, y);
            if (square == Ground) level->SetSquare(x, y, Mover);
            else if (square == Store) level->SetSquare(x, y, MoverStore);
        }
        level->MarkOutside();
        if (!Append(set, std::move(level))) break;
    }
    return LoadOk;
}

static LoadResult ParseSxlFileUnguarded(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    if (bytes.size() < 8 || bytes.substr(0, 8) != "DozuRavA") return LoadNotValid;
    if (bytes.size() < SxlUsefulBytes) return LoadNotValid;

    auto level = std::make_unique<StoredLevel>(std::uint8_t(SxlBoardWidth),
                                               std::uint8_t(SxlBoardHeight));
    for (int y = 0; y < SxlBoardHeight; ++y)
        for (int x = 0; x < SxlBoardWidth; ++x) {
            const unsigned code = Byte(bytes, SxlBoardOffset + std::size_t(y * SxlBoardWidth + x));
            level->SetSquare(std::uint8_t(x), std::uint8_t(y),
                             code < kSxlSquares.size() ? kSxlSquares[code] : None);
        }
    if (!Append(set, std::move(level))) return LoadNotValid;
    set.SetTitle(FileBaseName(fileName));
    return LoadOk;
}

static LoadResult ParseIconFileUnguarded(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    MemorySource source(bytes);
    return ReadIcon(set, source, fileName);
}

static LoadResult LoadSlsFileUnguarded(LevelSet& set, const std::string& fileName) {
    std::string bytes;
    if (!ReadFileStart(fileName, SlsUsefulBytes, bytes)) return LoadIOError;
    return ParseSlsFile(set, bytes);
}

static LoadResult LoadDatFileUnguarded(LevelSet& set, const std::string& fileName) {
    std::string bytes;
    if (!ReadFileStart(fileName, DatUsefulBytes, bytes)) return LoadIOError;
    return ParseDatFile(set, bytes);
}

static LoadResult LoadSxlFileUnguarded(LevelSet& set, const std::string& fileName) {
    std::string bytes;
    if (!ReadFileStart(fileName, SxlUsefulBytes, bytes)) return LoadIOError;
    return ParseSxlFile(set, bytes, fileName);
}

static LoadResult ReadIconFileUnguarded(LevelSet& set, std::FILE* f, const std::string& fileName) {
    // Most files the detection chain offers fail on the first bytes; look at them before
    // asking for the size.
    unsigned char header[IconHeaderSize];
    const std::size_t got = std::fread(header, 1, sizeof header, f);
    if (std::ferror(f)) return LoadIOError;
    if (got < sizeof header || U32(header) != kIconMagic) return LoadNotValid;
    if (std::fseek(f, 0, SEEK_END) != 0) return LoadIOError;
    const long size = std::ftell(f);
    if (size < 0) return LoadIOError;
    FileSource source(f, std::uint64_t(size));
    return ReadIcon(set, source, fileName);
}

static LoadResult LoadIconFileUnguarded(LevelSet& set, const std::string& fileName) {
    FilePtr f(OpenRegularFile(fileName));
    if (!f) return LoadIOError;
    return ReadIconFileUnguarded(set, f.get(), fileName);
}

LoadResult ParseSlsFile(LevelSet& set, std::string_view bytes) {
    return GuardRead(set, [&] { return ParseSlsFileUnguarded(set, bytes); });
}

LoadResult ParseDatFile(LevelSet& set, std::string_view bytes) {
    return GuardRead(set, [&] { return ParseDatFileUnguarded(set, bytes); });
}

LoadResult ParseSxlFile(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    return GuardRead(set, [&] { return ParseSxlFileUnguarded(set, bytes, fileName); });
}

LoadResult ParseIconFile(LevelSet& set, std::string_view bytes, const std::string& fileName) {
    return GuardRead(set, [&] { return ParseIconFileUnguarded(set, bytes, fileName); });
}

LoadResult LoadSlsFile(LevelSet& set, const std::string& fileName) {
    return GuardRead(set, [&] { return LoadSlsFileUnguarded(set, fileName); });
}

LoadResult LoadDatFile(LevelSet& set, const std::string& fileName) {
    return GuardRead(set, [&] { return LoadDatFileUnguarded(set, fileName); });
}

LoadResult LoadSxlFile(LevelSet& set, const std::string& fileName) {
    return GuardRead(set, [&] { return LoadSxlFileUnguarded(set, fileName); });
}

LoadResult ReadIconFile(LevelSet& set, std::FILE* file, const std::string& fileName) {
    return GuardRead(set, [&] { return ReadIconFileUnguarded(set, file, fileName); });
}

LoadResult LoadIconFile(LevelSet& set, const std::string& fileName) {
    return GuardRead(set, [&] { return LoadIconFileUnguarded(set, fileName); });
}

}  // namespace bw
