// The solvers submenu of the main window with test plug-ins in the program's solvers
// folder: its entries, their enable rule, and a solve run from the menu that ends in a
// played, solved level and one record in the general list.
#include "MainWindowTestSupport.h"

#include "app/Shell.h"
#include "app/commands/SolverCommands.h"
#include "dialogs/TfrmSolver.h"
#include "positions/PositionStore.h"

#include <QMenu>

#include <cstdlib>

namespace bw::mainwindowtest {
namespace {

namespace fs = std::filesystem;

const char* const CorridorSet = "Corridor\n\n#######\n#@ $ .#\n#######\nTitle: Corridor\n";

// The titles of the solver dialogs shown while it lives. A dialog can come and go within
// one poll of a timer, so the shows are caught as they happen.
class SolverDialogWatch : public QObject {
public:
    SolverDialogWatch() { qApp->installEventFilter(this); }
    ~SolverDialogWatch() override { qApp->removeEventFilter(this); }
    std::vector<QString> titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<TfrmSolver*>(watched)) titles.push_back(dialog->windowTitle());
        return false;
    }
};

class MainWindowSolverTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        InstallSolverAnimation();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        for (const char* name : {"BW_TEST_SOLVER_SOLUTION", "BW_TEST_SOLVER_NAME"}) ::unsetenv(name);
    }

    // A test plug-in put into the solvers folder under a file name of its own.
    void Install(const std::string& plugin, const std::string& as) {
        fs::create_directories(Solvers());
        fs::copy_file(std::string(BW_TEST_PLUGIN_DIR) + "/" + plugin, Solvers() + as);
    }
    std::string Solvers() const { return system_.programFolder + "solvers/"; }

    QMenu* SolversMenu() { return Window().Menu("miLevelSolvers"); }
    std::vector<QString> Entries() {
        std::vector<QString> texts;
        for (QAction* entry : SolversMenu()->actions()) texts.push_back(entry->text());
        return texts;
    }
    QAction* Entry(int index) { return SolversMenu()->actions().value(index); }
    std::vector<PositionData> General() { return ReadPositions(GetGeneralPositionFilePath()); }
};

TEST_F(MainWindowSolverTest, ASolverRunFromTheMenuPlaysItsSolutionAndSavesItOnce) {
    Install("SolveEx.so", "SolveEx.so");
    ::setenv("BW_TEST_SOLVER_SOLUTION", "rRR", 1);
    ::setenv("BW_TEST_SOLVER_NAME", "Menu solver", 1);
    Configure();
    Start({WriteLevels("corridor.txt", CorridorSet)});
    ASSERT_EQ(Entries(), std::vector<QString>{QStringLiteral("Menu solver")});
    QAction* solver = Entry(0);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Key(Qt::Key_Right);  // the solve starts from the level's start all the same
        ASSERT_EQ(Playing().GetMoveCount(), 1);
        // The dialog closes by itself when the solution is in.
        SolverDialogWatch watch;
        Run(solver);
        EXPECT_EQ(watch.titles, std::vector<QString>{QStringLiteral("Solver (Menu solver)")});
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Play runs the redo steps from the start to the solved board.
        ASSERT_TRUE(WaitFor([this] { return Playing().IsSolved() && !Window().IsMoving(); }));
        EXPECT_EQ(Playing().GetMoveCount(), 3);
        EXPECT_EQ(Playing().GetMoveString(), "rRR*");
        EXPECT_EQ(GetGame().GetCurrentLevel(), 0);

        const std::vector<PositionData> records = General();
        ASSERT_EQ(records.size(), 1u);  // the second run finds it there already
        EXPECT_EQ(records[0].name, "Menu solver");
        EXPECT_EQ(records[0].moves, "rRR");
        EXPECT_TRUE(records[0].solved);
        Key(Qt::Key_Home);
    }
}

TEST_F(MainWindowSolverTest, TheMenuListsLoadablePluginsInByteOrderOfTheirFiles) {
    Install("SolveOnly.so", "a.so");
    Install("SolveEx.so", "B.so");
    Install("NoSolve.so", "c.so");  // listed: it can be loaded, though it cannot solve
    test::PutFile(Solvers() + "d.so", "not a library");
    fs::create_directories(Solvers() + "e.so");
    Configure();
    Start({WriteLevels("corridor.txt", CorridorSet)});
    EXPECT_EQ(Entries(), (std::vector<QString>{QStringLiteral("SolveEx test solver"),
                                               QStringLiteral("Solve only"),
                                               QStringLiteral("Nameplate")}));

    // The second entry runs the plug-in that is second in the folder: a.so.
    ::setenv("BW_TEST_SOLVER_SOLUTION", "rRR", 1);
    SolverDialogWatch watch;
    Run(Entry(1));
    EXPECT_EQ(watch.titles, std::vector<QString>{QStringLiteral("Solver (Solve only)")});
    ASSERT_TRUE(WaitFor([this] { return Playing().IsSolved(); }));
}

TEST_F(MainWindowSolverTest, WithoutPluginsTheMenuKeepsItsDisabledPlaceholder) {
    for (const bool junk : {false, true}) {
        SCOPED_TRACE(junk ? "a file that is no library" : "no solvers folder");
        if (junk) test::PutFile(Solvers() + "Broken.so", "not a library");
        Configure();
        Start({WriteLevels("corridor.txt", CorridorSet)});
        const QList<QAction*> entries = SolversMenu()->actions();
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0]->objectName().toStdString(), "miLevelSolversNone");
        EXPECT_EQ(entries[0]->text().toStdString(), "(none)");
        EXPECT_FALSE(entries[0]->isEnabled());
        Stop();
    }
}

TEST_F(MainWindowSolverTest, AnEntryRunsOnlyOnALevelInPlayModeAndSaysErrorWithoutOne) {
    Install("SolveEx.so", "SolveEx.so");
    ::setenv("BW_TEST_SOLVER_SOLUTION", "rRR", 1);
    Configure();
    Start();  // no level set
    QAction* solver = Entry(0);
    ASSERT_NE(solver, nullptr);
    Window().UpdateActions();
    EXPECT_FALSE(solver->isEnabled());
    EXPECT_FALSE(SolverCommandEnabled(Window().GetShell().Snapshot()));

    {
        // The command itself, reached without its rule, only says so.
        DialogAnswerer answer(SayYes);
        RunSolverCommand(Window().GetShell(), 0);
        EXPECT_EQ(answer.Seen(), std::vector<std::string>{"QMessageBox"});
        EXPECT_EQ(answer.Messages(), std::vector<QString>{QStringLiteral("ERROR")});
    }
    {
        // A trigger that goes past the disabled entry runs nothing.
        DialogAnswerer answer(SayYes);
        solver->setEnabled(true);
        solver->trigger();
        EXPECT_EQ(answer.Count(), 0);
    }

    Window().OpenDroppedFiles({WriteLevels("corridor.txt", CorridorSet)});
    Window().UpdateActions();
    EXPECT_TRUE(solver->isEnabled());
    Run(Window().Action("actGameModeEdit"));
    Window().UpdateActions();
    EXPECT_FALSE(solver->isEnabled());
    {
        DialogAnswerer answer(SayYes);
        solver->setEnabled(true);
        solver->trigger();
        EXPECT_EQ(answer.Count(), 0);
    }
    Run(Window().Action("actGameModePlaying"));
    Window().UpdateActions();
    EXPECT_TRUE(solver->isEnabled());
    EXPECT_TRUE(General().empty());
}

}  // namespace
}  // namespace bw::mainwindowtest
