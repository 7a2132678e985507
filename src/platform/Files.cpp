#include "platform/Files.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bw {

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

WriteFunction writeFunction = nullptr;

ssize_t WriteSome(int fd, const void* data, std::size_t size) {
    return writeFunction ? writeFunction(fd, data, size) : ::write(fd, data, size);
}

// The folder part of a path, "." for a bare name.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A temporary name beside the file that others cannot guess ahead, so a name planted in
// a shared folder can at worst cost an attempt.
std::string TemporaryNameFor(const std::string& path) {
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char Hex[] = "0123456789abcdef";
    std::string name = path + ".tmp" + std::to_string(::getpid()) + "-";
    std::uint64_t bits = random();
    for (int i = 0; i < 12; ++i, bits >>= 4) name += Hex[bits & 0xF];
    return name;
}
}  // namespace

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::FILE* OpenRegularFile(const std::string& path, Links links) {
    // Without O_NONBLOCK a pipe with no writer would hold the open forever; for a regular
    // file the flag changes nothing.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    int fd;
    while ((fd = ::open(path.c_str(), flags)) < 0 && errno == EINTR) {
    }
    if (fd < 0) return nullptr;
    // Asked of the opened file itself, so a swap of the name after a check cannot matter.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) ::close(fd);
    return f;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, Links links) {
    bytes.clear();
    FilePtr f(OpenRegularFile(path, links));
    if (!f) return false;
    char buffer[65536];
    for (;;) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        bytes.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    return !std::ferror(f.get());
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::FILE* raw = std::fopen(path.c_str(), "wb");
    if (!raw) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size();
    ok = (std::fflush(raw) == 0) && ok;
    ok = (std::fclose(raw) == 0) && ok;
    return ok;
}

std::string ToCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool WriteAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = WriteSome(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

bool ReplaceFileBytes(const std::string& path, std::string_view bytes, mode_t mode) {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryNameFor(path);
        // Only we can open it until it holds the whole content.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST && errno != EINTR) return false;
    }
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes);
    if (ok) ok = ::fchmod(fd, mode & 07777) == 0;
    // The data must be on disk before the name points to it, or a crash could leave an
    // empty file under the old name.
    if (ok) ok = ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // rename() puts the new file in the link's place; it never writes through one.
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        ::unlink(temp.c_str());
        errno = error;
        return false;
    }
    // The rename is durable once the folder is.
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void IgnoreFileSizeSignal() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

WriteFunction SetWriteFunction(WriteFunction write) {
    const WriteFunction before = writeFunction;
    writeFunction = write;
    return before;
}

}  // namespace bw
