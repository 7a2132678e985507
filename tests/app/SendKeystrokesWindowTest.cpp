// Two games on a private X server: the first sends a saved solution to the window of the
// second through its open-position dialog, and the second ends with the level solved.
//
// The games are the built program, each started from a program folder of its own (its
// config.ini and position files apart from the other's). The sender is worked with real
// key presses (xdotool); what reaches the receiver is only what the command sends. The
// receiver has AutoLevelAdvance on and no solution prompt, so solving level 0 moves it
// to level 1, which it writes to its config.ini: that is the signal read here.
#include "config/Config.h"
#include "config/Translation.h"
#include "engine/PlayingLevel.h"
#include "level/LevelSet.h"
#include "level/TextLevelSet.h"
#include "platform/Files.h"
#include "platform/X11Keys.h"
#include "positions/PositionData.h"
#include "positions/PositionStore.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Generous for a loaded two-core machine; every wait ends as soon as its condition holds.
constexpr auto StartTimeout = std::chrono::seconds(30);
constexpr auto StepTimeout = std::chrono::seconds(20);

// Both levels in both sets, so the receiver has a level to advance to. The first is
// solved by the saved line, which uses every direction and steps as well as pushes.
const std::string Levels =
    "One\n"
    "######\n"
    "#    #\n"
    "# $  #\n"
    "#@ . #\n"
    "######\n"
    "\n"
    "Two\n"
    "#####\n"
    "#@$.#\n"
    "#####\n";
const std::string Solution = "uurDldR";

std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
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

bool WaitUntil(const std::function<bool()>& condition, Clock::duration timeout) {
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

    // Output goes to logPath; extraFd (when not -1) becomes the child's descriptor 3.
    bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& logPath, int extraFd = -1) {
        std::vector<char*> argv, envp;
        std::vector<std::string> a = args, e = env;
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
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) pid_ = -1;
        return pid_ > 0;
    }

    // Whether it still runs (reaps it when it has ended).
    bool Running() {
        if (pid_ <= 0) return false;
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }

    // Waits for the end; false when it took longer than the timeout.
    bool Wait(Clock::duration timeout, int& exitStatus) {
        if (!WaitUntil([this] { return !Running(); }, timeout)) return false;
        exitStatus = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
        return true;
    }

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

class SendKeystrokesToWindow : public test::ScratchFolder {
protected:
    SendKeystrokesToWindow() : ScratchFolder("bw-keys-") {}

    void SetUp() override {
        ScratchFolder::SetUp();
        xvfb_ = FindProgram("Xvfb");
        xdotool_ = FindProgram("xdotool");
        if (!xvfb_) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        if (!xdotool_) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
        // Qt wants a folder of the user's own here.
        runtime_ = PathOf("runtime");
        fs::create_directories(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all);
    }

    void TearDown() override {
        // Whatever happened, the games and the server go; on a failure their output helps.
        if (HasFailure()) {
            for (const char* log : {"xvfb.log", "sender.log", "receiver.log", "xdotool.log"}) {
                std::string text;
                ReadFileBytes(PathOf(log), text);
                std::cerr << "---- " << log << " ----\n" << text << "\n";
            }
        }
        sender_.Stop();
        receiver_.Stop();
        server_.Stop();
    }

    // A private server on a display number it picks itself among the free ones.
    bool StartServer() {
        int ends[2];
        if (::pipe(ends) != 0) return false;
        const bool started = server_.Start(
            {*xvfb_, "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
            BaseEnvironment(), PathOf("xvfb.log"), ends[1]);
        ::close(ends[1]);
        std::string number;
        const Clock::time_point end = Clock::now() + StartTimeout;
        while (started && number.find('\n') == std::string::npos && Clock::now() < end) {
            pollfd p{ends[0], POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char buffer[32];
            const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
            if (n <= 0) break;  // the server ended before it told its number
            number.append(buffer, std::size_t(n));
        }
        ::close(ends[0]);
        if (number.find('\n') == std::string::npos) return false;
        display_ = ":" + number.substr(0, number.find('\n'));
        return true;
    }

    // The environment without anything that points at another display or session.
    std::vector<std::string> BaseEnvironment() const {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name == "DISPLAY" || name == "XAUTHORITY" || name == "WAYLAND_DISPLAY" ||
                name == "QT_QPA_PLATFORM" || name == "HOME" || name.starts_with("XDG_") ||
                name == "SESSION_MANAGER" || name == "DBUS_SESSION_BUS_ADDRESS")
                continue;
            env.push_back(entry);
        }
        env.push_back("HOME=" + PathOf("home"));
        env.push_back("XDG_CONFIG_HOME=" + PathOf("home/.config"));
        env.push_back("XDG_DATA_HOME=" + PathOf("home/.local/share"));
        env.push_back("XDG_RUNTIME_DIR=" + runtime_);
        return env;
    }

    std::vector<std::string> GameEnvironment() const {
        std::vector<std::string> env = BaseEnvironment();
        env.push_back("DISPLAY=" + display_);
        env.push_back("QT_QPA_PLATFORM=xcb");
        return env;
    }

    // A program folder of its own: the game (hard-linked, else copied, so that it finds
    // this folder as its own), the bundled data it reads, the set, and config.ini.
    std::string MakeProgramFolder(const std::string& name, const std::string& setTitle) {
        const fs::path game = BW_GAME_PATH;
        const fs::path folder = fs::path(Path()) / name;
        fs::create_directories(folder / "users");
        std::error_code error;
        fs::create_hard_link(game, folder / "boxwright", error);
        if (error) fs::copy_file(game, folder / "boxwright");
        for (const char* data : {"skins", "languages", "doc"})
            if (fs::exists(game.parent_path() / data))
                fs::create_directory_symlink(game.parent_path() / data, folder / data);
        const std::string setPath = (folder / "set.txt").string();
        EXPECT_TRUE(WriteFileBytes(setPath, "Title: " + setTitle + "\n\n" + Levels));

        UseFolder(folder.string());
        EXPECT_TRUE(WriteFirstRunDefaults());
        SetAskForPlayerAtStartup(false);
        SetLastUserName("alice");
        SetActiveLevelSet(setPath);
        SetActiveLevel(0);
        SetAutoLevelAdvance(true);
        SetWhenSaveSolution(0);
        SetSound(false);
        SetSaveWindowPosition(false);
        return folder.string() + "/";
    }

    // The configuration store looks at that program folder (and reads its file afresh).
    void UseFolder(const std::string& folder) {
        SystemValues system;
        system.programFolder = folder;
        system.documentsFolder = PathOf("home/Documents");
        system.loginName = "alice";
        InitConfig(system);
    }

    // The first level of the set as the game reads it, played with the solution.
    PositionData SolutionRecord(const std::string& setPath) {
        LevelSet set;
        EXPECT_EQ(LoadTextLevelSet(set, setPath), LoadResult(0));
        const StoredLevel* level = set.GetLevel(0);
        if (level == nullptr) return {};
        PlayingLevel playing(*level);
        EXPECT_TRUE(playing.PlayMoveString(Solution) & MoveSolved);
        return MakePositionData(playing, "to send");
    }

    std::vector<unsigned long> WindowsTitled(const std::string& title) {
        const std::unique_ptr<X11Display> display = X11Display::Open();
        return display ? display->FindWindows(title) : std::vector<unsigned long>{};
    }

    // Waits for exactly one window with the title; 0 when none came.
    unsigned long WaitForWindow(const std::string& title, Clock::duration timeout) {
        unsigned long window = 0;
        WaitUntil([&] {
            const std::vector<unsigned long> found = WindowsTitled(title);
            if (found.size() == 1) window = found.front();
            return window != 0;
        }, timeout);
        return window;
    }

    // One xdotool command, waited for.
    bool Xdotool(const std::vector<std::string>& args) {
        std::vector<std::string> all{*xdotool_};
        all.insert(all.end(), args.begin(), args.end());
        Child tool;
        int status = -1;
        return tool.Start(all, GameEnvironment(), PathOf("xdotool.log")) &&
               tool.Wait(StepTimeout, status) && status == 0;
    }

    int ActiveLevelOf(const std::string& folder) {
        UseFolder(folder);
        return GetActiveLevel();
    }

    std::optional<std::string> xvfb_;
    std::optional<std::string> xdotool_;
    std::string display_;
    std::string runtime_;
    Child server_;
    Child sender_;
    Child receiver_;
};

TEST_F(SendKeystrokesToWindow, TheSolutionSentFromOneGameSolvesTheLevelInTheOther) {
    ASSERT_TRUE(StartServer()) << "Xvfb did not start";
    const test::ScopedEnv display("DISPLAY", display_);

    const std::string senderFolder = MakeProgramFolder("sender", "Sender set");
    const PositionData record = SolutionRecord(senderFolder + "set.txt");
    ASSERT_TRUE(record.solved);
    UseFolder(senderFolder);
    ASSERT_EQ(AppendPosition(GetPersonalPositionFilePath("alice"), record, true),
              StoreResult::Done);
    const std::string receiverFolder = MakeProgramFolder("receiver", "Receiver set");
    // The texts the dialogs show, from the language file the games read.
    UseFolder(senderFolder);
    const std::string openCaption = Translate("English", "frmOpenPosition_Caption", true);
    const std::string askCaption = Translate("English", "frmSendKeystrokeToWindow_Caption", true);
    ASSERT_FALSE(openCaption.empty());
    ASSERT_FALSE(askCaption.empty());

    ASSERT_TRUE(receiver_.Start({receiverFolder + "boxwright"}, GameEnvironment(),
                                PathOf("receiver.log")));
    ASSERT_TRUE(sender_.Start({senderFolder + "boxwright"}, GameEnvironment(),
                              PathOf("sender.log")));
    const std::string receiverTitle = "Boxwright - Receiver set";
    ASSERT_NE(WaitForWindow(receiverTitle, StartTimeout), 0u);
    const unsigned long senderWindow = WaitForWindow("Boxwright - Sender set", StartTimeout);
    ASSERT_NE(senderWindow, 0u);

    // The sender's open-position dialog (F5), its one record (the first node below the
    // personal root), the record's popup, and the item "Send keystrokes to &window...".
    ASSERT_TRUE(Xdotool({"windowfocus", "--sync", std::to_string(senderWindow)}));
    ASSERT_TRUE(Xdotool({"key", "F5"}));
    ASSERT_NE(WaitForWindow(openCaption, StepTimeout), 0u) << "no open-position dialog";
    ASSERT_TRUE(Xdotool({"key", "Home", "Down", "Menu"}));
    // The popup takes the accelerator once it is up; until then the key would go to the
    // tree, so it is pressed again until the question comes.
    unsigned long ask = 0;
    WaitUntil([&] {
        if (!Xdotool({"key", "w"})) return false;
        ask = WaitForWindow(askCaption, std::chrono::seconds(2));
        return ask != 0;
    }, StepTimeout);
    ASSERT_NE(ask, 0u) << "no window-title question";
    // A second "w" may have reached the edit already.
    ASSERT_TRUE(Xdotool({"key", "ctrl+a"}));
    ASSERT_TRUE(Xdotool({"type", "--delay", "20", receiverTitle}));
    ASSERT_TRUE(Xdotool({"key", "Return"}));

    EXPECT_TRUE(WaitUntil([&] { return ActiveLevelOf(receiverFolder) == 1; }, StepTimeout))
        << "the receiving game did not solve its level";
    // The keys went to the receiver only: the sender still stands at its first level.
    EXPECT_EQ(ActiveLevelOf(senderFolder), 0);
    EXPECT_TRUE(sender_.Running());
    EXPECT_TRUE(receiver_.Running());
}

}  // namespace
}  // namespace bw
