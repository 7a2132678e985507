#include "solver/HelperProcess.h"

#include "solver/HelperProtocol.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace bw::helper {

namespace {

// A descriptor moved to 10 or above with close-on-exec, so that it cannot be one of the
// numbers 0..4 the helper's descriptors are laid out on.
int MoveHigh(int fd) {
    const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return high;
}

// A socket pair, both ends moved high: [0] the game's, [1] the helper's.
bool MakePair(int ends[2], std::string* error) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        if (error) *error = std::string("cannot make the helper's channel: ") + std::strerror(errno);
        return false;
    }
    ends[0] = MoveHigh(pair[0]);
    ends[1] = MoveHigh(pair[1]);
    if (ends[0] >= 0 && ends[1] >= 0) return true;
    if (error) *error = std::string("cannot make the helper's channel: ") + std::strerror(errno);
    if (ends[0] >= 0) ::close(ends[0]);
    if (ends[1] >= 0) ::close(ends[1]);
    return false;
}

}  // namespace

Process::~Process() {
    if (pid_ > 0) KillAndReap();
    if (fd_ >= 0) ::close(fd_);
    if (ackFd_ >= 0) ::close(ackFd_);
}

bool Process::Start(const std::string& program, const std::vector<std::string>& args,
                    std::string* error) {
    int channel[2], ack[2];
    if (!MakePair(channel, error)) return false;
    if (!MakePair(ack, error)) {
        ::close(channel[0]);
        ::close(channel[1]);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], ChannelFd);
    posix_spawn_file_actions_adddup2(&actions, ack[1], helper::AckFd);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // A plug-in that prints must not mix its text into what a caller of the game reads
    // from standard output (boxwright-cli prints JSON there).
    if (::fcntl(2, F_GETFD) >= 0) posix_spawn_file_actions_adddup2(&actions, 2, 1);
    else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                        POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> strings{program};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(channel[1]);
    ::close(ack[1]);
    if (spawned != 0) {
        ::close(channel[0]);
        ::close(ack[0]);
        if (error) *error = "cannot start " + program + ": " + std::strerror(spawned);
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    pid_ = pid;
    fd_ = channel[0];
    ackFd_ = ack[0];
    reaped_ = false;
    statusKnown_ = false;
    return true;
}

void Process::KillGroup() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (reaped_ || pid_ <= 0) return;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);  // in case it left its group
}

bool Process::ReapLocked(bool wait) {  // with the lock held
    if (reaped_) return true;
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
        if (r == pid_) {
            waitStatus_ = status;
            statusKnown_ = true;
            break;
        }
        if (r == 0) return false;
        if (r < 0 && errno == EINTR) continue;
        break;  // ECHILD: someone else reaped it (SIGCHLD ignored); it is gone either way
    }
    reaped_ = true;
    return true;
}

bool Process::HasEnded() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (reaped_ || pid_ <= 0) return true;
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    if (::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno != EINTR;
    return info.si_pid != 0;
}

void Process::KillAndReap() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (reaped_ || pid_ <= 0) return;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    ReapLocked(true);
}

bool Process::Reaped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reaped_;
}

std::string Process::HowItEnded() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!statusKnown_) return {};
    if (WIFEXITED(waitStatus_)) return "exit status " + std::to_string(WEXITSTATUS(waitStatus_));
    if (WIFSIGNALED(waitStatus_)) return "signal " + std::to_string(WTERMSIG(waitStatus_));
    return {};
}

}  // namespace bw::helper
