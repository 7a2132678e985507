// Runs a piece of a test in a forked child, for what must not touch the test program
// itself: a file-size limit, another user id, a mount namespace, a signal disposition.
// The child hands back text; assertions belong in the parent, which sees how it ended.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bw::test {

struct ChildOutcome {
    bool exited = false;  // ended by _exit, not by a signal
    int exitCode = -1;
    int signal = 0;       // the signal that ended it, when not exited
    std::string output;   // what the body returned
};

// The body runs in the child; its result travels back through a pipe. A child still
// running after the time is ended by SIGALRM, so a fault that hangs fails the test.
inline ChildOutcome RunInChild(const std::function<std::string()>& body, unsigned seconds = 60) {
    ChildOutcome outcome;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return outcome;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return outcome;
    }
    if (pid == 0) {
        ::close(pipeEnds[0]);
        ::alarm(seconds);
        const std::string result = body();
        for (std::size_t done = 0; done < result.size();) {
            const ssize_t n = ::write(pipeEnds[1], result.data() + done, result.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(2);
            done += std::size_t(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        outcome.output.append(buffer, std::size_t(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.exited = WIFEXITED(status);
    if (outcome.exited) outcome.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    return outcome;
}

// Several byte strings as one, and back: each is its length in 8 hex digits, then itself.
inline std::string PackFields(const std::vector<std::string>& fields) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    for (const std::string& field : fields) {
        for (int shift = 28; shift >= 0; shift -= 4) out += Hex[(field.size() >> shift) & 0xF];
        out += field;
    }
    return out;
}

// Nothing when the text is not made of whole fields.
inline std::vector<std::string> UnpackFields(std::string_view packed) {
    std::vector<std::string> fields;
    while (!packed.empty()) {
        if (packed.size() < 8) return {};
        std::uint32_t size = 0;
        for (int i = 0; i < 8; ++i) {
            const char c = packed[std::size_t(i)];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return {};
            size = (size << 4) | std::uint32_t(digit);
        }
        packed.remove_prefix(8);
        if (size > packed.size()) return {};
        fields.emplace_back(packed.substr(0, size));
        packed.remove_prefix(size);
    }
    return fields;
}

// Takes the child (run as root) to an unprivileged user and group of that number for
// good, so rights bite as they do for a player; an empty text when that worked, else why
// not.
inline std::string BecomeUser(uid_t user) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid_t(user)) != 0 || ::setuid(user) != 0)
        return "cannot change to another user: " + std::string(std::strerror(errno));
    return {};
}

// The unprivileged "nobody".
inline std::string BecomeNobody() { return BecomeUser(65534); }

}  // namespace bw::test
