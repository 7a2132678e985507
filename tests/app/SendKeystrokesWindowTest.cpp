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
#include "support/PrivateXServer.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;
using test::Child;
using test::Clock;
using test::WaitUntil;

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

class SendKeystrokesToWindow : public test::ScratchFolder {
protected:
    SendKeystrokesToWindow() : ScratchFolder("bw-keys-") {}

    void SetUp() override {
        ScratchFolder::SetUp();
        xvfb_ = test::PrivateXServer::Program();
        xdotool_ = test::FindProgram("xdotool");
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
            for (const char* log : {"xvfb.log", "sender.log", "receiver.log", "second.log", "xdotool.log"}) {
                std::string text;
                ReadFileBytes(PathOf(log), text);
                std::cerr << "---- " << log << " ----\n" << text << "\n";
            }
        }
        for (Child& game : games_) game.Stop();
        server_.Stop();
    }

    bool StartServer() {
        if (!server_.Start(*xvfb_, PathOf("xvfb.log"))) return false;
        display_ = server_.Display();
        return true;
    }

    // Everything of the games' own below the scratch folder.
    std::vector<std::string> BaseEnvironment() const {
        std::vector<std::string> env;
        for (const std::string& entry : test::EnvironmentWithoutDisplay())
            if (!entry.starts_with("HOME=") && !entry.starts_with("XDG_")) env.push_back(entry);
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

    // The sender's folder, with the solution of level 0 saved as alice's.
    std::string MakeSender() {
        const std::string folder = MakeProgramFolder("sender", "Sender set");
        const PositionData record = SolutionRecord(folder + "set.txt");
        EXPECT_TRUE(record.solved);
        UseFolder(folder);
        EXPECT_EQ(AppendPosition(GetPersonalPositionFilePath("alice"), record, true),
                  StoreResult::Done);
        return folder;
    }

    bool StartGame(Child& game, const std::string& folder, const std::string& log) {
        return game.Start({folder + "boxwright"}, GameEnvironment(), PathOf(log));
    }

    // In the sender: the open-position dialog (F5), its one record (the first node below
    // the personal root), the record's popup and its item "Send keystrokes to &window...",
    // up to the question for the window title.
    bool AskToSendFromSender() {
        // The texts the dialogs show, from the language file the games read.
        UseFolder(PathOf("sender/"));
        const std::string openCaption = Translate("English", "frmOpenPosition_Caption", true);
        const std::string askCaption =
            Translate("English", "frmSendKeystrokeToWindow_Caption", true);
        const unsigned long sender = WaitForWindow("Boxwright - Sender set", StartTimeout);
        if (sender == 0 || openCaption.empty() || askCaption.empty()) return false;
        if (!Xdotool({"windowfocus", "--sync", std::to_string(sender)}) ||
            !Xdotool({"key", "F5"}))
            return false;
        const unsigned long open = WaitForWindow(openCaption, StepTimeout);
        if (open == 0) {
            ADD_FAILURE() << "no open-position dialog";
            return false;
        }
        // Shown is not yet focused: the keys must not reach the main window.
        if (!Xdotool({"windowfocus", "--sync", std::to_string(open)}) ||
            !Xdotool({"key", "Home", "Down", "Menu"}))
            return false;
        // The popup takes the accelerator once it is up; until then the key would go to
        // the tree, so it is pressed again until the question comes.
        unsigned long ask = 0;
        WaitUntil([&] {
            if (Xdotool({"key", "w"})) ask = WaitForWindow(askCaption, std::chrono::seconds(2));
            return ask != 0;
        }, StepTimeout);
        if (ask == 0) {
            ADD_FAILURE() << "no window-title question";
            return false;
        }
        return Xdotool({"windowfocus", "--sync", std::to_string(ask)});
    }

    // Fills in the question (the delay too, when given); Return then sends.
    bool AnswerWindowTitle(const std::string& title, const std::string& delay = {}) {
        // A second "w" may have reached the edit already.
        if (!Xdotool({"key", "ctrl+a"}) || !Xdotool({"type", "--delay", "20", title}))
            return false;
        return delay.empty() || (Xdotool({"key", "Tab", "ctrl+a"}) &&
                                 Xdotool({"type", "--delay", "20", delay}));
    }

    int ActiveLevelOf(const std::string& folder) {
        UseFolder(folder);
        return GetActiveLevel();
    }

    std::optional<std::string> xvfb_;
    std::optional<std::string> xdotool_;
    std::string display_;
    std::string runtime_;
    test::PrivateXServer server_;
    Child games_[3];  // the sender first
};

TEST_F(SendKeystrokesToWindow, TheSolutionSentFromOneGameSolvesTheLevelInTheOther) {
    ASSERT_TRUE(StartServer()) << "Xvfb did not start";
    const test::ScopedEnv display("DISPLAY", display_);
    const std::string senderFolder = MakeSender();
    const std::string receiverFolder = MakeProgramFolder("receiver", "Receiver set");
    ASSERT_TRUE(StartGame(games_[0], senderFolder, "sender.log"));
    ASSERT_TRUE(StartGame(games_[1], receiverFolder, "receiver.log"));
    const std::string receiverTitle = "Boxwright - Receiver set";
    ASSERT_NE(WaitForWindow(receiverTitle, StartTimeout), 0u);

    ASSERT_TRUE(AskToSendFromSender());
    constexpr int DelayMs = 150;
    ASSERT_TRUE(AnswerWindowTitle(receiverTitle, std::to_string(DelayMs)));
    // Before the key: the sending cannot start sooner, however late the tool is seen to end.
    const Clock::time_point sent = Clock::now();
    ASSERT_TRUE(Xdotool({"key", "Return"}));

    EXPECT_TRUE(WaitUntil([&] { return ActiveLevelOf(receiverFolder) == 1; }, StepTimeout))
        << "the receiving game did not solve its level";
    // The last of the moves can come no sooner than one delay after each of the others.
    EXPECT_GE(Clock::now() - sent, std::chrono::milliseconds(DelayMs * (Solution.size() - 1)));
    // The keys went to the receiver only: the sender still stands at its first level.
    EXPECT_EQ(ActiveLevelOf(senderFolder), 0);
    EXPECT_TRUE(games_[0].Running());
    EXPECT_TRUE(games_[1].Running());
}

TEST_F(SendKeystrokesToWindow, TwoWindowsWithTheTitleGetNothingAndTheSenderSaysWhy) {
    ASSERT_TRUE(StartServer()) << "Xvfb did not start";
    const test::ScopedEnv display("DISPLAY", display_);
    const std::string senderFolder = MakeSender();
    const std::string firstFolder = MakeProgramFolder("first", "Twin set");
    const std::string secondFolder = MakeProgramFolder("second", "Twin set");
    ASSERT_TRUE(StartGame(games_[0], senderFolder, "sender.log"));
    ASSERT_TRUE(StartGame(games_[1], firstFolder, "receiver.log"));
    ASSERT_TRUE(StartGame(games_[2], secondFolder, "second.log"));
    const std::string twinTitle = "Boxwright - Twin set";
    ASSERT_TRUE(WaitUntil([&] { return WindowsTitled(twinTitle).size() == 2; }, StartTimeout));

    ASSERT_TRUE(AskToSendFromSender());
    ASSERT_TRUE(AnswerWindowTitle(twinTitle));
    ASSERT_TRUE(Xdotool({"key", "Return"}));

    // The sender's message box carries the application title alone.
    UseFolder(senderFolder);
    EXPECT_NE(WaitForWindow("Boxwright", StepTimeout), 0u) << "no message from the sender";
    // Had keys gone out, they would have gone before the message came; give the twins a
    // moment to take any that did.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ActiveLevelOf(firstFolder), 0);
    EXPECT_EQ(ActiveLevelOf(secondFolder), 0);
}

}  // namespace
}  // namespace bw
