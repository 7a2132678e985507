// Whole-file reads and writes.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace bw {

// What tells one state of a file from another without reading it: the same device, inode,
// size and modification time (to the nanosecond) mean the same bytes, for the caches that
// keep a file in memory and read it again only when it changed.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};

    static FileStamp Of(const struct stat& st) {
        FileStamp stamp;
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.size = st.st_size;
        stamp.modified = st.st_mtim;
        return stamp;
    }

    bool operator==(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

// Whether a symbolic link as the last part of a path is followed. Files that live in a
// folder other users may write to refuse one: a link planted there in place of the file
// would have us read or write whatever it points to with our rights. Links in the folders
// above are followed either way.
enum class Links { Follow, Refuse };

// Whether the path names a regular file (after following links). Devices, pipes, sockets
// and folders are not: reading them could block, never end, or fail only late.
bool IsRegularFile(const std::string& path);
// Opens a regular file for binary reading; null for anything else or on failure. The
// open never blocks (a pipe is refused, not waited on). The caller closes it.
std::FILE* OpenRegularFile(const std::string& path, Links links = Links::Follow);
// Reads the whole file; false when it cannot be opened or read, or is not a regular file.
bool ReadFileBytes(const std::string& path, std::string& bytes, Links links = Links::Follow);
// Creates or truncates the file and writes the bytes; false on any failure.
[[nodiscard]] bool WriteFileBytes(const std::string& path, std::string_view bytes);
// "\n" becomes "\r\n", as a text-mode write on the other platform does.
std::string ToCrLf(std::string_view text);

// Writes every byte at the descriptor, again after an interruption. False when a write
// fails (errno tells why: ENOSPC, EFBIG past the file-size limit, EIO ...) or takes no
// byte at all (errno is then EIO); how much went out before is not said.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

// Replaces the file's content in one step: the bytes go to a new file beside it (made
// with O_EXCL and O_NOFOLLOW, so nothing planted under its name is written through),
// which is renamed over the path. A reader sees the old or the new content, never a part;
// a link at the path is itself replaced, its target left alone. The new file gets the
// mode as given, whatever the umask. False, and no file left behind, on any failure.
[[nodiscard]] bool ReplaceFileBytes(const std::string& path, std::string_view bytes, mode_t mode);

// A write past the file-size limit (RLIMIT_FSIZE) kills the process by default; ignored,
// the write fails with EFBIG and is handled like a full disk. Called once at start.
void IgnoreFileSizeSignal();

// The write that WriteAll uses; tests put a failing one in to see what a full disk or a
// short write does. nullptr restores the system's. Returns the one in use before.
using WriteFunction = ssize_t (*)(int fd, const void* data, std::size_t size);
WriteFunction SetWriteFunction(WriteFunction write);

}  // namespace bw
