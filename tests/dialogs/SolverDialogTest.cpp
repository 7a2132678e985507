// The solver's progress dialog against the test plug-ins, each run in the real solver
// host: the messages of the result codes, a solution handed to the level and to the
// general list, the plug-in's limits, plug-ins that cannot run, status texts, the
// elapsed time, the clip, and cancelling without leaving a helper process behind.
#include "DialogTestSupport.h"
#include "config/Translation.h"
#include "dialogs/TfrmSolver.h"
#include "support/ShellTestSupport.h"
#include "view/QtText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;

std::string Plugin(const std::string& name) { return std::string(BW_TEST_PLUGIN_DIR) + "/" + name; }

QString Tr(const char* key) { return ToQString(TranslateMessage(key)); }

bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 8000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

bool ProcessIsGone(pid_t pid) { return pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH; }

// The plug-ins' answers come from the environment, which the helper inherits.
class PluginEnvironment {
public:
    ~PluginEnvironment() {
        for (const auto& [name, value] : set_) ::unsetenv(name.c_str());
    }
    void Set(const std::string& name, const std::string& value) {
        ::setenv(name.c_str(), value.c_str(), 1);
        set_[name] = value;
    }

private:
    std::map<std::string, std::string> set_;
};

// Mover, then an object two squares on and a store two further: "rRR" solves it.
const std::vector<std::string> Corridor = {"#######", "#@ $ .#", "#######"};

class SolverDialogTest : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        fs::create_directories(Prog() + "animations");
        fs::copy_file(std::string(BW_SOURCE_DIR) + "/data/animations/aviSolver.png",
                      Prog() + "animations/aviSolver.png");
        fs::create_directories(GetUsersFolder());
        OpenLevel(Corridor);
    }
    void TearDown() override {
        test::ExpectNoUnusedAnswers();
        ShellFixture::TearDown();
    }

    void OpenLevel(const std::vector<std::string>& rows) {
        OpenSet({{"Level", "", rows}});
        game_->OpenLevel(0);
    }
    PlayingLevel& Playing() { return *game_->GetPlayingLevel(); }

    // A dialog for the plug-in, prepared and shown as the command shows it (but without a
    // nested event loop, so the test goes on while it is open).
    std::unique_ptr<TfrmSolver> Open(const std::string& plugin) {
        auto dialog = std::make_unique<TfrmSolver>(plugin, *game_, nullptr, BW_SOLVER_HOST_PATH);
        dialog->Prepare();
        dialog->open();
        return dialog;
    }
    // Runs the dialog until the solve has finished.
    std::unique_ptr<TfrmSolver> Solve(const std::string& plugin) {
        auto dialog = Open(plugin);
        EXPECT_TRUE(WaitUntil([&] { return dialog->IsFinished(); })) << plugin;
        return dialog;
    }

    std::vector<PositionData> GeneralRecords() { return ReadPositions(GetGeneralPositionFilePath()); }

    PluginEnvironment env_;
};

TEST_F(SolverDialogTest, TextsComeFromTheLanguageAndHelpOpensTheDialogsPage) {
    for (const char* language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language);
        SetLanguageName(language);
        TfrmSolver dialog(Plugin("SolveEx.so"), *game_, nullptr, BW_SOLVER_HOST_PATH);
        auto* help = dialog.findChild<QPushButton*>("btnHelp");
        ASSERT_NE(help, nullptr);
        const std::pair<QString, const char*> texts[] = {
            {dialog.windowTitle(), "frmSolver_Caption"},
            {dialog.lblMsg->text(), "frmSolver_lblMsg_Caption"},
            {dialog.btnCancel->text(), "frmSolver_btnCancel_Caption"},
            {help->text(), "frmSolver_btnHelp_Caption"},
        };
        for (const auto& [shown, key] : texts) {
            EXPECT_FALSE(shown.isEmpty()) << key;
            EXPECT_EQ(shown, ToQString(Translate(language, key, false))) << key;
        }
        EXPECT_TRUE(fs::exists(std::string(BW_SOURCE_DIR) + "/data/doc/" +
                               Translate(language, "DocDir", true) + "/dialogsolver.html"));
    }
    SetLanguageName("English");
    EXPECT_EQ(Translate("English", "frmSolver_Caption", false), "Solver");
    EXPECT_EQ(Translate("English", "frmSolver_lblMsg_Caption", false), "Calculating...");

    test::PutFile(Prog() + "doc/English/dialogsolver.html", "<html></html>");
    std::vector<QUrl> opened;
    const UrlOpener previous = SetUrlOpener([&opened](const QUrl& url) { opened.push_back(url); });
    TfrmSolver dialog(Plugin("SolveEx.so"), *game_, nullptr, BW_SOLVER_HOST_PATH);
    dialog.findChild<QPushButton*>("btnHelp")->click();
    SetUrlOpener(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(ToQString(Prog() + "doc/English/dialogsolver.html")));
}

TEST_F(SolverDialogTest, ElapsedTimeReadsSecondsThenMinutesAndSeconds) {
    const std::pair<int, const char*> cases[] = {
        {0, "0 sec."},         {1, "1 sec."},          {59, "59 sec."},
        {60, "1 min. 0 sec."}, {75, "1 min. 15 sec."}, {3599, "59 min. 59 sec."},
        {3600, "60 min. 0 sec."},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TfrmSolver::ElapsedTimeText(seconds).toStdString(), text) << seconds;

    // The dialog's own timer: hidden until the first tick, then one second a tick.
    TfrmSolver dialog(Plugin("SolveEx.so"), *game_, nullptr, BW_SOLVER_HOST_PATH);
    EXPECT_TRUE(dialog.tmrDisplayTimeRunning->isActive());
    EXPECT_EQ(dialog.tmrDisplayTimeRunning->interval(), 1000);
    EXPECT_TRUE(dialog.lblTime->isHidden());
    for (int tick = 1; tick <= 59; ++tick) dialog.tmrDisplayTimeRunningTimer();
    EXPECT_FALSE(dialog.lblTime->isHidden());
    EXPECT_EQ(dialog.lblTime->text().toStdString(), "59 sec.");
    dialog.tmrDisplayTimeRunningTimer();
    EXPECT_EQ(dialog.lblTime->text().toStdString(), "1 min. 0 sec.");
    EXPECT_TRUE(dialog.lblTime->alignment() & Qt::AlignRight);
}

TEST_F(SolverDialogTest, EachResultCodeShowsItsMessageAndLeavesTheLevelAtItsStart) {
    const std::pair<int, const char*> cases[] = {
        {1, "frmSolver_sConstraintsNotMet"}, {2, "frmSolver_sInvalid"},
        {3, "frmSolver_sImpossible"},        {4, "frmSolver_sGiveUp"},
        {5, "frmSolver_sSolutionTooLong"},   {6, "frmSolver_sInvalidConfiguration"},
        {7, "frmSolver_sFailure"},           {8, "frmSolver_sGiveUp"},
        {9, "frmSolver_sGiveUp"},            {10, "frmSolver_sFailure"},
        {-3, "frmSolver_sFailure"},
    };
    env_.Set("BW_TEST_SOLVER_SOLUTION", "rRR");  // not taken: the code is not 0
    for (const auto& [code, key] : cases) {
        SCOPED_TRACE(code);
        env_.Set("BW_TEST_SOLVER_RESULT", std::to_string(code));
        // Steps made before and steps waiting for redo are gone once the solve starts.
        game_->Step(MoveRight);
        game_->Step(MoveRight);
        game_->UndoStep();
        ASSERT_EQ(Playing().GetMoveCount(), 1);
        ASSERT_TRUE(Playing().CanRedo());

        auto dialog = Solve(Plugin("SolveOnly.so"));
        EXPECT_EQ(dialog->ResultCode(), code);
        EXPECT_EQ(dialog->lblMsg->text(), Tr(key));
        EXPECT_FALSE(dialog->lblMsg->text().isEmpty());
        EXPECT_TRUE(dialog->isVisible());  // stays until the player closes it
        EXPECT_EQ(Playing().GetMoveCount(), 0);
        EXPECT_FALSE(Playing().CanRedo());
        dialog->btnCancel->click();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_TRUE(GeneralRecords().empty());
}

TEST_F(SolverDialogTest, ASolutionWaitsAsRedoStepsFromTheStartAndIsSavedOnce) {
    env_.Set("BW_TEST_SOLVER_NAME", "Corridor solver");
    env_.Set("BW_TEST_SOLVER_SOLUTION", "rRR");
    game_->Step(MoveRight);

    auto dialog = Solve(Plugin("SolveEx.so"));
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Solver (Corridor solver)");
    EXPECT_EQ(dialog->ResultCode(), 0);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Playing().GetMoveCount(), 0);
    EXPECT_EQ(Playing().GetRedoCount(), 3);
    EXPECT_EQ(Playing().GetMoveString(), "*rRR");
    EXPECT_FALSE(Playing().IsSolved());

    std::vector<PositionData> records = GeneralRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "Corridor solver");
    EXPECT_EQ(records[0].moves, "rRR");
    EXPECT_TRUE(records[0].solved);
    EXPECT_EQ(records[0].levelCrc, game_->GetLevelSet()->GetLevel(0)->BoardChecksum());

    // The same line written with blanks, a line break and a repeat count: loaded as
    // before, and the duplicate test keeps the list as it is.
    env_.Set("BW_TEST_SOLVER_SOLUTION", "r\r\n 2R");
    dialog = Solve(Plugin("SolveEx.so"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Playing().GetMoveString(), "*rRR");
    EXPECT_EQ(GeneralRecords().size(), 1u);
}

TEST_F(SolverDialogTest, OnlyASolutionThatSolvesIsSavedAndOnlyWhenAutoSaveIsOn) {
    struct Case {
        const char* what;
        bool autoSave;
        const char* solution;
        int redo;
        bool saved;
    };
    const Case cases[] = {
        {"a line that does not solve", true, "rR", 2, false},
        {"auto save off", false, "rRR", 3, false},
        {"an empty solution", true, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetAutoSaveComputerSolution(c.autoSave);
        env_.Set("BW_TEST_SOLVER_SOLUTION", c.solution);
        auto dialog = Solve(Plugin("SolveOnly.so"));
        EXPECT_EQ(dialog->result(), QDialog::Accepted);  // code 0 closes, with or without
        EXPECT_EQ(Playing().GetMoveCount(), 0);
        EXPECT_EQ(Playing().GetRedoCount(), c.redo);
        EXPECT_EQ(GeneralRecords().empty(), !c.saved);
    }
}

TEST_F(SolverDialogTest, TheSavedRecordIsNamedThroughTheHundredByteBuffer) {
    // Fits the caption's 200 bytes but not the 100 bytes of a record's name: the plug-in
    // writes nothing there, so the record has no name, as its GetSolverName answered.
    const std::string longName(150, 'n');
    env_.Set("BW_TEST_SOLVER_NAME", longName);
    env_.Set("BW_TEST_SOLVER_SOLUTION", "rRR");
    auto dialog = Solve(Plugin("SolveOnly.so"));
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Solver (" + longName + ")");
    const std::vector<PositionData> records = GeneralRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "");
}

TEST_F(SolverDialogTest, LimitsAreCheckedBeforeAnySolveStarts) {
    env_.Set("BW_TEST_SOLVER_SOLUTION", "rRR");
    // 33 columns, one more than the plug-in takes.
    std::vector<std::string> wide = {std::string(33, '#'), "#@ $ ." + std::string(26, ' ') + "#",
                                     std::string(33, '#')};
    OpenLevel(wide);
    game_->Step(MoveRight);
    auto dialog = Solve(Plugin("Limits.so"));
    EXPECT_EQ(dialog->ResultCode(), 1);
    EXPECT_EQ(dialog->lblMsg->text(), Tr("frmSolver_sConstraintsNotMet"));
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Solver (Limited solver)");
    EXPECT_TRUE(dialog->isVisible());
    // Nothing was started, and nothing changed.
    EXPECT_EQ(Playing().GetMoveCount(), 1);
    EXPECT_FALSE(dialog->aniSolver->IsPlaying());
    dialog->reject();

    // 32 columns are within the limits.
    wide[0].pop_back();
    wide[1].erase(wide[1].size() - 2, 1);
    wide[2].pop_back();
    OpenLevel(wide);
    dialog = Solve(Plugin("Limits.so"));
    EXPECT_EQ(dialog->ResultCode(), 0);
    EXPECT_EQ(Playing().GetRedoCount(), 3);
}

TEST_F(SolverDialogTest, APluginThatCannotRunIsReportedWithItsPath) {
    const std::string broken = Prog() + "solvers/Broken.so";
    test::PutFile(broken, "not a library");
    const std::pair<std::string, const char*> cases[] = {
        {broken, "frmSolver_sNotFound"},
        {Prog() + "solvers/Missing.so", "frmSolver_sNotFound"},
        {Plugin("NoSolve.so"), "frmSolver_sNoSolver"},
    };
    for (const auto& [path, key] : cases) {
        SCOPED_TRACE(path);
        game_->Step(MoveRight);
        QString shown;
        test::WhenModal<QMessageBox>([&shown](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        TfrmSolver dialog(path, *game_, nullptr, BW_SOLVER_HOST_PATH);
        dialog.Prepare();
        EXPECT_EQ(shown, ToQString(path) + Tr(key));
        EXPECT_TRUE(dialog.IsFinished());
        EXPECT_EQ(dialog.ResultCode(), 7);
        EXPECT_EQ(dialog.lblMsg->text(), Tr("frmSolver_sFailure"));
        // Why it could not be loaded stands below.
        EXPECT_EQ(dialog.lblStatus->text().isEmpty(), std::string(key) != "frmSolver_sNotFound");
        EXPECT_EQ(Playing().GetMoveCount(), 1);  // nothing changed
        game_->UndoStep();
    }
}

TEST_F(SolverDialogTest, StatusTextsOfThePluginAreShown) {
    env_.Set("BW_TEST_SOLVER_STATUSES", "3");
    env_.Set("BW_TEST_SOLVER_DELAY_MS", "150");
    env_.Set("BW_TEST_SOLVER_RESULT", "3");
    auto dialog = Open(Plugin("SolveEx.so"));
    EXPECT_EQ(dialog->lblStatus->text(), QString());
    EXPECT_EQ(dialog->lblMsg->text(), Tr("frmSolver_lblMsg_Caption"));
    std::vector<QString> seen;
    ASSERT_TRUE(WaitUntil([&] {
        if (seen.empty() || seen.back() != dialog->lblStatus->text())
            seen.push_back(dialog->lblStatus->text());
        return dialog->IsFinished();
    }));
    EXPECT_EQ(dialog->lblStatus->text().toStdString(), "Status 3");
    EXPECT_NE(std::find(seen.begin(), seen.end(), QStringLiteral("Status 1")), seen.end());
    EXPECT_EQ(dialog->lblMsg->text(), Tr("frmSolver_sImpossible"));
}

TEST_F(SolverDialogTest, APluginThatCrashesOrOverrunsItsBufferFails) {
    for (const char* plugin : {"Crashes.so", "Overlong.so"}) {
        SCOPED_TRACE(plugin);
        auto dialog = Solve(Plugin(plugin));
        EXPECT_EQ(dialog->ResultCode(), 7);
        EXPECT_EQ(dialog->lblMsg->text(), Tr("frmSolver_sFailure"));
        EXPECT_FALSE(dialog->lblStatus->text().isEmpty());  // what went wrong
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(Playing().CanRedo());
    }
}

TEST_F(SolverDialogTest, TheClipPlaysWhileTheSolverWorks) {
    env_.Set("BW_TEST_SOLVER_WAIT", "1");
    auto dialog = Open(Plugin("SolveEx.so"));
    EXPECT_EQ(dialog->aniSolver->FrameCount(), SolverAnimationFrames);
    EXPECT_EQ(dialog->aniSolver->size(), QSize(50, 50));
    EXPECT_TRUE(dialog->aniSolver->IsPlaying());
    // 15 frames a second: in 3 seconds the clip runs to its last frames and starts again.
    std::vector<int> frames;
    QElapsedTimer clock;
    clock.start();
    WaitUntil([&] {
        const int frame = dialog->aniSolver->CurrentFrame();
        if (frames.empty() || frames.back() != frame) frames.push_back(frame);
        return clock.elapsed() > 3000;
    });
    ASSERT_FALSE(frames.empty());
    const auto last = std::find_if(frames.begin(), frames.end(),
                                   [](int f) { return f >= SolverAnimationFrames - 4; });
    ASSERT_NE(last, frames.end()) << "the clip never came near its end";
    EXPECT_NE(std::find_if(last, frames.end(), [](int f) { return f < 4; }), frames.end())
        << "the clip did not loop";
    // Not faster than 15 frames a second: about 45 changes in 3 seconds, never 60.
    EXPECT_LT(frames.size(), 55u);
    EXPECT_GT(frames.size(), 15u);
    dialog->btnCancel->click();
    ASSERT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }));
    EXPECT_FALSE(dialog->aniSolver->IsPlaying());
}

TEST_F(SolverDialogTest, CancelClosesTheDialogAndLeavesNoHelperRunning) {
    struct Case {
        const char* what;
        const char* plugin;
        std::map<std::string, std::string> env;
    };
    const Case cases[] = {
        {"Terminate stops the solve", "SolveEx.so", {{"BW_TEST_SOLVER_WAIT", "1"}}},
        {"Terminate refuses", "SolveEx.so",
         {{"BW_TEST_SOLVER_WAIT", "1"}, {"BW_TEST_SOLVER_TERMINATE", "1"}}},
        {"no Terminate", "Loops.so", {}},
        {"Terminate that does not stop it", "IgnoresTerminate.so", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PluginEnvironment env;
        for (const auto& [name, value] : c.env) env.Set(name, value);
        env.Set("BW_TEST_SOLVER_SOLUTION", "rRR");  // never handed over: the solve is stopped
        auto dialog = Open(Plugin(c.plugin));
        const pid_t helper = dialog->HelperPid();
        ASSERT_GT(helper, 0);
        // Let it work for a moment: the event loop runs meanwhile.
        QElapsedTimer clock;
        clock.start();
        WaitUntil([&] { return clock.elapsed() > 300; });
        ASSERT_FALSE(dialog->IsFinished());
        EXPECT_FALSE(ProcessIsGone(helper));

        int finished = 0;
        QObject::connect(dialog.get(), &QDialog::finished, [&finished] { ++finished; });
        dialog->btnCancel->click();
        ASSERT_TRUE(WaitUntil([&] { return !dialog->isVisible(); }, 6000));
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(dialog->IsFinished());
        EXPECT_EQ(dialog->HelperPid(), 0);
        EXPECT_TRUE(ProcessIsGone(helper));
        EXPECT_FALSE(Playing().CanRedo());
        EXPECT_TRUE(GeneralRecords().empty());
    }
}

TEST_F(SolverDialogTest, ADialogDestroyedWhileTheSolverWorksEndsTheHelper) {
    env_.Set("BW_TEST_SOLVER_WAIT", "1");
    auto dialog = Open(Plugin("SolveEx.so"));
    const pid_t helper = dialog->HelperPid();
    ASSERT_GT(helper, 0);
    dialog.reset();
    EXPECT_TRUE(ProcessIsGone(helper));
}

}  // namespace
}  // namespace bw
