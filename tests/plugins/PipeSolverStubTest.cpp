// PipeSolverStub.so as the game uses it: loaded by the solver helper (and here directly,
// where a test must reach Terminate at a moment of its choosing), running a real child
// process, either our console solver or a scripted stand-in. Each test works on its own
// copy of the plug-in, so the settings file beside it is the test's own.
#include "solver/SolverHost.h"

#include "level/LevelSet.h"
#include "solve/Solve.h"
#include "support/HostedSolve.h"
#include "support/QtEnvironment.h"
#include "support/ScratchFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <boxwright/solver_plugin.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

BW_QT_TEST_ENVIRONMENT("bw_pipestub_tests");

namespace bw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Rows = std::vector<std::string>;

const Rows OnePush = {"#####", "#@$.#", "#####"};

struct Answer {
    int code = -1;
    std::string solution;
    bool cancelled = false;
    std::string message;
};

class PipeStub : public test::ScratchFolder {
protected:
    PipeStub() : ScratchFolder("bw-pipestub-") {}

    void SetUp() override {
        ScratchFolder::SetUp();
        for (const char* folder : {"solvers", "tmp", "data"}) fs::create_directories(PathOf(folder));
        fs::copy_file(BW_PIPESTUB_PATH, Plugin());
        for (const char* name : {"TMPDIR", "XDG_DATA_HOME", "BW_SCRIPTED_SOLVER"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        ::setenv("TMPDIR", PathOf("tmp").c_str(), 1);
        ::setenv("XDG_DATA_HOME", PathOf("data").c_str(), 1);
        ::unsetenv("BW_SCRIPTED_SOLVER");
    }

    void TearDown() override {
        for (pid_t pid : strays_) ::kill(pid, SIGKILL);
        for (void* handle : handles_) ::dlclose(handle);
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        ScratchFolder::TearDown();
    }

    std::string Plugin() const { return PathOf("solvers/PipeSolverStub.so"); }
    std::string IniPath() const { return PathOf("solvers/PipeSolverStub.ini"); }

    void Settings(const std::string& solver, const std::string& more = "") {
        WriteFile("solvers/PipeSolverStub.ini", "[PipeSolverStub]\r\nRboxPath=" + solver + "\r\n" + more);
    }
    static void Script(const std::string& steps) { ::setenv("BW_SCRIPTED_SOLVER", steps.c_str(), 1); }

    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(PathOf("tmp"))) names.push_back(entry.path().filename());
        return names;
    }

    // The scripted stand-in, copied where the test wants it (a path with blanks ...).
    std::string ScriptedSolverAt(const std::string& name) {
        const std::string path = PathOf(name);
        fs::create_directories(fs::path(path).parent_path());
        fs::copy_file(BW_SCRIPTED_SOLVER_PATH, path, fs::copy_options::overwrite_existing);
        return path;
    }

    void* Load() {
        void* handle = ::dlopen(Plugin().c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << ::dlerror();
        if (handle) handles_.push_back(handle);
        return handle;
    }
    template <class F>
    F Export(const char* name) {
        void* handle = handles_.empty() ? Load() : handles_.back();
        return handle ? reinterpret_cast<F>(::dlsym(handle, name)) : nullptr;
    }

    // Solve called in this process, on a thread of its own; while it runs, during is
    // called (to reach Terminate, say).
    Answer SolveDirect(const Rows& rows, int solutionSize = BW_SOLVER_SOLUTION_SIZE,
                       const std::function<void()>& during = {}) {
        Answer answer;
        const auto solve = Export<SolveFunction>("Solve");
        if (!solve) {
            ADD_FAILURE() << "no Solve";
            return answer;
        }
        test::DirectSolveArguments call(rows, solutionSize);
        std::thread worker([&] {
            answer.code = solve(call.Width(), call.Height(), call.Board(), call.Buffer(), call.Size());
        });
        if (during) during();
        worker.join();
        answer.solution = call.Solution();
        return answer;
    }

    // Solve in the solver helper, as the game runs it.
    Answer SolveHosted(const Rows& rows, const std::function<void(SolverRun&)>& during = {}) {
        const SolverRun::Event e =
            test::SolveInHelper(Plugin(), rows, BW_SOLVER_HOST_PATH, std::chrono::seconds(60), during);
        Answer answer;
        answer.code = e.code;
        answer.solution = e.solution;
        answer.cancelled = e.cancelled;
        answer.message = e.message;
        return answer;
    }

    // Waits until the scripted solver has made the file.
    bool WaitFor(const std::string& path, int seconds = 20) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (!fs::exists(path)) {
            if (Clock::now() > deadline) return false;
            ::usleep(10000);
        }
        return true;
    }

    pid_t PidIn(const std::string& path) {
        const pid_t pid = static_cast<pid_t>(std::atol(ReadFile(path).c_str()));
        if (pid > 0) strays_.push_back(pid);
        return pid;
    }

    static bool Gone(pid_t pid) { return ::kill(pid, 0) == -1 && errno == ESRCH; }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    std::vector<void*> handles_;
    std::vector<pid_t> strays_;
};

TEST_F(PipeStub, AnswersAsAPlugInWithSolveButNotSolveEx) {
    const SolverProbe probe = ProbeSolver(Plugin(), SolverMenuNameSize, BW_SOLVER_HOST_PATH);
    ASSERT_TRUE(probe.loaded) << probe.error;
    EXPECT_EQ(probe.name, "rbox Solver");
    EXPECT_TRUE(probe.hasSolve);
    EXPECT_FALSE(probe.hasSolveEx);
    EXPECT_TRUE(probe.hasName && probe.hasConstraints && probe.hasTerminate && probe.hasConfigure &&
                probe.hasShowAbout);

    const auto name = Export<GetSolverNameFunction>("GetSolverName");
    ASSERT_NE(name, nullptr);
    struct Case {
        int size;
        int result;
        const char* written;
    };
    const Case cases[] = {{100, 12, "rbox Solver"}, {12, 12, "rbox Solver"}, {11, 11, ""}, {0, 0, ""}};
    for (const Case& c : cases) {
        char buffer[128] = {};
        EXPECT_EQ(name(buffer, c.size), c.result) << c.size;
        EXPECT_STREQ(buffer, c.written) << c.size;
    }
    const auto limits = Export<GetConstraintsFunction>("GetConstraints");
    ASSERT_NE(limits, nullptr);
    int width = -1, height = -1, objects = -1;
    limits(&width, &height, &objects);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(objects, 0);
}

TEST_F(PipeStub, WithoutAPathItAnswersSixAndMakesNoTemporaryFile) {
    const std::string marker = PathOf("started");
    ScriptedSolverAt("console/solver");
    Script("touch=" + marker);
    const struct {
        const char* what;
        std::optional<std::string> file;
    } cases[] = {
        {"no settings file", std::nullopt},
        {"an empty path", "[PipeSolverStub]\r\nRboxPath=\r\nMemory=22\r\n"},
        {"no path key", "[PipeSolverStub]\r\nMemory=22\r\nOptimizeMethod=1\r\n"},
        {"the path in another section", "[Other]\r\nRboxPath=" + PathOf("console/solver") + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(IniPath());
        if (c.file) WriteFile("solvers/PipeSolverStub.ini", *c.file);
        const Answer direct = SolveDirect(OnePush);
        EXPECT_EQ(direct.code, BW_SOLVER_INVALID_CONFIGURATION);
        EXPECT_EQ(direct.solution, "");
        EXPECT_EQ(SolveHosted(OnePush).code, BW_SOLVER_INVALID_CONFIGURATION);
        EXPECT_TRUE(TemporaryFiles().empty());
        EXPECT_FALSE(fs::exists(marker));
        EXPECT_TRUE(fs::is_empty(PathOf("data")));
    }
}

TEST_F(PipeStub, TheSolverGetsItsWordsAndAPrivateBoardFileThatIsRemovedAfterwards) {
    const std::string report = PathOf("report");
    Script("report=" + report);
    const Rows board = {"######", "#@$ .#", "# ## #", "#    #", "######"};
    const std::string boardText = "######\r\n#@$ .#\r\n# ## #\r\n#    #\r\n######\r\n";
    struct Case {
        const char* solverAt;
        const char* keys;
        std::vector<std::string> words;  // between the program and the board file
    };
    const Case cases[] = {
        {"plain/solver", "Memory=22\r\nOptimizeMethod=1\r\n", {"-x", "22", "-q", "-t", "-m"}},
        {"plain/solver", "", {"-x", "19", "-q", "-t"}},
        {"plain/solver", "Memory=24\r\nOptimizeMethod=0\r\n", {"-x", "24", "-q", "-t"}},
        {"my console solvers/the solver", "Memory=21\r\nOptimizeMethod=1\r\n", {"-x", "21", "-q", "-t", "-m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solverAt + std::string(" ") + c.keys);
        const std::string solver = ScriptedSolverAt(c.solverAt);
        Settings(solver, c.keys);
        fs::remove(report);
        const Answer a = SolveDirect(board);
        EXPECT_EQ(a.code, BW_SOLVER_GIVE_UP) << "it printed no solution";

        std::vector<std::string> args;
        std::string mode;
        const std::string text = ReadFile(report);
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t end = text.find('\n', pos);
            const std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            if (line.rfind("arg=", 0) == 0) args.push_back(line.substr(4));
            if (line.rfind("mode=", 0) == 0) mode = line.substr(5);
        }
        ASSERT_EQ(args.size(), c.words.size() + 2) << text;
        EXPECT_EQ(args.front(), solver);
        EXPECT_EQ(std::vector<std::string>(args.begin() + 1, args.end() - 1), c.words);
        const fs::path file = args.back();
        EXPECT_EQ(file.parent_path(), fs::path(PathOf("tmp")));
        EXPECT_EQ(file.filename().string().rfind("rbx", 0), 0u) << file;
        EXPECT_EQ(mode, "0600");
        EXPECT_EQ(ReadFile(report + ".board"), boardText);
        EXPECT_TRUE(TemporaryFiles().empty()) << "the board file is removed";
    }
}

TEST_F(PipeStub, TheSolutionIsTakenFromTheOutputWhateverPiecesItComesIn) {
    Settings(ScriptedSolverAt("solver"));
    const std::string orphan = PathOf("orphan");
    struct Case {
        const char* what;
        std::string script;
        int code;
        std::string solution;
    };
    const std::string longest(9999, 'x');
    const Case cases[] = {
        {"one line", "out=Solution: uuLLdr\\n", 0, "uuLLdr"},
        {"in pieces", "out=progress\\nSolu|sleep=150|out=tion: uu|sleep=150|out=LLdr|sleep=150|out=\\r\\nTime: 1 s\\r\\n",
         0, "uuLLdr"},
        {"on standard error, exit status 1", "err=Solution: RR\\n|exit=1", 0, "RR"},
        {"the last one counts", "out=Solution: uu\\n|sleep=150|out=Solution: dd\\n", 0, "dd"},
        {"ends at the last byte", "out=Solution: lR", 0, "lR"},
        {"no solution line", "out=No solution exists: stuck\\n|exit=1", 4, ""},
        {"nothing at all", "", 4, ""},
        {"an empty solution", "out=Solution: \\n", 4, ""},
        {"9999 letters fit", "letters=9999", 0, ""},
        {"10000 letters do not", "letters=10000", 5, ""},
        // Something it started holds the pipe for 30 s: the end of the child is the end.
        {"a process left behind", "out=Solution: R\\n|orphan=" + orphan, 0, "R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script(c.script);
        const auto started = Clock::now();
        const Answer a = SolveDirect(OnePush);
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(a.code, c.code);
        if (c.script.rfind("letters=", 0) == 0) {
            EXPECT_EQ(a.solution.size(), c.code == 0 ? 9999u : 0u);
            EXPECT_EQ(a.solution.find_first_not_of("udlrUDLR"), std::string::npos);
        } else {
            EXPECT_EQ(a.solution, c.solution);
        }
        EXPECT_TRUE(TemporaryFiles().empty());
    }
    EXPECT_GT(PidIn(orphan), 0);
}

TEST_F(PipeStub, ASmallSolutionBufferIsNeverOverrun) {
    Settings(ScriptedSolverAt("solver"));
    Script("out=Solution: uuLLdr\\n");
    const struct {
        int size;
        int code;
        const char* solution;
    } cases[] = {{7, 0, "uuLLdr"}, {6, 5, ""}, {1, 5, ""}};
    for (const auto& c : cases) {
        const Answer a = SolveDirect(OnePush, c.size);
        EXPECT_EQ(a.code, c.code) << c.size;
        EXPECT_EQ(a.solution, c.solution) << c.size;
    }
}

TEST_F(PipeStub, TerminateEndsTheChildAndTheSolveKeepsWhatItPrinted) {
    Settings(ScriptedSolverAt("solver"));
    const std::string ready = PathOf("ready"), pidFile = PathOf("pid");
    const auto terminate = Export<TerminateFunction>("Terminate");
    ASSERT_NE(terminate, nullptr);
    // Nothing runs: nothing to end, and the next solve is not touched by it.
    EXPECT_EQ(terminate(), 0);
    Script("out=Solution: R\\n");
    EXPECT_EQ(SolveDirect(OnePush).code, BW_SOLVER_OK);

    const struct {
        const char* script;
        int code;
        const char* solution;
    } cases[] = {
        {"out=Solution: uuLLdr\\n|touch=", 0, "uuLLdr"},
        {"out=searching\\n|touch=", 4, ""},
        {"out=Solution: uuLLdr\\n|out=Solution: |touch=", 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        fs::remove(ready);
        Script("pid=" + pidFile + "|" + c.script + ready + "|hang");
        int answer = -1;
        const auto started = Clock::now();
        const Answer a = SolveDirect(OnePush, BW_SOLVER_SOLUTION_SIZE, [&] {
            ASSERT_TRUE(WaitFor(ready));
            ::usleep(200000);  // the output reaches the stub
            answer = terminate();
        });
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(15));
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(a.code, c.code);
        EXPECT_EQ(a.solution, c.solution);
        EXPECT_TRUE(Gone(PidIn(pidFile))) << "ended and reaped";
        EXPECT_TRUE(TemporaryFiles().empty());
    }
}

TEST_F(PipeStub, ASolverThatCannotStartGivesSixAndAnUnusableTemporaryFolderSeven) {
    const std::string notProgram = WriteFile("notes.txt", "Solution: R\n");
    fs::create_directories(PathOf("a folder"));
    for (const std::string& path : {PathOf("missing/solver"), notProgram, PathOf("a folder")}) {
        SCOPED_TRACE(path);
        Settings(path);
        EXPECT_EQ(SolveDirect(OnePush).code, BW_SOLVER_INVALID_CONFIGURATION);
        EXPECT_TRUE(TemporaryFiles().empty());
    }

    const std::string marker = PathOf("started");
    Settings(ScriptedSolverAt("solver"));
    Script("touch=" + marker + "|out=Solution: R\\n");
    ::setenv("TMPDIR", PathOf("no such folder").c_str(), 1);
    EXPECT_EQ(SolveDirect(OnePush).code, BW_SOLVER_FAILURE);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(PipeStub, OurConsoleSolverSolvesThroughTheHelper) {
    struct Case {
        Rows rows;
        const char* keys;
        int code;
    };
    const Rows twoObjects = {"#######", "#.  # #", "#.$$  #", "#  #@ #", "#  $  #", "#. ####", "#######"};
    const Case cases[] = {
        {twoObjects, "Memory=20\r\nOptimizeMethod=0\r\n", 0},
        {twoObjects, "Memory=21\r\nOptimizeMethod=1\r\n", 0},
        {twoObjects, "", 0},
        {{"#######", "#@$$..#", "#######"}, "Memory=20\r\n", 4},  // no solution
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Settings(BW_SOLVE_PATH, c.keys);
        const Answer a = SolveHosted(c.rows);
        EXPECT_EQ(a.code, c.code) << a.message;
        if (c.code == 0) {
            StoredLevel level;
            std::vector<std::string_view> lines(c.rows.begin(), c.rows.end());
            ASSERT_TRUE(level.SetBoardFromLines(lines));
            EXPECT_TRUE(ReplaySolves(level, a.solution)) << a.solution;
        }
        EXPECT_TRUE(TemporaryFiles().empty());
    }
    // Called directly too: the same board file and words.
    Settings(BW_SOLVE_PATH, "Memory=20\r\n");
    const Answer direct = SolveDirect(twoObjects);
    EXPECT_EQ(direct.code, 0);
    StoredLevel level;
    std::vector<std::string_view> lines(twoObjects.begin(), twoObjects.end());
    ASSERT_TRUE(level.SetBoardFromLines(lines));
    EXPECT_TRUE(ReplaySolves(level, direct.solution)) << direct.solution;
}

TEST_F(PipeStub, StoppingThroughTheHelperEndsTheSolverAndKeepsItsSolution) {
    Settings(ScriptedSolverAt("the solver"));
    const std::string ready = PathOf("ready"), pidFile = PathOf("pid");
    const struct {
        const char* script;
        int code;
        const char* solution;
    } cases[] = {
        {"out=Solu|sleep=150|out=tion: uuLLdr\\n|touch=", 0, "uuLLdr"},
        {"touch=", 4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        fs::remove(ready);
        Script("pid=" + pidFile + "|" + c.script + ready + "|hang");
        const auto started = Clock::now();
        const Answer a = SolveHosted(OnePush, [&](SolverRun& run) {
            ASSERT_TRUE(WaitFor(ready));
            ::usleep(200000);
            run.RequestStop(60000);  // far longer than the test waits: Terminate must do it
        });
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(15));
        EXPECT_EQ(a.code, c.code) << a.message;
        EXPECT_EQ(a.solution, c.solution);
        EXPECT_TRUE(a.cancelled);
        EXPECT_EQ(a.message, "") << "the plug-in's own answer";
        EXPECT_TRUE(Gone(PidIn(pidFile)));
        EXPECT_TRUE(TemporaryFiles().empty());
    }
}

TEST_F(PipeStub, ConfigureAndAboutShowTheirWindowsOverTheOwner) {
    Settings("/opt/old solver", "Memory=21\r\nOptimizeMethod=0\r\n");
    QWidget owner;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), "Rbox Solver configuration");
        EXPECT_EQ(dialog->parentWidget(), &owner);
        auto* edit = dialog->findChild<QLineEdit*>("edtRboxPath");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "/opt/old solver");
        auto* memory = dialog->findChild<QRadioButton*>("rbMemory21");
        ASSERT_NE(memory, nullptr);
        EXPECT_TRUE(memory->isChecked());
        edit->setText(QString::fromStdString(BW_SOLVE_PATH));
        dialog->findChild<QRadioButton*>("rbMemory23")->click();
        dialog->findChild<QRadioButton*>("rbMoves")->click();
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    EXPECT_TRUE(CallSolverConfigure(Plugin(), &owner));
    EXPECT_TRUE(seen);
    EXPECT_EQ(ReadFile(IniPath()),
              "[PipeSolverStub]\r\nRboxPath=" + std::string(BW_SOLVE_PATH) + "\r\nMemory=23\r\nOptimizeMethod=1\r\n");

    seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->windowTitle(), "rbox Solver stub");
        EXPECT_TRUE(box->text().startsWith("rbox Solver stub\nversion 1.0\n\n")) << box->text().toStdString();
        EXPECT_GT(box->text().size(), QString("rbox Solver stub\nversion 1.0\n\n").size()) << "a credit line";
        EXPECT_EQ(box->parentWidget(), &owner);
        ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_TRUE(CallSolverShowAbout(Plugin(), &owner));
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace bw
