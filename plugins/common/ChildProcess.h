#pragma once
// What the plug-ins that run another program share: an owned file descriptor, a look at
// whether the child has ended, its reaping, and the fresh signals it starts with.

#include <spawn.h>
#include <sys/types.h>

namespace bw {

// Closes the descriptor it owns when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    void Close();
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Whether the child has ended, without reaping it: until it is reaped its pid stays ours.
// With wait, blocks until it has. A pid that is not our child any more counts as ended.
bool ChildHasEnded(pid_t pid, bool wait = false);

// Waits for the child to end and reaps it.
void ReapChild(pid_t pid);

// The child gets the signals as a fresh program has them: the helper that hosts the
// plug-in ignores or blocks some of them for itself. flags are further POSIX_SPAWN_ flags.
void StartWithFreshSignals(posix_spawnattr_t& attr, short flags = 0);

}  // namespace bw
