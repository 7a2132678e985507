#include "positions/PositionStore.h"

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Lines.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace bw {

namespace {

constexpr std::size_t HexWidth = 8;
constexpr std::size_t NameOffset = 17;   // crc, solved flag, name length
constexpr std::size_t FixedWidth = 33;   // everything but the name and the moves
constexpr char LowerHex[] = "0123456789abcdef";

void AppendHex8(std::string& out, std::uint32_t value) {
    for (int shift = 28; shift >= 0; shift -= 4) out += LowerHex[(value >> shift) & 0xF];
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Eight hex digits at pos; the caller has checked that they lie inside the line.
bool ParseHex8(std::string_view line, std::size_t pos, std::uint32_t& value) {
    value = 0;
    for (std::size_t i = pos; i < pos + HexWidth; ++i) {
        const int digit = HexDigit(line[i]);
        if (digit < 0) return false;
        value = (value << 4) | std::uint32_t(digit);
    }
    return true;
}

// ---- Files shared with other writers ----

std::atomic<int> lockWait{5000};  // milliseconds

// Any player can open the shared general file and hold its lock for as long as they like,
// so a save waits for it a few seconds and then fails instead of hanging the program.
bool LockWithin(int fd, const std::atomic<int>& waitMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs.load());
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        // Where the system has no locks (some network folders) we go on without.
        if (errno != EWOULDBLOCK) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A position file opened for reading and writing and locked against other writers of
// this program. A rename over the file (a delete elsewhere) makes the lock worthless, so
// the open is repeated until the locked file is the one the path names.
//
// The general file lies in a folder every player writes to, so a link is never followed
// (one planted in place of the file would have us append to its target) and the file
// must be the one the name holds itself.
class LockedFile {
public:
    LockedFile() = default;
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    ~LockedFile() {
        if (fd_ >= 0) ::close(fd_);  // also drops the lock
    }

    // False when the file cannot be opened or stays locked; Missing() tells whether it
    // does not exist.
    bool Open(const std::string& path, bool create) {
        constexpr int Flags = O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
        // Each new attempt means another writer made or replaced the file meanwhile; the
        // bound is only against a file system whose file numbers do not stay the same.
        for (int attempt = 0; attempt < 10000; ++attempt) {
            fd_ = ::open(path.c_str(), Flags);
            if (fd_ < 0 && errno == ENOENT && create) {
                // Made apart from the open above: in a sticky shared folder the system may
                // refuse O_CREAT on an existing file of another player (protected_regular).
                fd_ = ::open(path.c_str(), Flags | O_CREAT | O_EXCL, 0666);
                if (fd_ < 0 && errno == EEXIST) continue;
                if (fd_ >= 0) OpenToOthersInSharedFolder(path);
            }
            if (fd_ < 0) {
                missing_ = errno == ENOENT;
                return false;
            }
            if (!LockWithin(fd_, lockWait)) {
                Close();
                return false;
            }
            struct stat held {}, named {};
            if (::fstat(fd_, &held) != 0 || !S_ISREG(held.st_mode)) {
                Close();
                return false;
            }
            // A second name of the file in a shared folder may be anyone's file that its
            // maker could link to; a record has no business there.
            if (held.st_nlink > 1 && IsSharedFolder(FolderOf(path))) {
                Close();
                return false;
            }
            mode_ = held.st_mode & 07777;
            // lstat: a link put in the file's place since the open is not the file.
            if (::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
                held.st_ino == named.st_ino)
                return true;
            Close();
        }
        return false;
    }

    bool Missing() const { return missing_; }
    // The permission bits of the open file.
    mode_t Mode() const { return mode_; }

    bool ReadAll(std::string& bytes) const {
        bytes.clear();
        char buffer[65536];
        for (off_t offset = 0;;) {
            const ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) return true;
            bytes.append(buffer, std::size_t(n));
            offset += n;
        }
    }

    // Appends whole lines. A write cut short is taken back, so the file never ends in
    // part of a line we wrote.
    bool Append(std::string_view lines) {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return false;
        const off_t size = st.st_size;
        std::string data;
        if (size > 0) {
            char last = 0;
            ssize_t n;
            while ((n = ::pread(fd_, &last, 1, size - 1)) < 0 && errno == EINTR) {
            }
            if (n != 1) return false;
            // A line left unfinished by a crash must not swallow our first record.
            if (last != '\n') data = "\r\n";
        }
        data.append(lines);
        // Whatever stops the write (a full disk, the file-size limit, a short write), the
        // part written is cut off again.
        bool ok = WriteAll(fd_, data);
        if (ok) ok = ::fsync(fd_) == 0;
        if (!ok) {
            while (::ftruncate(fd_, size) != 0 && errno == EINTR) {
            }
        }
        return ok;
    }

private:
    void Close() {
        ::close(fd_);
        fd_ = -1;
    }

    // A file made in a folder shared by every player (world-writable and sticky) must be
    // writable by all of them, or only the player who happened to make it could add to
    // the general list: the umask is overridden. The sticky bit still keeps the others
    // from removing or replacing it; what they can do is what the list is for, write to it.
    void OpenToOthersInSharedFolder(const std::string& path) const {
        if (IsSharedFolder(FolderOf(path))) ::fchmod(fd_, 0666);
    }

    static std::string FolderOf(const std::string& path) {
        const std::size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? "." : path.substr(0, slash + 1);
    }

    int fd_ = -1;
    bool missing_ = false;
    mode_t mode_ = 0;
};

}  // namespace

void SetPositionLockWait(int milliseconds) { lockWait = milliseconds; }

// ---- Lines ----

std::optional<std::string> PositionLine(const PositionData& record) {
    auto breaks = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
    if (breaks(record.name) || breaks(record.moves)) return std::nullopt;
    if (record.name.size() > 0xFFFFFFFFu || record.moves.size() > 0xFFFFFFFFu)
        return std::nullopt;
    std::string line;
    line.reserve(FixedWidth + record.name.size() + record.moves.size() + 2);
    AppendHex8(line, record.levelCrc);
    line += record.solved ? '1' : '0';
    AppendHex8(line, std::uint32_t(record.name.size()));
    line += record.name;
    AppendHex8(line, std::uint32_t(record.moves.size()));
    AppendHex8(line, record.pushes);
    line += record.moves;
    line += "\r\n";
    return line;
}

bool ParsePositionLine(std::string_view line, PositionData& record) {
    if (line.size() < FixedWidth) return false;
    std::uint32_t crc = 0, nameLength = 0, movesLength = 0, pushes = 0;
    if (!ParseHex8(line, 0, crc)) return false;
    const char solved = line[HexWidth];
    if (solved != '0' && solved != '1') return false;
    if (!ParseHex8(line, HexWidth + 1, nameLength)) return false;
    // The sizes are compared by what is left, so no sum can overflow.
    if (nameLength > line.size() - FixedWidth) return false;
    const std::size_t movesLengthAt = NameOffset + nameLength;
    if (!ParseHex8(line, movesLengthAt, movesLength)) return false;
    if (!ParseHex8(line, movesLengthAt + HexWidth, pushes)) return false;
    if (movesLength > line.size() - FixedWidth - nameLength) return false;
    record.levelCrc = crc;
    record.solved = solved == '1';
    record.name.assign(line.substr(NameOffset, nameLength));
    record.moves.assign(line.substr(FixedWidth + nameLength, movesLength));
    record.pushes = pushes;
    return true;
}

std::vector<PositionData> ParsePositions(std::string_view bytes) {
    // No reserve by the count of lines: a file of empty lines would claim memory for
    // records it does not hold.
    std::vector<PositionData> records;
    PositionData record;
    ForEachLine(bytes, [&](const TextLine& line) {
        if (ParsePositionLine(line.text, record)) records.push_back(std::move(record));
    });
    return records;
}

std::vector<PositionData> ReadPositions(const std::string& path) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, Links::Refuse)) return {};
    return ParsePositions(bytes);
}

std::vector<PositionData> PositionsOfLevel(const std::vector<PositionData>& records,
                                           std::uint32_t levelCrc) {
    std::vector<PositionData> found;
    for (const PositionData& record : records)
        if (record.levelCrc == levelCrc) found.push_back(record);
    return found;
}

PositionIndex::PositionIndex(const std::vector<PositionData>& records) {
    byCrc_.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) byCrc_[records[i].levelCrc].push_back(i);
}

const std::vector<std::size_t>& PositionIndex::Of(std::uint32_t levelCrc) const {
    static const std::vector<std::size_t> none;
    const auto it = byCrc_.find(levelCrc);
    return it == byCrc_.end() ? none : it->second;
}

// ---- Changes ----

StoreResult AppendPositions(const std::string& path, std::span<const PositionData> records,
                            bool skipDuplicateTest, std::size_t* appended) {
    if (appended) *appended = 0;
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (const PositionData& record : records) {
        std::optional<std::string> line = PositionLine(record);
        if (!line) return StoreResult::Failed;
        lines.push_back(std::move(*line));
    }
    if (records.empty()) return StoreResult::Unchanged;

    LockedFile file;
    if (!file.Open(path, true)) return StoreResult::Failed;
    std::string out;
    std::size_t count = 0;
    if (skipDuplicateTest) {
        for (const std::string& line : lines) out += line;
        count = lines.size();
    } else {
        // Read under the lock, so a record another writer just added counts too.
        std::string bytes;
        if (!file.ReadAll(bytes)) return StoreResult::Failed;
        std::vector<PositionData> known = ParsePositions(bytes);
        std::unordered_map<std::uint32_t, std::vector<std::size_t>> byCrc;
        for (std::size_t i = 0; i < known.size(); ++i) byCrc[known[i].levelCrc].push_back(i);
        for (std::size_t r = 0; r < records.size(); ++r) {
            std::vector<std::size_t>& same = byCrc[records[r].levelCrc];
            const bool duplicate = std::any_of(same.begin(), same.end(), [&](std::size_t i) {
                return SamePosition(known[i], records[r]);
            });
            if (duplicate) continue;
            same.push_back(known.size());
            known.push_back(records[r]);
            out += lines[r];
            ++count;
        }
    }
    if (count == 0) return StoreResult::Unchanged;
    if (!file.Append(out)) return StoreResult::Failed;
    if (appended) *appended = count;
    return StoreResult::Done;
}

StoreResult AppendPosition(const std::string& path, const PositionData& record,
                           bool skipDuplicateTest) {
    return AppendPositions(path, std::span<const PositionData>(&record, 1), skipDuplicateTest);
}

StoreResult AppendPositionToFile(const std::string& path, const PositionData& record) {
    return AppendPosition(path, record, false);
}

StoreResult AppendPositionBytes(const std::string& path, std::string_view lines) {
    if (lines.empty()) return StoreResult::Unchanged;
    LockedFile file;
    if (!file.Open(path, true)) return StoreResult::Failed;
    return file.Append(lines) ? StoreResult::Done : StoreResult::Failed;
}

StoreResult DeletePosition(const std::string& path, const PositionData& record) {
    LockedFile file;
    if (!file.Open(path, false)) return file.Missing() ? StoreResult::Unchanged : StoreResult::Failed;
    std::string bytes;
    if (!file.ReadAll(bytes)) return StoreResult::Failed;
    std::size_t start = 0, next = 0;
    bool found = false;
    PositionData candidate;
    ForEachLine(bytes, [&](const TextLine& line) {
        if (ParsePositionLine(line.text, candidate) && SamePosition(candidate, record)) {
            start = line.begin;
            next = line.next;
            found = true;
            return false;
        }
        return true;
    });
    if (!found) return StoreResult::Unchanged;
    bytes.erase(start, next - start);
    // Written beside the file and renamed over it while we hold the lock of the old one;
    // writers waiting for that lock see the rename and open the new file. In a shared
    // folder only the player who made the file (or the folder's owner) may replace it.
    return ReplaceFileBytes(path, bytes, file.Mode()) ? StoreResult::Done : StoreResult::Failed;
}

StoreResult SavePosition(const PlayingLevel* level, const std::string& name,
                         const std::string& path) {
    if (!level) return StoreResult::Unchanged;
    return AppendPosition(path, MakePositionData(*level, name), false);
}

// ---- Quicksaves ----

int PositionManager::Add(const PlayingLevel& level) {
    entries_.push_back(level);
    return Count();
}

bool PositionManager::Delete(int index) {
    if (index < 0 || index >= Count()) return false;
    entries_.erase(entries_.begin() + index);
    return true;
}

const PlayingLevel* PositionManager::Item(int index) const {
    return (index >= 0 && index < Count()) ? &entries_[std::size_t(index)] : nullptr;
}

std::string QuicksaveCaption(const PlayingLevel& level) {
    return std::to_string(level.GetMoveCount()) + "/" + std::to_string(level.GetPushCount());
}

}  // namespace bw
