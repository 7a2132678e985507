#include "PipeSolverStub/PipeSolve.h"
#include "common/ChildProcess.h"

#include "platform/Files.h"
#include "platform/Folders.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

extern char** environ;

namespace bw::pipestub {
namespace {

constexpr std::string_view Marker = "Solution: ";
constexpr int LookIntervalMs = 75;

bool IsMoveLetter(char c) {
    switch (c) {
    case 'u': case 'd': case 'l': case 'r':
    case 'U': case 'D': case 'L': case 'R':
        return true;
    default:
        return false;
    }
}

// The running console solver, shared between the solve and Terminate. Terminate may come
// before the process has started or after it has ended; the lock makes sure a kill only
// ever reaches our own child, started and not yet reaped (a pid is not reused before).
std::mutex slotMutex;
pid_t runningPid = 0;
bool solving = false;
bool stopRequested = false;

class SolveScope {
public:
    SolveScope() {
        std::lock_guard<std::mutex> lock(slotMutex);
        solving = true;
    }
    ~SolveScope() {
        std::lock_guard<std::mutex> lock(slotMutex);
        runningPid = 0;
        solving = false;
        stopRequested = false;
    }
    SolveScope(const SolveScope&) = delete;
    SolveScope& operator=(const SolveScope&) = delete;
};

class BoardFile {
public:
    explicit BoardFile(std::string path) : path_(std::move(path)) {}
    ~BoardFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    BoardFile(const BoardFile&) = delete;
    BoardFile& operator=(const BoardFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Empties the slot, then reaps: a Terminate that took the pid before still hits the
// zombie, never a stranger.
void Reap(pid_t pid) {
    {
        std::lock_guard<std::mutex> lock(slotMutex);
        runningPid = 0;
    }
    ReapChild(pid);
}

void KillAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    Reap(pid);
}

int BytesWaiting(int fd) {
    int count = 0;
    if (::ioctl(fd, FIONREAD, &count) != 0) return -1;
    return count;
}

// The child starts with the signals as a fresh program has them.
bool SpawnChild(const std::vector<std::string>& arguments, int outputFd, pid_t& pid) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 2);
    StartWithFreshSignals(attr);

    const int error = ::posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0;
}

}  // namespace

SolveSettings ReadSolveSettings(const PluginSettings& settings) {
    SolveSettings s;
    s.rboxPath = settings.ReadString(KeyRboxPath, "");
    s.memory = settings.ReadInt(KeyMemory, SolveMemoryDefault);
    s.optimizeMethod = settings.ReadInt(KeyOptimizeMethod, OptimizeDefault);
    return s;
}

std::vector<std::string> CommandArguments(const SolveSettings& settings, const std::string& boardFile) {
    std::vector<std::string> args = {settings.rboxPath, "-x", std::to_string(settings.memory), "-q", "-t"};
    if (settings.optimizeMethod != 0) args.push_back("-m");
    args.push_back(boardFile);
    return args;
}

std::string CommandLineText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) {
        if (!text.empty()) text += ' ';
        text += a;
    }
    return text;
}

std::string BoardFileText(int width, int height, char* const* rows) {
    std::string text;
    if (width <= 0 || height <= 0 || rows == nullptr) return text;
    text.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) + 2));
    for (int y = 0; y < height; ++y) {
        text.append(rows[y], static_cast<std::size_t>(width));
        text += "\r\n";
    }
    return text;
}

void SolutionScanner::Feed(std::string_view piece) {
    for (char c : piece) {
        if (inLetters_) {
            if (IsMoveLetter(c)) {
                if (solution_.size() < limit_) solution_ += c;
                else overflowed_ = true;
                continue;
            }
            inLetters_ = false;
        }
        // The marker overlaps itself nowhere, so a mismatch starts over at this byte.
        if (c == Marker[matched_]) {
            if (++matched_ == Marker.size()) {
                matched_ = 0;
                inLetters_ = true;
                solution_.clear();
                overflowed_ = false;
            }
        } else {
            matched_ = c == Marker[0] ? 1 : 0;
        }
    }
}

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return AsFolder(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp");
}

int RunSolve(const SolveSettings& settings, int width, int height, char* const* rows,
             char* solution, int solutionSize) {
    if (solution != nullptr && solutionSize > 0) solution[0] = '\0';
    if (settings.rboxPath.empty()) return 6;
    if (solution == nullptr || solutionSize <= 0) return 7;
    SolveScope scope;

    // mkstemp makes the file for the owner alone (0600) under a name nobody could plant.
    std::string pattern = TemporaryFolder() + "rbxXXXXXX";
    Descriptor boardFd(::mkstemp(pattern.data()));
    if (boardFd.Get() < 0) return 7;
    const BoardFile board(pattern);
    if (!WriteAll(boardFd.Get(), BoardFileText(width, height, rows))) return 7;
    if (::close(boardFd.Release()) != 0) return 7;

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return 7;
    Descriptor readEnd(ends[0]), writeEnd(ends[1]);

    pid_t pid = 0;
    {
        // Started under the lock, so a Terminate finds either the stop flag unseen or the pid.
        std::lock_guard<std::mutex> lock(slotMutex);
        if (stopRequested) return 4;
        if (!SpawnChild(CommandArguments(settings, board.Path()), writeEnd.Get(), pid)) return 6;
        runningPid = pid;
    }
    writeEnd.Close();

    SolutionScanner scanner(static_cast<std::size_t>(solutionSize) - 1);
    bool pipeOpen = true;
    std::string chunk;
    for (;;) {
        if (!pipeOpen) {
            // The output has ended; the process may still run, until it ends or is ended.
            ChildHasEnded(pid, true);
            break;
        }
        pollfd look {readEnd.Get(), POLLIN, 0};
        const int ready = ::poll(&look, 1, LookIntervalMs);
        if (ready < 0 && errno != EINTR) {
            KillAndReap(pid);
            return 7;
        }
        if (ready > 0) {
            const int waiting = BytesWaiting(readEnd.Get());
            if (waiting < 0) {
                KillAndReap(pid);
                return 7;
            }
            chunk.resize(waiting > 0 ? static_cast<std::size_t>(waiting) : 4096);
            const ssize_t got = ::read(readEnd.Get(), chunk.data(), chunk.size());
            if (got == 0) {
                pipeOpen = false;
                continue;
            }
            if (got < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                KillAndReap(pid);
                return 7;
            }
            scanner.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
        }
        // Something the child started may keep the pipe open after the child has ended:
        // then the end of the child with nothing left to read is the end.
        if (ChildHasEnded(pid) && BytesWaiting(readEnd.Get()) == 0) break;
    }
    Reap(pid);

    if (scanner.Overflowed()) return 5;
    const std::string& letters = scanner.Solution();
    if (letters.empty()) return 4;
    std::memcpy(solution, letters.data(), letters.size());
    solution[letters.size()] = '\0';
    return 0;
}

void TerminateRunning() {
    std::lock_guard<std::mutex> lock(slotMutex);
    if (runningPid > 0) ::kill(runningPid, SIGKILL);
    else if (solving) stopRequested = true;
}

pid_t RunningProcess() {
    std::lock_guard<std::mutex> lock(slotMutex);
    return runningPid;
}

}  // namespace bw::pipestub
