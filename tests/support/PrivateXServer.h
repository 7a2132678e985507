// An X server of a test's own (Xvfb on a display number it picks among the free ones),
// and the child processes such tests start: programs found on PATH, waits on conditions
// instead of fixed sleeps.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bw::test {

using Clock = std::chrono::steady_clock;

// The executable of that name in a folder of PATH.
inline std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// Asks the condition every 50 ms until it holds (true) or the time is up (false).
inline bool WaitUntil(const std::function<bool()>& condition, Clock::duration timeout) {
    const Clock::time_point end = Clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// A child process, ended (and waited for) when the object goes.
class Child {
public:
    Child() = default;
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Output (standard output and error) is appended to logPath; extraFd, when not -1,
    // becomes the child's descriptor 3.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& logPath, int extraFd = -1) {
        std::vector<std::string> a = args, e = env;
        std::vector<char*> argv, envp;
        for (auto& s : a) argv.push_back(s.data());
        argv.push_back(nullptr);
        for (auto& s : e) envp.push_back(s.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (extraFd != -1) posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
        const int failed =
            posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) pid_ = -1;
        return pid_ > 0;
    }

    // Whether it still runs (and reaps it once it has ended).
    bool Running() {
        if (pid_ <= 0) return false;
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }

    // Waits for the end; false when that takes longer than the timeout. exitStatus is -1
    // when a signal ended it.
    bool Wait(Clock::duration timeout, int& exitStatus) {
        if (!WaitUntil([this] { return !Running(); }, timeout)) return false;
        exitStatus = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
        return true;
    }

    // SIGTERM, and SIGKILL when that is not enough within five seconds.
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        if (!WaitUntil([this] { return !Running(); }, std::chrono::seconds(5))) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
};

// The environment of this process without anything that points at another display or
// session, for the children of a test with a server of its own.
inline std::vector<std::string> EnvironmentWithoutDisplay() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "XAUTHORITY" || name == "WAYLAND_DISPLAY" ||
            name == "QT_QPA_PLATFORM" || name == "SESSION_MANAGER" ||
            name == "DBUS_SESSION_BUS_ADDRESS")
            continue;
        env.push_back(entry);
    }
    return env;
}

class PrivateXServer {
public:
    // Xvfb on PATH, or nothing (the test then skips).
    static std::optional<std::string> Program() { return FindProgram("Xvfb"); }

    // Starts it and waits until it is ready; false when no server came up in time.
    //
    // The display number is ours to choose: with -displayfd alone, servers started at the
    // same moment may settle on one number and take each other's socket. A number whose
    // lock file another server holds makes ours give up, and the next number is tried.
    bool Start(const std::string& program, const std::string& logPath,
               Clock::duration timeout = std::chrono::seconds(30)) {
        const Clock::time_point end = Clock::now() + timeout;
        std::random_device seed;
        std::mt19937 random(seed());
        std::uniform_int_distribution<int> numbers(100, 30000);
        for (int attempt = 0; attempt < 20 && Clock::now() < end; ++attempt) {
            const int number = numbers(random);
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            if (::access(lock.c_str(), F_OK) == 0) continue;
            if (TryStart(program, number, logPath, end)) {
                display_ = ":" + std::to_string(number);
                return true;
            }
        }
        return false;
    }

    void Stop() { server_.Stop(); }

    // ":N", for DISPLAY.
    const std::string& Display() const { return display_; }

private:
    // True once the server on that number says it is ready (it writes the number to
    // descriptor 3 then); false when it ended or kept silent until the end.
    bool TryStart(const std::string& program, int number, const std::string& logPath,
                  Clock::time_point end) {
        int ends[2];
        if (::pipe(ends) != 0) return false;
        const bool started =
            // -noreset: a server resets when its last client goes, and a client that
            // comes in that moment is turned away.
            server_.Start({program, ":" + std::to_string(number), "-displayfd", "3",
                           "-noreset", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
                          EnvironmentWithoutDisplay(), logPath, ends[1]);
        ::close(ends[1]);
        std::string told;
        while (started && told.find('\n') == std::string::npos && Clock::now() < end) {
            pollfd p{ends[0], POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char buffer[32];
            const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
            if (n <= 0) break;  // it ended before it was ready
            told.append(buffer, std::size_t(n));
        }
        ::close(ends[0]);
        if (told.find('\n') != std::string::npos && server_.Running()) return true;
        server_.Stop();
        return false;
    }

    Child server_;
    std::string display_;
};

}  // namespace bw::test
