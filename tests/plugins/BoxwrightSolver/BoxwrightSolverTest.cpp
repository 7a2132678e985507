// BoxwrightSolver.so as the game uses it: solves through the solver helper, its answers
// for levels it cannot solve, the stop request, its status texts, and its settings file
// written by its configuration dialog and honoured by the next solve. A few exports are
// also called directly, for what the helper never hands it (a short buffer, rows).
#include "engine/PlayingLevel.h"
#include "level/LevelSet.h"
#include "platform/Ini.h"
#include "solver/SolverHost.h"
#include "support/QtEnvironment.h"
#include "support/ScratchFolder.h"

#include <boxwright/solver_plugin.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

BW_QT_TEST_ENVIRONMENT("bw_boxwright_solver_tests")

namespace bw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

StoredLevel LevelOf(const std::vector<std::string>& rows) {
    std::vector<std::string_view> views(rows.begin(), rows.end());
    StoredLevel level;
    EXPECT_TRUE(level.SetBoardFromLines(views));
    return level;
}

// A wide hall with 56 objects spread over it and their stores packed into the far end:
// no search gets through it in seconds, so a solve of it is still running when a test
// looks at its statuses or stops it.
std::vector<std::string> LongHall() {
    const int width = 50, height = 30;
    std::vector<std::string> rows(height, "#" + std::string(width - 2, ' ') + "#");
    rows.front() = rows.back() = std::string(width, '#');
    int objects = 0;
    for (int y = 3; y < height - 3; y += 3)
        for (int x = 4; x < width - 20; x += 4, ++objects) rows[std::size_t(y)][std::size_t(x)] = '$';
    for (int y = 1, stores = 0; y < height - 1 && stores < objects; ++y)
        for (int x = width - 2; x > width - 20 && stores < objects; --x, ++stores)
            rows[std::size_t(y)][std::size_t(x)] = '.';
    rows[std::size_t(height - 2)][1] = '@';
    return rows;
}

// Fewest pushes (3) and fewest moves (9) take different lines here.
const std::vector<std::string> PushesOrMoves = {
    "#######",
    "##    #",
    "##.   #",
    "#@$   #",
    "# #   #",
    "#######",
};

struct Counts {
    bool solved = false;
    int moves = 0, pushes = 0;
};

// As the game loads a solution: "*" and the letters from the start, then every redo.
Counts Replay(const StoredLevel& level, const std::string& letters) {
    PlayingLevel played(level);
    played.PlayMoveString("*" + letters);
    while (played.CanRedo()) played.Redo();
    return {played.IsSolved(), played.GetMoveCount(), played.GetPushCount()};
}

class BoxwrightSolverTest : public test::ScratchFolder {
protected:
    BoxwrightSolverTest() : ScratchFolder("bw-bwsolver-") {}

    void SetUp() override {
        ScratchFolder::SetUp();
        // The plug-in's settings file lies beside the copy used here, or in the user's
        // shared folder, which is a folder of the test too.
        fs::create_directories(PathOf("data"));
        ::setenv("XDG_DATA_HOME", PathOf("data").c_str(), 1);
        fs::copy_file(BW_BOXWRIGHT_SOLVER_PATH, Plugin());
    }
    void TearDown() override {
        ::unsetenv("XDG_DATA_HOME");
        ScratchFolder::TearDown();
    }

    std::string Plugin() const { return PathOf("BoxwrightSolver.so"); }
    std::string SettingsBeside() const { return PathOf("BoxwrightSolver.ini"); }
    void WriteSettings(const std::string& lines) const {
        WriteFile("BoxwrightSolver.ini", "[BoxwrightSolver]\r\n" + lines);
    }

    struct Outcome {
        int code = -1;
        std::string solution;
        bool cancelled = false;
        std::vector<std::string> statuses;
        double seconds = 0;        // from the start to the result
        double stopSeconds = -1;   // from the stop request to the result
    };

    // One solve through the helper. With stopWhen the run is asked to stop (with a grace
    // far beyond the bound the tests check) as soon as it holds for the statuses so far.
    Outcome SolveThroughHost(const std::vector<std::string>& rows,
                             const std::function<bool(const Outcome&)>& stopWhen = {},
                             int seconds = 60) {
        const StoredLevel level = LevelOf(rows);
        Outcome out;
        std::string error;
        const Clock::time_point start = Clock::now();
        std::unique_ptr<SolverRun> run = SolverRun::Start(Plugin(), level.GetWidth(), level.GetHeight(),
                                                          EncodeSolverBoard(level), &error, BW_SOLVER_HOST_PATH);
        if (!run) {
            ADD_FAILURE() << "the helper did not start: " << error;
            return out;
        }
        Clock::time_point stopped;
        bool stopAsked = false;
        while (!run->IsFinished()) {
            if (SecondsSince(start) > seconds) {
                ADD_FAILURE() << "no result within " << seconds << " s";
                run->Kill();
            }
            for (SolverRun::Event& e : run->ReadEvents(100)) {
                if (e.kind == SolverRun::Event::Status) {
                    out.statuses.push_back(e.status);
                    continue;
                }
                out.code = e.code;
                out.solution = e.solution;
                out.cancelled = e.cancelled;
                out.seconds = SecondsSince(start);
                if (stopAsked) out.stopSeconds = std::chrono::duration<double>(Clock::now() - stopped).count();
            }
            if (!stopAsked && !run->IsFinished() && stopWhen && stopWhen(out)) {
                stopAsked = true;
                stopped = Clock::now();
                run->RequestStop(20000);
            }
        }
        return out;
    }
};

TEST_F(BoxwrightSolverTest, SolvesLevelsWithALineThatReplaysToTheSolvedBoard) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        int pushes;  // the fewest there are
    } cases[] = {
        {"a corridor", {"#######", "#@ $ .#", "#######"}, 2},
        {"one push to the left", {"#####", "#.$@#", "#####"}, 1},
        {"two objects, one already stored",
         {"#######", "#@$ . #", "# *   #", "#######"}, 2},
        {"a walk before the pushes",
         {"######", "#@   #", "# $# #", "#  # #", "##.  #", "######"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = SolveThroughHost(c.rows);
        ASSERT_EQ(out.code, SolverOk);
        const Counts counts = Replay(LevelOf(c.rows), out.solution);
        EXPECT_TRUE(counts.solved) << out.solution;
        EXPECT_EQ(counts.pushes, c.pushes) << out.solution;
        EXPECT_EQ(counts.moves, int(out.solution.size())) << "letters only: " << out.solution;
        EXPECT_FALSE(out.cancelled);
    }
}

TEST_F(BoxwrightSolverTest, AnswersTwoForBoardsThatAreNoLevelAndThreeForLevelsWithoutSolution) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        int code;
    } cases[] = {
        {"no Mover", {"######", "# $ .#", "######"}, SolverInvalid},
        {"more objects than stores", {"#######", "#@$$ .#", "#######"}, SolverInvalid},
        {"no object at all", {"#####", "#@ .#", "#####"}, SolverInvalid},
        {"two Movers", {"#######", "#@$.@ #", "#######"}, SolverInvalid},
        {"an object in a corner", {"#####", "#@ .#", "#$  #", "#####"}, SolverImpossible},
        {"an object against a wall without a store along it",
         {"######", "# $  #", "#  @ #", "# .  #", "######"}, SolverImpossible},
        {"four objects in a block",
         {"########", "#      #", "#  $$  #", "#  $$  #", "#@ ....#", "########"}, SolverImpossible},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = SolveThroughHost(c.rows);
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(out.solution, "");
    }
}

TEST_F(BoxwrightSolverTest, ALongSolveSendsStatusTextsAndStopsSoonAfterTheStopRequest) {
    // Stopped once a second's worth of statuses is in.
    const Outcome out =
        SolveThroughHost(LongHall(), [](const Outcome& o) { return o.statuses.size() >= 10; });
    EXPECT_EQ(out.code, SolverGiveUp);
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.solution, "");
    // Well within the grace time: the plug-in stopped, it was not ended by force.
    EXPECT_GE(out.stopSeconds, 0);
    EXPECT_LT(out.stopSeconds, 1.0);

    ASSERT_GE(out.statuses.size(), 10u);
    for (const std::string& text : out.statuses) {
        EXPECT_NE(text.find("positions"), std::string::npos) << text;
        EXPECT_LT(text.size(), std::size_t(BW_SOLVER_STATUS_TEXT_SIZE));
    }
    // The texts tell of a search that goes on: the count of positions grows.
    EXPECT_NE(out.statuses.front(), out.statuses.back());
    // At most about ten a second (one more for the first, which goes out at once).
    EXPECT_LE(double(out.statuses.size()), out.seconds * 10.0 + 2.0)
        << out.statuses.size() << " statuses in " << out.seconds << " s";
}

TEST_F(BoxwrightSolverTest, TheNextSolveHonoursTheSettingsFile) {
    const StoredLevel level = LevelOf(PushesOrMoves);
    // The same level optimised for pushes, then for moves.
    WriteSettings("OptimizeMethod=0\r\n");
    const Outcome pushes = SolveThroughHost(PushesOrMoves);
    WriteSettings("OptimizeMethod=1\r\n");
    const Outcome moves = SolveThroughHost(PushesOrMoves);
    ASSERT_EQ(pushes.code, SolverOk);
    ASSERT_EQ(moves.code, SolverOk);
    const Counts byPushes = Replay(level, pushes.solution), byMoves = Replay(level, moves.solution);
    EXPECT_TRUE(byPushes.solved);
    EXPECT_TRUE(byMoves.solved);
    EXPECT_EQ(byPushes.pushes, 3) << pushes.solution;
    EXPECT_EQ(byMoves.moves, 9) << moves.solution;
    EXPECT_LT(byMoves.moves, byPushes.moves);
    EXPECT_LT(byPushes.pushes, byMoves.pushes);

    // A time limit ends a solve that nobody stops.
    WriteSettings("TimeLimit=1\r\n");
    const Outcome limited = SolveThroughHost(LongHall());
    EXPECT_EQ(limited.code, SolverGiveUp);
    EXPECT_FALSE(limited.cancelled);
    EXPECT_GE(limited.seconds, 0.9);
    EXPECT_LT(limited.seconds, 10.0);
}

// ---- the exports called directly -------------------------------------------------------

class Library {
public:
    explicit Library(const std::string& path) : handle_(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (handle_) ::dlclose(handle_);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    template <class F>
    F Get(const char* name) const {
        return handle_ ? reinterpret_cast<F>(::dlsym(handle_, name)) : nullptr;
    }

private:
    void* handle_;
};

std::string Board(const std::vector<std::string>& rows) {
    std::string board;
    for (const std::string& row : rows) board += row;
    return board;
}

TEST_F(BoxwrightSolverTest, ExportsKeepToTheirBuffers) {
    Library plugin(Plugin());
    const auto getName = plugin.Get<GetSolverNameFunction>("GetSolverName");
    const auto getConstraints = plugin.Get<GetConstraintsFunction>("GetConstraints");
    const auto solve = plugin.Get<SolveFunction>("Solve");
    const auto solveEx = plugin.Get<SolveExFunction>("SolveEx");
    ASSERT_TRUE(getName && getConstraints && solve && solveEx);

    // The name is written with its NUL only when both fit.
    for (const int size : {100, 17, 16, 0}) {
        SCOPED_TRACE(size);
        std::string buffer(120, 'x');
        getName(buffer.data(), size);
        if (size >= 17) EXPECT_EQ(std::string(buffer.c_str()), "Boxwright Solver");
        else EXPECT_EQ(buffer, std::string(120, 'x'));
    }
    int limits[3] = {7, 8, 9};
    getConstraints(&limits[0], &limits[1], &limits[2]);
    EXPECT_EQ(std::vector<int>(limits, limits + 3), (std::vector<int>{0, 0, 0}));

    const std::vector<std::string> corridor = {"#######", "#@ $ .#", "#######"};
    const std::string board = Board(corridor);
    // "rRR" and its NUL need 4 bytes: one less is the answer for a solution too long.
    for (const int size : {4, 3}) {
        SCOPED_TRACE(size);
        std::string solution(size + 8, '\0');
        const int code = solveEx(7, 3, board.c_str(), solution.data(), size, nullptr, nullptr);
        if (size == 4) {
            EXPECT_EQ(code, BW_SOLVER_OK);
            EXPECT_EQ(std::string(solution.c_str()), "rRR");
        } else {
            EXPECT_EQ(code, BW_SOLVER_SOLUTION_TOO_LONG);
            EXPECT_EQ(solution, std::string(size + 8, '\0')) << "nothing written";
        }
    }

    // Solve takes rows of exactly width characters, without terminators.
    std::string squares = board + "!!";
    std::vector<char*> rows = {squares.data(), squares.data() + 7, squares.data() + 14};
    std::string solution(BW_SOLVER_SOLUTION_SIZE, '\0');
    ASSERT_EQ(solve(7, 3, rows.data(), solution.data(), BW_SOLVER_SOLUTION_SIZE), BW_SOLVER_OK);
    EXPECT_TRUE(Replay(LevelOf(corridor), solution.c_str()).solved) << solution.c_str();

    // What is no board: other characters, a board shorter than its size says, sizes
    // beyond a level's.
    const struct {
        const char* what;
        int width, height;
        std::string board;
    } invalid[] = {
        {"a character that is no square", 7, 3, "#######" "#@ $ x#" "#######"},
        {"a board that ends early", 7, 3, "#######" "#@ $ .#"},
        {"no columns", 0, 3, ""},
        {"wider than a level", 256, 1, std::string(256, '#')},
    };
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.what);
        std::string out(16, 'x');
        EXPECT_EQ(solveEx(c.width, c.height, c.board.c_str(), out.data(), int(out.size()), nullptr, nullptr),
                  BW_SOLVER_INVALID);
        EXPECT_EQ(out[0], '\0');
    }
}

TEST_F(BoxwrightSolverTest, TerminateEndsTheSolveWithinATenthOfASecondOrSo) {
    Library plugin(Plugin());
    const auto solveEx = plugin.Get<SolveExFunction>("SolveEx");
    const auto terminate = plugin.Get<TerminateFunction>("Terminate");
    ASSERT_TRUE(solveEx && terminate);
    const std::vector<std::string> hall = LongHall();
    const std::string board = Board(hall);
    std::string solution(BW_SOLVER_SOLUTION_SIZE, '\0');
    std::future<int> code = std::async(std::launch::async, [&] {
        return solveEx(int(hall[0].size()), int(hall.size()), board.c_str(), solution.data(),
                       BW_SOLVER_SOLUTION_SIZE, nullptr, nullptr);
    });
    ASSERT_EQ(code.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout)
        << "the hall was solved before the stop";
    const Clock::time_point stopped = Clock::now();
    EXPECT_EQ(terminate(), 0);
    // A tenth of a second is the aim; a loaded machine gets more.
    ASSERT_EQ(code.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_LT(SecondsSince(stopped), 1.0);
    EXPECT_EQ(code.get(), BW_SOLVER_GIVE_UP);
    EXPECT_EQ(solution[0], '\0');

    // A stop that arrives before the solve has begun (the helper takes the stop request
    // on another thread than the one that starts the solve) still stops it; the solve
    // after that runs as usual.
    EXPECT_EQ(terminate(), 0);
    const Clock::time_point early = Clock::now();
    EXPECT_EQ(solveEx(int(hall[0].size()), int(hall.size()), board.c_str(), solution.data(),
                      BW_SOLVER_SOLUTION_SIZE, nullptr, nullptr),
              BW_SOLVER_GIVE_UP);
    EXPECT_LT(SecondsSince(early), 1.0);
    const std::string corridor = "#######" "#@ $ .#" "#######";
    EXPECT_EQ(solveEx(7, 3, corridor.c_str(), solution.data(), BW_SOLVER_SOLUTION_SIZE, nullptr, nullptr),
              BW_SOLVER_OK);
    EXPECT_EQ(std::string(solution.c_str()), "rRR");
}

// ---- the configuration dialog ----------------------------------------------------------

// Runs the dialog through the game's call and answers it with the handler once it shows.
void Configure(const std::string& plugin, const std::function<void(QDialog&)>& answer) {
    bool answered = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered) return;
        answered = true;
        answer(*dialog);
    });
    poll.start(10);
    EXPECT_TRUE(CallSolverConfigure(plugin, nullptr));
    EXPECT_TRUE(answered);
}

struct Shown {
    int timeLimit = -1;
    std::vector<std::string> memoryChecked;
    std::string optimizeChecked;
};

Shown WhatItShows(QDialog& dialog) {
    Shown shown;
    auto* timeLimit = dialog.findChild<QSpinBox*>("edtTimeLimit");
    EXPECT_NE(timeLimit, nullptr);
    if (timeLimit) shown.timeLimit = timeLimit->value();
    for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
        if (!button->isChecked()) continue;
        if (button->objectName().startsWith("rbMemory")) shown.memoryChecked.push_back(button->text().toStdString());
        else shown.optimizeChecked = button->text().toStdString();
    }
    return shown;
}

void Click(QDialog& dialog, const char* name) {
    auto* button = dialog.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

TEST_F(BoxwrightSolverTest, TheConfigurationDialogShowsTheFileAndWritesItOnOkOnly) {
    WriteSettings("TimeLimit=30\r\nMemory=512\r\nOptimizeMethod=1\r\n");
    const std::string before = ReadFile(SettingsBeside());

    // Cancel writes nothing, whatever was changed.
    Configure(Plugin(), [](QDialog& dialog) {
        const Shown shown = WhatItShows(dialog);
        EXPECT_EQ(shown.timeLimit, 30);
        EXPECT_EQ(shown.memoryChecked, std::vector<std::string>{"512 MB"});
        EXPECT_EQ(shown.optimizeChecked, "Moves");
        dialog.findChild<QSpinBox*>("edtTimeLimit")->setValue(5);
        Click(dialog, "rbMemory128");
        Click(dialog, "btnCancel");
    });
    EXPECT_EQ(ReadFile(SettingsBeside()), before);

    Configure(Plugin(), [](QDialog& dialog) {
        dialog.findChild<QSpinBox*>("edtTimeLimit")->setValue(5);
        Click(dialog, "rbMemory2048");
        Click(dialog, "rbPushes");
        Click(dialog, "btnOK");
    });
    const std::string path = SettingsBeside();
    EXPECT_EQ(ReadIniString(path, "BoxwrightSolver", "TimeLimit"), "5");
    EXPECT_EQ(ReadIniString(path, "BoxwrightSolver", "Memory"), "2048");
    EXPECT_EQ(ReadIniString(path, "BoxwrightSolver", "OptimizeMethod"), "0");

    // The next opening shows what was saved.
    Configure(Plugin(), [](QDialog& dialog) {
        const Shown shown = WhatItShows(dialog);
        EXPECT_EQ(shown.timeLimit, 5);
        EXPECT_EQ(shown.memoryChecked, std::vector<std::string>{"2 GB"});
        EXPECT_EQ(shown.optimizeChecked, "Pushes");
        Click(dialog, "btnCancel");
    });
}

TEST_F(BoxwrightSolverTest, WithoutASettingsFileTheDialogShowsTheDefaultsAndOkMakesOne) {
    // A size the dialog does not offer selects no memory button and is kept on OK.
    for (const bool odd : {false, true}) {
        SCOPED_TRACE(odd ? "an odd memory size" : "no file");
        fs::remove(SettingsBeside());
        fs::remove_all(PathOf("data/Veltrin Solvers"));
        if (odd) WriteSettings("Memory=300\r\n");
        Configure(Plugin(), [odd](QDialog& dialog) {
            const Shown shown = WhatItShows(dialog);
            EXPECT_EQ(shown.timeLimit, 0);
            EXPECT_EQ(shown.memoryChecked, odd ? std::vector<std::string>{} : std::vector<std::string>{"256 MB"});
            EXPECT_EQ(shown.optimizeChecked, "Pushes");
            Click(dialog, "btnOK");
        });
        // Beside the plug-in, or in the user's shared folder when the system has an
        // all-users folder too: in one of the two places, not both.
        const std::string shared = PathOf("data/Veltrin Solvers/BoxwrightSolver.ini");
        ASSERT_NE(fs::exists(SettingsBeside()), fs::exists(shared));
        const std::string written = fs::exists(shared) ? shared : SettingsBeside();
        EXPECT_EQ(ReadIniString(written, "BoxwrightSolver", "TimeLimit"), "0");
        EXPECT_EQ(ReadIniString(written, "BoxwrightSolver", "Memory"), odd ? "300" : "256");
        EXPECT_EQ(ReadIniString(written, "BoxwrightSolver", "OptimizeMethod"), "0");
    }
}

TEST_F(BoxwrightSolverTest, TheAboutBoxNamesTheSolver) {
    QString caption, text;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        caption = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    EXPECT_TRUE(CallSolverShowAbout(Plugin(), nullptr));
    EXPECT_EQ(caption.toStdString(), "Boxwright Solver");
    EXPECT_TRUE(text.startsWith("Boxwright Solver\nversion ")) << text.toStdString();
}

}  // namespace
}  // namespace bw
