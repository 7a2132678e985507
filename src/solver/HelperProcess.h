// Starting and ending boxwright-solver-host: the part of the host that touches processes.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

namespace bw::helper {

// One helper process with the game's end of its channel.
//
// The helper leads a process group of its own, so that ending it also ends whatever a
// plug-in started (an external solver program) and the terminal's Ctrl+C reaches only
// the game, whose closing channel then ends the helper. Ending and reaping go through one
// lock, so a kill from another thread never hits a process id that was reaped and given
// to someone else.
class Process {
public:
    Process() = default;
    ~Process();  // kills and reaps when still running, closes the channel
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts program with the arguments (argv[1]...), its channel on descriptor 3 and
    // the acknowledgement channel on 4, standard input from /dev/null and standard output
    // to standard error. False with *error set when it cannot start.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               std::string* error);

    int Fd() const { return fd_; }
    int AckFd() const { return ackFd_; }
    pid_t Pid() const { return pid_; }

    // Sends SIGKILL to the group and the helper, unless it was reaped. Any thread.
    void KillGroup();
    // Whether the helper has ended, without reaping it: while it is not reaped its process
    // group cannot vanish, so KillAndReap still reaches what it left running.
    bool HasEnded();
    // Kills the group and waits for the helper to end; it returns at once after that.
    void KillAndReap();
    bool Reaped();
    // How the helper ended, for messages: "exit status 1", "signal 11"; empty before.
    std::string HowItEnded();

private:
    bool ReapLocked(bool wait);

    std::mutex mutex_;
    pid_t pid_ = -1;
    int fd_ = -1;
    int ackFd_ = -1;
    bool reaped_ = true;
    int waitStatus_ = 0;
    bool statusKnown_ = false;
};

}  // namespace bw::helper
