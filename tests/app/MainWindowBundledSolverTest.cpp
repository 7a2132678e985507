// The bundled Boxwright Solver in the game's solvers menu: it solves a level of the
// bundled set, the game plays the solution to the solved board and keeps it in the
// general list; on a level it cannot answer quickly its status texts show in the
// progress dialog, and Cancel stops it without loading anything.
#include "MainWindowTestSupport.h"

#include "dialogs/TfrmSolver.h"
#include "engine/PlayingLevel.h"
#include "positions/PositionStore.h"

#include <QMenu>
#include <QPushButton>

#include <stdlib.h>

namespace bw::mainwindowtest {
namespace {

namespace fs = std::filesystem;

class MainWindowBundledSolverTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        InstallSolverAnimation();
        fs::create_directories(system_.programFolder + "solvers");
        fs::copy_file(BW_BOXWRIGHT_SOLVER_PATH, system_.programFolder + "solvers/BoxwrightSolver.so");
        // The solver's settings may lie in the user's data folder: the test's own is empty.
        fs::create_directories(temp_.Path() + "data");
        ::setenv("XDG_DATA_HOME", (temp_.Path() + "data").c_str(), 1);
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        ::unsetenv("XDG_DATA_HOME");
    }

    QAction* SolverEntry() {
        QMenu* menu = Window().Menu("miLevelSolvers");
        return menu && !menu->actions().isEmpty() ? menu->actions().front() : nullptr;
    }
    std::vector<PositionData> General() { return ReadPositions(GetGeneralPositionFilePath()); }
};

TEST_F(MainWindowBundledSolverTest, SolvesTheLastBundledLevelFromTheMenuAndPlaysItToTheEnd) {
    const std::string set = system_.programFolder + "levels/Original levels.lp0";
    fs::copy_file(fs::path(BW_SOURCE_DIR) / "data/levels/Original levels.lp0", set);
    Configure();
    SetPlaybackSpeedPlay(4);
    Start({set});
    const int last = GetGame().GetLevelSet()->GetCount() - 1;
    ASSERT_GT(last, 0);
    Window().GoToLevel(last);
    ASSERT_EQ(GetGame().GetCurrentLevel(), last);
    QAction* solver = SolverEntry();
    ASSERT_NE(solver, nullptr);
    EXPECT_EQ(solver->text().toStdString(), "Boxwright Solver");

    Key(Qt::Key_Right);  // a step of the player's own is taken back: the solve starts at the start
    Run(solver);
    // The dialog closed by itself with the solution in; Play runs it to the end.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(WaitFor([this] { return Playing().IsSolved() && !Window().IsMoving(); }, 30000));
    EXPECT_EQ(Playing().GetRedoCount(), 0);
    EXPECT_EQ(GetGame().GetCurrentLevel(), last);

    // The general list keeps it under the solver's name, and it solves the stored level.
    const std::vector<PositionData> records = General();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "Boxwright Solver");
    EXPECT_TRUE(records[0].solved);
    EXPECT_EQ(records[0].moves + "*", Playing().GetMoveString());
    PlayingLevel replay(*GetGame().GetLevelSet()->GetLevel(std::uint16_t(last)));
    replay.PlayMoveString(records[0].moves);
    EXPECT_TRUE(replay.IsSolved());
    EXPECT_EQ(replay.GetMoveCount(), int(records[0].moves.size()));
}

TEST_F(MainWindowBundledSolverTest, ThePlayerSeesTheSolversStatusAndCancelStopsIt) {
    // A hall with 56 objects whose stores are packed into the far end: no quick answer.
    std::vector<std::string> rows(30, "#" + std::string(48, ' ') + "#");
    rows.front() = rows.back() = std::string(50, '#');
    int objects = 0;
    for (int y = 3; y < 27; y += 3)
        for (int x = 4; x < 30; x += 4, ++objects) rows[std::size_t(y)][std::size_t(x)] = '$';
    for (int y = 1, stores = 0; y < 29 && stores < objects; ++y)
        for (int x = 48; x > 30 && stores < objects; --x, ++stores) rows[std::size_t(y)][std::size_t(x)] = '.';
    rows[28][1] = '@';
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    Configure();
    Start({WriteLevels("hall.txt", text + "Title: Hall\n")});
    QAction* solver = SolverEntry();
    ASSERT_NE(solver, nullptr);

    QString status;
    pid_t helper = 0;
    QElapsedTimer sinceCancel;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<TfrmSolver*>(QApplication::activeModalWidget());
        if (!dialog || dialog->lblStatus->text().isEmpty() || !status.isEmpty()) return;
        status = dialog->lblStatus->text();
        helper = dialog->HelperPid();
        sinceCancel.start();
        dialog->btnCancel->click();
    });
    answer.start(10);
    Run(solver);
    answer.stop();
    // Run returns once the dialog has closed, and it closes once the helper has ended:
    // before the two seconds after which the game would end it by force.
    EXPECT_NE(status.toStdString().find("positions"), std::string::npos) << status.toStdString();
    EXPECT_NE(helper, 0);
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 1500);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Playing().GetMoveCount(), 0);
    EXPECT_EQ(Playing().GetRedoCount(), 0);
    EXPECT_FALSE(Window().IsMoving());
    EXPECT_TRUE(General().empty());
}

}  // namespace
}  // namespace bw::mainwindowtest
