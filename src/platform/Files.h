// Whole-file reads and writes.
#pragma once

#include <sys/stat.h>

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

// Whether the path names a regular file (after following links). Devices, pipes, sockets
// and folders are not: reading them could block, never end, or fail only late.
bool IsRegularFile(const std::string& path);
// Opens a regular file for binary reading; null for anything else or on failure. The
// open never blocks (a pipe is refused, not waited on). The caller closes it.
std::FILE* OpenRegularFile(const std::string& path);
// Reads the whole file; false when it cannot be opened or read, or is not a regular file.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Creates or truncates the file and writes the bytes; false on any failure.
[[nodiscard]] bool WriteFileBytes(const std::string& path, std::string_view bytes);
// "\n" becomes "\r\n", as a text-mode write on the other platform does.
std::string ToCrLf(std::string_view text);

}  // namespace bw
