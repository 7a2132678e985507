#include "Kesmaru70Stub/WindowSolve.h"

#include "common/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace bw::kesmaru {
namespace {

constexpr int LookIntervalMs = 50;
// The bridge prints at most 9999 letters on a line; anything far beyond is not ours.
constexpr std::size_t LongestLine = 1 << 20;
// After its last line the bridge ends by itself; this is only a guard.
constexpr int EndGraceMs = 5000;

// Waits a while for the bridge to end by itself, then ends it.
void EndBridge(pid_t pid) {
    for (int waited = 0; waited < EndGraceMs && !ChildHasEnded(pid); waited += 10) ::usleep(10000);
    if (!ChildHasEnded(pid)) ::kill(pid, SIGKILL);
    ReapChild(pid);
}

// Writes everything without letting a bridge that is already gone raise SIGPIPE: the
// signal is blocked on this thread and a pending one taken away again.
bool WriteAllQuietly(int fd, const std::string& bytes) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!ok) {
        const timespec none {0, 0};
        while (::sigtimedwait(&pipeSignal, nullptr, &none) == SIGPIPE) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

// Wine under the bridge gets the signals as a fresh program has them: the helper that
// hosts the plug-in ignores or blocks some of them for itself. Its error output (Wine's
// notes) goes nowhere. It gets a process group of its own: a host that gives up on the
// solve ends the helper's whole group, and the solver program the bridge started must
// outlive that; the bridge itself ends when its input does.
bool SpawnBridge(const std::string& wine, const std::string& bridge, int inputFd, int outputFd,
                 pid_t& pid) {
    std::string program = wine, script = bridge;
    char* argv[] = {program.data(), script.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Nothing else of the host's: the solver program inherits what the bridge has and may
    // outlive the solve, and must not hold the helper's channel open.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_setpgroup(&attr, 0);
    StartWithFreshSignals(attr, POSIX_SPAWN_SETPGROUP);
    const int error = ::posix_spawn(&pid, argv[0], &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0;
}

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool StartsWith(const std::string& line, std::string_view word) {
    return line.compare(0, word.size(), word) == 0;
}

}  // namespace

SolveSettings ReadSolveSettings(const PluginSettings& settings) {
    SolveSettings s;
    s.path = settings.ReadString(KeyPath, "");
    s.closeSolver = settings.ReadInt(KeyCloseSolver, CloseSolverDefault) != 0;
    return s;
}

bool ExceedsLimits(int width, int height, char* const* rows) {
    if (width > MaxWidth || height > MaxHeight) return true;
    int objects = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '$' || rows[y][x] == '*') ++objects;
    return objects > MaxObjects;
}

std::string FindOnPath(std::string_view name, std::string_view pathList) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(pathList.find(':', start), pathList.size());
        const std::string folder(pathList.substr(start, end - start));
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + std::string(name);
            if (IsExecutableFile(candidate)) return candidate;
        }
        if (end >= pathList.size()) return {};
        start = end + 1;
    }
}

std::string BridgeRequest(const SolveSettings& settings, int width, int height, char* const* rows) {
    std::string request = "run " + settings.path + "\nclose " + (settings.closeSolver ? "1" : "0") +
                          "\nboard " + std::to_string(width) + " " + std::to_string(height) + "\n";
    for (int y = 0; y < height; ++y) {
        request.append(rows[y], static_cast<std::size_t>(width));
        request += '\n';
    }
    request += "go\n";
    return request;
}

int ResultOfReport(const std::vector<std::string>& lines, std::string& solution) {
    bool started = false;
    for (const std::string& line : lines) {
        if (line == "started") started = true;
        else if (line == "notice unsolved") return 4;
        else if (line == "no-control" || line == "no-sec") return 7;
        else if (StartsWith(line, "solution ")) {
            solution = line.substr(9);
            return 0;
        }
    }
    // Ended before the solver ran (cannot-start, or Wine could not run the bridge), or
    // while it ran.
    return started ? 7 : 6;
}

int RunSolve(const SolveSettings& settings, const std::string& bridgePath, int width, int height,
             char* const* rows, char* solution, int solutionSize) {
    if (width <= 0 || height <= 0 || rows == nullptr) return 7;
    if (ExceedsLimits(width, height, rows)) return 1;
    if (settings.path.empty()) return 6;
    // A line break would end the request's line early.
    if (settings.path.find_first_of("\r\n") != std::string::npos) return 6;
    for (int y = 0; y < height; ++y)
        if (std::memchr(rows[y], '\n', static_cast<std::size_t>(width)) != nullptr) return 7;
    const char* pathList = std::getenv("PATH");
    const std::string wine = FindOnPath("wine", pathList != nullptr ? pathList : "");
    if (wine.empty() || ::access(bridgePath.c_str(), R_OK) != 0) return 6;

    int toBridge[2], fromBridge[2];
    if (::pipe2(toBridge, O_CLOEXEC) != 0) return 7;
    Descriptor requestRead(toBridge[0]), requestWrite(toBridge[1]);
    if (::pipe2(fromBridge, O_CLOEXEC) != 0) return 7;
    Descriptor reportRead(fromBridge[0]), reportWrite(fromBridge[1]);

    pid_t pid = 0;
    if (!SpawnBridge(wine, bridgePath, requestRead.Get(), reportWrite.Get(), pid)) return 6;
    requestRead.Close();
    reportWrite.Close();
    // The request stays open: its end tells the bridge that the solve was given up.
    if (!WriteAllQuietly(requestWrite.Get(), BridgeRequest(settings, width, height, rows))) {
        requestWrite.Close();
        EndBridge(pid);
        return 6;
    }

    // The solver program may hold the report's write end for as long as it runs, so the
    // end is the bridge's last line or the bridge's own end, not the end of the pipe.
    std::vector<std::string> lines;
    std::string pending;
    bool finished = false, readable = true;
    char chunk[4096];
    while (!finished) {
        if (readable) {
            pollfd look {reportRead.Get(), POLLIN, 0};
            const int ready = ::poll(&look, 1, LookIntervalMs);
            if (ready < 0 && errno != EINTR) break;
            if (ready > 0) {
                const ssize_t got = ::read(reportRead.Get(), chunk, sizeof chunk);
                if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                if (got <= 0) {
                    readable = false;
                    continue;
                }
                pending.append(chunk, static_cast<std::size_t>(got));
                std::size_t lineEnd;
                while ((lineEnd = pending.find('\n')) != std::string::npos) {
                    lines.push_back(pending.substr(0, lineEnd));
                    pending.erase(0, lineEnd + 1);
                    if (lines.back() == "end" || StartsWith(lines.back(), "cannot-start")) finished = true;
                }
                if (pending.size() > LongestLine) break;
                continue;
            }
        } else {
            ::usleep(LookIntervalMs * 1000);
        }
        if (ChildHasEnded(pid)) {
            // Lines that arrived just before its end are still read.
            pollfd last {reportRead.Get(), POLLIN, 0};
            if (readable && ::poll(&last, 1, 0) > 0) continue;
            break;
        }
    }
    requestWrite.Close();
    EndBridge(pid);

    std::string letters;
    const int code = ResultOfReport(lines, letters);
    if (code == 0 && solution != nullptr && letters.size() < static_cast<std::size_t>(solutionSize)) {
        std::memcpy(solution, letters.data(), letters.size());
        solution[letters.size()] = '\0';
    }
    return code;
}

}  // namespace bw::kesmaru
