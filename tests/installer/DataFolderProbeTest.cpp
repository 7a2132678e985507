// The Linux build of DataFolderProbe, loaded as the installer loads it: its answer in $0,
// the game's own rule behind it, and nothing else of the installer's touched.
#include "NsisPlugin.h"

#include "platform/Folders.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using ProbeFunction = void (*)(void*, int, char*, BwNsisStackEntry**, void*);

// What two calls in a row did.
struct ProbeCalls {
    std::string answer1;
    std::string answer2;
    bool othersKept = true;  // every byte but $0's answer, also past the 25 variables
    bool stackKept = true;   // the top pointer, the entry and its text
};

// A stack entry as the installer makes one: the link, then stringSize bytes of text.
struct StackEntryBuffer {
    explicit StackEntryBuffer(int stringSize) : bytes(sizeof(BwNsisStackEntry) + stringSize, 0) {
        static constexpr char sentinel[] = "sentinel";
        std::memcpy(bytes.data() + offsetof(BwNsisStackEntry, text), sentinel, sizeof sentinel);
    }
    BwNsisStackEntry* Entry() { return reinterpret_cast<BwNsisStackEntry*>(bytes.data()); }
    std::vector<char> bytes;
};

ProbeCalls CallTwice(ProbeFunction probe, int stringSize) {
    ProbeCalls calls;
    // The installer's declared variables follow the 25 numbered ones.
    std::vector<char> variables(static_cast<std::size_t>(stringSize) * (BwNsisVariableCount + 2));
    for (std::size_t i = 0; i < variables.size(); ++i) variables[i] = static_cast<char>('A' + i % 23);
    StackEntryBuffer below(stringSize);
    StackEntryBuffer top(stringSize);
    top.Entry()->next = below.Entry();
    BwNsisStackEntry* stackTop = top.Entry();
    const std::vector<char> topBefore = top.bytes;
    const std::vector<char> belowBefore = below.bytes;

    for (std::string* answer : {&calls.answer1, &calls.answer2}) {
        std::strcpy(variables.data(), "unset");
        const std::vector<char> before = variables;
        probe(nullptr, stringSize, variables.data(), &stackTop, nullptr);
        *answer = std::string(variables.data(), strnlen(variables.data(), stringSize));
        const std::size_t written = answer->size() + 1;
        if (!std::equal(variables.begin() + static_cast<long>(written), variables.end(),
                        before.begin() + static_cast<long>(written)))
            calls.othersKept = false;
    }
    calls.stackKept = stackTop == top.Entry() && top.bytes == topBefore && below.bytes == belowBefore;
    return calls;
}

// The game's rule: per-user mode needs both folders named.
std::string RuleAnswer() {
    const bw::SystemValues system = bw::QuerySystemValues();
    return system.userDataFolder && system.allUsersDataFolder ? "1" : "0";
}

// Only the 25 numbered variables are written, and only with a text.
TEST(NsisSetVariableTest, WritesOnlyANumberedVariableWithText) {
    struct Case {
        int index;
        const char* text;
        bool written;
    };
    const Case cases[] = {
        {0, "1", true}, {24, "0", true}, {7, "", true},
        {-1, "1", false}, {25, "1", false}, {26, "1", false}, {0, nullptr, false},
    };
    constexpr int stringSize = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << (c.text ? "" : ", no text"));
        // Room before and after the 25 variables, where a wrong index would land.
        std::vector<char> memory(static_cast<std::size_t>(stringSize) * (BwNsisVariableCount + 4), 'x');
        char* variables = memory.data() + 2 * stringSize;
        std::vector<char> expected = memory;
        if (c.written)
            std::memcpy(expected.data() + (2 + c.index) * stringSize, c.text, std::strlen(c.text) + 1);
        BwNsisSetVariable(variables, stringSize, c.index, c.text);
        EXPECT_EQ(memory, expected);
    }
}

class DataFolderProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = ::dlopen(BW_DATA_FOLDER_PROBE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << ::dlerror();
        probe_ = reinterpret_cast<ProbeFunction>(::dlsym(library_, "DataFolderProbe"));
        ASSERT_NE(probe_, nullptr) << "no export DataFolderProbe";
    }
    void TearDown() override {
        if (library_ != nullptr) ::dlclose(library_);
    }
    void* library_ = nullptr;
    ProbeFunction probe_ = nullptr;
};

TEST_F(DataFolderProbeTest, AnswersTheGameRuleTwiceAndTouchesNothingElse) {
    // 1024 is the installer's usual size; 2 is the least that holds an answer.
    for (int stringSize : {1024, 8192, 2}) {
        SCOPED_TRACE(stringSize);
        const ProbeCalls calls = CallTwice(probe_, stringSize);
        EXPECT_EQ(calls.answer1, RuleAnswer());
        EXPECT_EQ(calls.answer2, calls.answer1);
        EXPECT_TRUE(calls.othersKept);
        EXPECT_TRUE(calls.stackKept);
    }
}

// The all-users folder is a fixed path (/var/games), so each situation runs in a child
// with a private, empty /var; the user's folder comes from the environment.
struct FolderCase {
    const char* name;
    bool allUsersFolder;  // /var/games exists
    bool xdgDataHome;     // XDG_DATA_HOME names the user's folder, else HOME does
    bool userFolderMade;  // the user's folder exists on disk (the probe must not care)
};

constexpr FolderCase FolderCases[] = {
    {"both folders, user's from XDG_DATA_HOME", true, true, true},
    {"both folders, user's from HOME", true, false, true},
    {"both named, user's not on disk", true, true, false},
    {"no all-users folder", false, true, true},
    {"no all-users folder, user's from HOME", false, false, true},
};

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

// A mount namespace of its own, as root or through a user namespace.
bool PrivateMounts() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        WriteText("/proc/self/setgroups", "deny");
        if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("bw-var", "/var", "tmpfs", 0, "mode=0755") == 0;
}

constexpr int ChildSkipped = 77;

TEST_F(DataFolderProbeTest, AnswersOneOnlyWhenBothFoldersAreNamed) {
    const fs::path scratch = fs::temp_directory_path() /
                             ("bw-probe-" + std::to_string(::getpid()));
    for (const FolderCase& c : FolderCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch);
        fs::create_directories(scratch / "home");
        const std::string userFolder = (c.xdgDataHome ? scratch / "data" : scratch / "home/.local/share").string();
        if (c.userFolderMade) fs::create_directories(userFolder);

        std::array<int, 2> pipe {};
        ASSERT_EQ(::pipe(pipe.data()), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            if (!PrivateMounts()) ::_exit(ChildSkipped);
            if (c.allUsersFolder && ::mkdir("/var/games", 0755) != 0) ::_exit(2);
            ::setenv("HOME", (scratch / "home").c_str(), 1);
            if (c.xdgDataHome)
                ::setenv("XDG_DATA_HOME", userFolder.c_str(), 1);
            else
                ::unsetenv("XDG_DATA_HOME");
            const ProbeCalls calls = CallTwice(probe_, 1024);
            const std::string report = calls.answer1 + "|" + calls.answer2 + "|" +
                                       (calls.othersKept ? "kept" : "changed") + "|" +
                                       (calls.stackKept ? "kept" : "changed") + "|" + RuleAnswer();
            const bool sent = ::write(pipe[1], report.data(), report.size()) ==
                              static_cast<ssize_t>(report.size());
            ::_exit(sent ? 0 : 3);
        }
        ::close(pipe[1]);
        std::string report;
        std::array<char, 256> chunk {};
        ssize_t got = 0;
        while ((got = ::read(pipe[0], chunk.data(), chunk.size())) > 0) report.append(chunk.data(), got);
        ::close(pipe[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == ChildSkipped) {
            fs::remove_all(scratch);
            GTEST_SKIP() << "no private mount namespace here (unshare or a tmpfs mount refused), "
                            "so /var/games cannot be made or hidden";
        }
        ASSERT_EQ(WEXITSTATUS(status), 0);
        const std::string expected = c.allUsersFolder ? "1" : "0";
        EXPECT_EQ(report, expected + "|" + expected + "|kept|kept|" + expected);
        // The probe only asks; it makes no folder.
        EXPECT_EQ(fs::exists(userFolder), c.userFolderMade);
    }
    fs::remove_all(scratch);
}

}  // namespace
