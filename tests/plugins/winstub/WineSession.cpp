#include "plugins/winstub/WineSession.h"

#include "support/PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace bw::test {
namespace {

std::string OnPath(const std::string& name) { return FindProgram(name).value_or(std::string()); }

pid_t Spawn(const std::vector<std::string>& argv, int outputFd, int keepFd) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, keepFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
}

}  // namespace

std::string WindowsPathOf(const std::string& path) {
    std::string windows = "Z:" + path;
    for (char& c : windows)
        if (c == '/') c = '\\';
    return windows;
}

WineSession& WineSession::Get() {
    static WineSession session;
    return session;
}

int WineSession::Run(const std::vector<std::string>& argv, int timeoutSeconds) {
    const pid_t pid = Spawn(argv, -1, -1);
    if (pid <= 0) return -1;
    int status = 0;
    for (int waited = 0; waited < timeoutSeconds * 100; ++waited) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

bool WineSession::Ready() {
    if (tried_) return ready_;
    tried_ = true;
    wine_ = OnPath("wine");
    wineboot_ = OnPath("wineboot");
    wineserver_ = OnPath("wineserver");
    const std::string xvfb = OnPath("Xvfb");
    if (wine_.empty() || wineboot_.empty() || wineserver_.empty()) {
        reason_ = "Wine is not installed (scripts/setup installs it)";
        return false;
    }
    if (xvfb.empty()) {
        reason_ = "Xvfb is not installed (scripts/setup installs it)";
        return false;
    }
    if (std::string(BW_KESMARU_BRIDGE_PATH).empty() || std::string(BW_STANDIN_PATH).empty()) {
        reason_ = "no mingw-w64 cross compiler: the bridge and the stand-in were not built";
        return false;
    }

    // Xvfb picks a free display itself and tells its number.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        reason_ = "no pipe for Xvfb";
        return false;
    }
    display_ = Spawn({xvfb, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24"}, ends[1], 3);
    ::close(ends[1]);
    std::string number;
    pollfd look {ends[0], POLLIN, 0};
    while (display_ > 0 && ::poll(&look, 1, 15000) > 0) {
        char c = 0;
        if (::read(ends[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    ::close(ends[0]);
    if (number.empty()) {
        reason_ = "Xvfb did not start";
        End();
        return false;
    }

    char pattern[] = "/tmp/bw-winstub-prefix-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        reason_ = "no scratch folder for the Wine prefix";
        End();
        return false;
    }
    folder_ = pattern;
    const std::string prefix = folder_ + "/prefix";
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    ::setenv("WINEDEBUG", "-all", 1);
    // No downloads of the .NET and HTML engines: their question would wait for a person.
    ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
    ::setenv("DISPLAY", (":" + number).c_str(), 1);

    const auto started = std::chrono::steady_clock::now();
    const int booted = Run({wineboot_, "-i"}, 240);
    // Without a window manager on the display, Wine waits for every window it hides to be
    // withdrawn; windows it does not hand to a manager need no such wait.
    const int registry = Run({wine_, "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N",
                              "/f"},
                             120);
    // The server stays for the whole run, so no solve pays for its start.
    Run({wineserver_, "-p"}, 30);
    prefixSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (booted != 0 || registry != 0) {
        reason_ = "Wine could not make its prefix";
        End();
        return false;
    }
    std::fprintf(stderr, "[ wine     ] prefix made in %.1f s on display :%s\n", prefixSeconds_, number.c_str());
    ready_ = true;
    return true;
}

void WineSession::End() {
    if (!folder_.empty()) {
        // Ends every Windows program of this prefix and its server, nothing else.
        Run({wineserver_, "-k"}, 30);
        Run({wineserver_, "-w"}, 30);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
    if (display_ > 0) {
        ::kill(display_, SIGTERM);
        int status = 0;
        ::waitpid(display_, &status, 0);
        display_ = 0;
    }
    ready_ = false;
}

}  // namespace bw::test
