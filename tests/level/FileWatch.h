// What the program did to one file, as the kernel saw it: how often it was opened and
// whether anything was read from it. The readers are not asked, so the count holds
// whatever route they take to the file.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace bw::test {

class FileWatch {
public:
    explicit FileWatch(const std::string& path) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // Closes are watched too: the kernel folds a repeated event into one while it is
        // unread, and a close between two opens keeps them apart.
        if (fd_ >= 0 &&
            inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS | IN_CLOSE) < 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~FileWatch() {
        if (fd_ >= 0) close(fd_);
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    bool Ok() const { return fd_ >= 0; }

    // Takes the events so far.
    void Collect() {
        alignas(inotify_event) char buffer[16 * 1024];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) return;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN) ++opens_;
                if (event->mask & IN_ACCESS) accessed_ = true;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    int Opens() {
        Collect();
        return opens_;
    }
    bool Accessed() {
        Collect();
        return accessed_;
    }

private:
    int fd_ = -1;
    int opens_ = 0;
    bool accessed_ = false;
};

}  // namespace bw::test
