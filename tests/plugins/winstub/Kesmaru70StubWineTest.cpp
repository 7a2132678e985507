// Kesmaru70Stub.so for real: loaded here and in the solver helper, it runs our bridge
// under Wine, which starts the stand-in solver window (StandIn.c), types the level into
// it and reads its answer back. One Wine prefix and one Xvfb display serve the whole run.
// Each test works on its own copy of the plug-in and the bridge, so the settings file
// beside them is the test's own.
#include "plugins/winstub/WineSession.h"

#include "level/LevelSet.h"
#include "solve/Solve.h"
#include "solver/SolverHost.h"
#include "support/HostedSolve.h"
#include "support/ScratchFolder.h"

#include <boxwright/solver_plugin.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Rows = std::vector<std::string>;

class WineEnvironment : public ::testing::Environment {
public:
    void TearDown() override { test::WineSession::Get().End(); }
};
const auto* const wineEnvironment = ::testing::AddGlobalTestEnvironment(new WineEnvironment);

// Four letters at the least, so that a stand-in writing two per line gives two lines.
const Rows Corridor = {"########", "#@  $ .#", "########"};

struct Answer {
    int code = -1;
    std::string solution;
    bool cancelled = false;
    double seconds = 0;
};

// A level of the given size with objects "$" placed from the top left, a Mover and as
// many stores as objects.
Rows Filled(int width, int height, int objects) {
    Rows rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), ' '));
    int placed = 0;
    for (int y = 0; y < height && placed < objects; ++y)
        for (int x = 0; x < width && placed < objects; ++x, ++placed) rows[y][x] = '$';
    rows[height - 1][width - 1] = '@';
    int stores = 0;
    for (int y = height - 1; y >= 0 && stores < objects; --y)
        for (int x = width - 2; x >= 0 && stores < objects; --x)
            if (rows[y][x] == ' ') rows[y][x] = '.', ++stores;
    return rows;
}

class WineStub : public test::ScratchFolder {
protected:
    WineStub() : ScratchFolder("bw-winstub-") {}

    void SetUp() override {
        if (!test::WineSession::Get().Ready()) GTEST_SKIP() << test::WineSession::Get().SkipReason();
        ScratchFolder::SetUp();
        fs::create_directories(PathOf("solvers"));
        fs::create_directories(PathOf("data"));
        fs::copy_file(BW_KESMARU_STUB_PATH, PathOf("solvers/Kesmaru70Stub.so"));
        fs::copy_file(BW_KESMARU_BRIDGE_PATH, PathOf("solvers/Kesmaru70Bridge.exe"));
        fs::create_directories(PathOf("Solver Programs"));
        fs::copy_file(BW_STANDIN_PATH, StandIn());
        for (const char* name : {"PATH", "XDG_DATA_HOME", "BW_STANDIN_REPORT", "BW_STANDIN_QUIT",
                                 "BW_STANDIN_MODE", "BW_STANDIN_WRAP"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        ::setenv("XDG_DATA_HOME", PathOf("data").c_str(), 1);
        ::setenv("BW_STANDIN_QUIT", test::WindowsPathOf(PathOf("quit")).c_str(), 1);
        ::unsetenv("BW_STANDIN_MODE");
        ::setenv("BW_STANDIN_WRAP", "2", 1);
        ReportTo("report");
    }

    void TearDown() override {
        if (IsSkipped()) return;
        // Every stand-in of this test closes within a tenth of a second.
        WriteFile("quit", "");
        for (void* handle : handles_) ::dlclose(handle);
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        for (int i = 0; i < 100 && !StandInsGone(); ++i) ::usleep(20000);
        ScratchFolder::TearDown();
    }

    std::string Plugin() const { return PathOf("solvers/Kesmaru70Stub.so"); }
    std::string StandIn() const { return PathOf("Solver Programs/plovast.exe"); }

    void Settings(const std::string& path, const std::string& more = "") {
        WriteFile("solvers/Kesmaru70Stub.ini", "[Kesmaru70Stub]\r\nPath=" + path + "\r\n" + more);
    }
    // The file the next stand-in started writes its events to.
    void ReportTo(const std::string& name) {
        report_ = PathOf(name);
        ::setenv("BW_STANDIN_REPORT", test::WindowsPathOf(report_).c_str(), 1);
    }
    std::vector<std::string> Events(const std::string& report) const {
        std::vector<std::string> lines;
        std::ifstream in(report);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> Events() const { return Events(report_); }
    static bool Has(const std::vector<std::string>& events, const std::string& event) {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // Waits for an event of the stand-in that comes after the stub returned.
    bool WaitForEvent(const std::string& report, const std::string& event, int seconds = 20) const {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (!Has(Events(report), event)) {
            if (Clock::now() > deadline) return false;
            ::usleep(20000);
        }
        return true;
    }

    // Processes whose command line names a program of this test's folder.
    std::vector<pid_t> ProcessesOf(const std::string& program) const {
        std::vector<pid_t> found;
        DIR* proc = ::opendir("/proc");
        if (proc == nullptr) return found;
        const std::string windowsName = fs::path(program).filename().string();
        const std::string folder = test::WindowsPathOf(fs::path(program).parent_path().string());
        while (dirent* entry = ::readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
            if (pid <= 0) continue;
            std::ifstream in("/proc/" + std::string(entry->d_name) + "/cmdline", std::ios::binary);
            const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (line.find(program) != std::string::npos ||
                (line.find(windowsName) != std::string::npos && line.find(folder) != std::string::npos))
                found.push_back(pid);
        }
        ::closedir(proc);
        return found;
    }
    bool StandInsGone() const { return ProcessesOf(StandIn()).empty(); }

    void* Load() {
        void* handle = ::dlopen(Plugin().c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(handle, nullptr) << ::dlerror();
        if (handle) handles_.push_back(handle);
        return handle;
    }

    // Solve called in this process. The buffer has guard bytes after solutionSize.
    Answer SolveDirect(const Rows& rows, int solutionSize = BW_SOLVER_SOLUTION_SIZE) {
        Answer answer;
        void* handle = handles_.empty() ? Load() : handles_.back();
        const auto solve = handle ? reinterpret_cast<SolveFunction>(::dlsym(handle, "Solve")) : nullptr;
        if (!solve) {
            ADD_FAILURE() << "no Solve";
            return answer;
        }
        test::DirectSolveArguments call(rows, solutionSize);
        const auto started = Clock::now();
        answer.code = solve(call.Width(), call.Height(), call.Board(), call.Buffer(), call.Size());
        answer.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        answer.solution = call.Solution();
        return answer;
    }

    // Solve in the solver helper, as the game runs it; during runs once the helper started.
    Answer SolveHosted(const Rows& rows, const std::function<void(SolverRun&)>& during = {}) {
        const SolverRun::Event e =
            test::SolveInHelper(Plugin(), rows, BW_SOLVER_HOST_PATH, std::chrono::seconds(90), during);
        Answer answer;
        answer.code = e.code;
        answer.solution = e.solution;
        answer.cancelled = e.cancelled;
        return answer;
    }

    static bool Replays(const Rows& rows, const std::string& solution) {
        StoredLevel level;
        std::vector<std::string_view> lines(rows.begin(), rows.end());
        return level.SetBoardFromLines(lines) && ReplaySolves(level, solution);
    }
    static std::string Typed(const Rows& rows) {
        std::string typed = "typed " + std::to_string(rows.front().size()) + " " + std::to_string(rows.size()) + " ";
        for (const std::string& row : rows) typed += row;
        return typed;
    }

    std::string report_;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    std::vector<void*> handles_;
};

TEST_F(WineStub, ASolutionOverSeveralLinesArrivesAsOneStringAndTheSolverIsClosed) {
    struct Case {
        const char* what;
        std::string keys;
        Rows rows;
    };
    const Case cases[] = {
        {"no CloseSolver key closes", "", Corridor},
        {"CloseSolver 1", "CloseSolver=1\r\n", {"#######", "#.   ##", "#  $  #", "# ## @#", "#     #", "#######"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings(StandIn(), c.keys);
        ReportTo("report" + std::to_string(++run));
        const Answer a = SolveDirect(c.rows);
        EXPECT_EQ(a.code, BW_SOLVER_OK);
        EXPECT_GE(a.solution.size(), 4u) << "two lines or more in the result text";
        EXPECT_EQ(a.solution.find_first_of("\r\n"), std::string::npos) << a.solution;
        EXPECT_TRUE(Replays(c.rows, a.solution)) << a.solution;
        const std::vector<std::string> events = Events();
        // Every row typed, each with its Enter, and both commands in their order.
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events[1], Typed(c.rows));
        EXPECT_EQ(events[2], "solve");
        EXPECT_TRUE(WaitForEvent(report_, "notice closed"));
        EXPECT_TRUE(WaitForEvent(report_, "closed")) << "the stub posts a close message";
    }
}

TEST_F(WineStub, TheNoticeAndTheResultTextDecideTheCode) {
    struct Case {
        const char* mode;
        const char* keys;
        int code;
        bool closed;  // the solver window is closed afterwards
    };
    const Case cases[] = {
        {"unsolved", "", BW_SOLVER_GIVE_UP, true},
        {"unsolved", "CloseSolver=0\r\n", BW_SOLVER_GIVE_UP, false},
        {"nosec", "", BW_SOLVER_FAILURE, true},
        // Without its input box the program is left as it is.
        {"nocontrol", "", BW_SOLVER_FAILURE, false},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.keys);
        ::setenv("BW_STANDIN_MODE", c.mode, 1);
        Settings(StandIn(), c.keys);
        ReportTo("report" + std::to_string(++run));
        const Answer a = SolveDirect(Corridor);
        EXPECT_EQ(a.code, c.code);
        EXPECT_EQ(a.solution, "");
        EXPECT_TRUE(WaitForEvent(report_, "notice closed"));
        if (c.closed) {
            EXPECT_TRUE(WaitForEvent(report_, "closed"));
        } else {
            ::usleep(500000);
            EXPECT_FALSE(Has(Events(), "closed"));
        }
    }
}

TEST_F(WineStub, WithCloseSolverZeroTheWindowStaysAndTheNextSolveTalksToItsOwn) {
    Settings(StandIn(), "CloseSolver=0\r\n");
    ReportTo("first");
    const Answer first = SolveDirect(Corridor);
    EXPECT_EQ(first.code, BW_SOLVER_OK);
    EXPECT_TRUE(Replays(Corridor, first.solution)) << first.solution;
    ::usleep(500000);
    EXPECT_FALSE(Has(Events(), "closed")) << "the window stays open";
    EXPECT_FALSE(StandInsGone());

    // A second window of the same title is there now; only the new program's is used.
    const Rows other = {"######", "#@$ .#", "######"};
    Settings(StandIn(), "CloseSolver=1\r\n");
    ReportTo("second");
    const Answer second = SolveDirect(other);
    EXPECT_EQ(second.code, BW_SOLVER_OK);
    EXPECT_TRUE(Replays(other, second.solution)) << second.solution;
    EXPECT_TRUE(WaitForEvent(PathOf("second"), "closed"));
    const std::vector<std::string> firstEvents = Events(PathOf("first"));
    EXPECT_EQ(std::count_if(firstEvents.begin(), firstEvents.end(),
                            [](const std::string& e) { return e.rfind("typed", 0) == 0; }),
              1);
    EXPECT_FALSE(Has(firstEvents, "closed"));
}

TEST_F(WineStub, TheLimitsAreCheckedBeforeAnythingStarts) {
    Settings(StandIn());
    struct Case {
        const char* what;
        Rows rows;
        bool started;
    };
    // An Object on a Store counts as well: one Store of the 64 gets a 65th Object.
    Rows objectStores = Filled(32, 20, 64);
    objectStores[19][30] = '*';
    const Case cases[] = {
        {"33 columns", Filled(33, 3, 1), false},
        {"21 rows", Filled(5, 21, 1), false},
        {"65 Objects", Filled(32, 20, 65), false},
        {"65 with Objects on Stores", objectStores, false},
        {"32 by 20 with 64 Objects", Filled(32, 20, 64), true},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportTo("report" + std::to_string(++run));
        const Answer a = SolveDirect(c.rows);
        if (c.started) {
            // Too big for the stand-in's search, but typed in full.
            EXPECT_EQ(a.code, BW_SOLVER_GIVE_UP);
            const std::vector<std::string> events = Events();
            ASSERT_GE(events.size(), 2u);
            EXPECT_EQ(events[1], Typed(c.rows));
        } else {
            EXPECT_EQ(a.code, BW_SOLVER_CONSTRAINTS_NOT_MET);
            EXPECT_LT(a.seconds, 0.5);
            EXPECT_FALSE(fs::exists(report_)) << "no solver program started";
        }
    }
}

TEST_F(WineStub, WhatCannotStartAnswersSix) {
    struct Case {
        const char* what;
        std::string path;
        std::optional<std::string> pathList;  // PATH for the solve, when not the usual
        bool quick;
    };
    const std::string noWine = PathOf("no wine here");
    fs::create_directories(noWine);
    const Case cases[] = {
        {"an empty path", "", std::nullopt, true},
        {"a missing program", PathOf("Solver Programs/missing.exe"), std::nullopt, false},
        {"a missing Windows path", "C:\\Solvers\\missing.exe", std::nullopt, false},
        {"no wine on PATH", StandIn(), noWine + ":/usr/local/nothing", true},
        {"an empty PATH", StandIn(), "", true},
    };
    const std::string usualPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings(c.path);
        ReportTo("report" + std::to_string(++run));
        ::setenv("PATH", c.pathList.value_or(usualPath).c_str(), 1);
        const Answer a = SolveDirect(Corridor);
        ::setenv("PATH", usualPath.c_str(), 1);
        EXPECT_EQ(a.code, BW_SOLVER_INVALID_CONFIGURATION);
        EXPECT_EQ(a.solution, "");
        if (c.quick) {
            EXPECT_LT(a.seconds, 0.5) << "answered at once";
        }
        EXPECT_FALSE(fs::exists(report_));
    }
    // Without its bridge beside it the stub cannot start the solver either.
    Settings(StandIn());
    fs::remove(PathOf("solvers/Kesmaru70Bridge.exe"));
    EXPECT_EQ(SolveDirect(Corridor).code, BW_SOLVER_INVALID_CONFIGURATION);
    EXPECT_FALSE(fs::exists(report_));
}

TEST_F(WineStub, ASolutionLongerThanTheBufferIsNotCopied) {
    Settings(StandIn());
    struct Case {
        int size;
        bool copied;
    };
    // The corridor's solution is rrRR: five bytes with its NUL.
    const Case cases[] = {{5, true}, {4, false}, {1, false}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ReportTo("report" + std::to_string(++run));
        const Answer a = SolveDirect(Corridor, c.size);
        EXPECT_EQ(a.code, BW_SOLVER_OK);
        if (c.copied) {
            EXPECT_TRUE(Replays(Corridor, a.solution)) << a.solution;
        } else {
            EXPECT_EQ(a.solution, "");
        }
    }
}

TEST_F(WineStub, ThroughTheHelperItSolvesAndACancelEndsTheBridgeButNotTheSolver) {
    Settings(StandIn());
    const Answer solved = SolveHosted(Corridor);
    EXPECT_EQ(solved.code, BW_SOLVER_OK);
    EXPECT_TRUE(Replays(Corridor, solved.solution)) << solved.solution;
    EXPECT_TRUE(WaitForEvent(report_, "closed"));

    // A solver program left open holds nothing of the helper's: the run ends all the same.
    Settings(StandIn(), "CloseSolver=0\r\n");
    ReportTo("left open");
    const auto started = Clock::now();
    const Answer open = SolveHosted(Corridor);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(open.code, BW_SOLVER_OK);
    EXPECT_FALSE(StandInsGone());
    WriteFile("quit", "");
    for (int i = 0; i < 250 && !StandInsGone(); ++i) ::usleep(20000);
    ASSERT_TRUE(StandInsGone());
    fs::remove(PathOf("quit"));

    // The notice never comes: the stub waits until the host gives up on it.
    ::setenv("BW_STANDIN_MODE", "silent", 1);
    ReportTo("cancelled");
    const Answer cancelled = SolveHosted(Corridor, [&](SolverRun& run) {
        EXPECT_TRUE(WaitForEvent(report_, "solve", 60));
        ::usleep(300000);
        EXPECT_FALSE(ProcessesOf(PathOf("solvers/Kesmaru70Bridge.exe")).empty()) << "the bridge is waiting";
        run.RequestStop(500);
    });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_NE(cancelled.code, BW_SOLVER_OK);
    bool bridgeGone = false;
    for (int i = 0; i < 250 && !bridgeGone; ++i) {
        bridgeGone = ProcessesOf(PathOf("solvers/Kesmaru70Bridge.exe")).empty();
        if (!bridgeGone) ::usleep(20000);
    }
    EXPECT_TRUE(bridgeGone) << "the bridge ends with the helper";
    EXPECT_FALSE(StandInsGone()) << "the solver program stays open";
    EXPECT_FALSE(Has(Events(), "closed"));
}

}  // namespace
}  // namespace bw
