// Solves in the helper process: what reaches the game from well-behaved, crashing,
// hanging and hostile plug-ins and helpers, cancelling, and that no process outlives a run.
#include "solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace bw {
namespace {

using test::EventsToEnd;
using test::Reaped;
using test::TestPlugin;
using Event = SolverRun::Event;
using Clock = std::chrono::steady_clock;

class SolverRunTest : public test::SolverEnvironment {
protected:
    std::unique_ptr<SolverRun> Start(const std::string& plugin, const Level& level,
                                     const std::string& host = test::RealHost) {
        std::string error;
        std::unique_ptr<SolverRun> run = SolverRun::Start(
            plugin, level.GetWidth(), level.GetHeight(), EncodeSolverBoard(level), &error, host);
        EXPECT_TRUE(run) << error;
        return run;
    }

    // The Finished event of a whole run, with the statuses before it; the helper and its
    // group must be gone by then.
    Event Finish(SolverRun& run, std::vector<std::string>* statuses = nullptr) {
        const std::vector<Event> events = EventsToEnd(run);
        Event finished;
        int finishedCount = 0;
        for (const Event& e : events) {
            if (e.kind == Event::Finished) {
                finished = e;
                ++finishedCount;
            } else {
                EXPECT_EQ(finishedCount, 0) << "a status after the end";
                if (statuses) statuses->push_back(e.status);
            }
        }
        EXPECT_EQ(finishedCount, 1);
        EXPECT_TRUE(Reaped(run.Pid())) << "helper " << run.Pid() << " not reaped";
        EXPECT_TRUE(test::GroupGone(run.Pid())) << "something of the helper still runs";
        EXPECT_TRUE(run.ReadEvents(0).empty()) << "nothing comes after Finished";
        return finished;
    }

    Event Solve(const std::string& plugin, const Level& level = test::SmallLevel(),
                std::vector<std::string>* statuses = nullptr) {
        std::unique_ptr<SolverRun> run = Start(plugin, level);
        if (!run) return {};
        return Finish(*run, statuses);
    }

    // Waits until the run hands out its first status.
    static std::string FirstStatus(SolverRun& run) {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < deadline) {
            for (const Event& e : run.ReadEvents(200)) {
                EXPECT_EQ(e.kind, Event::Status) << "ended before its first status: " << e.message;
                return e.status;
            }
        }
        ADD_FAILURE() << "no status arrived";
        return {};
    }
};

TEST_F(SolverRunTest, EveryResultCodeReachesItsMessage) {
    Set("BW_TEST_SOLVER_SOLUTION", "rR");
    const struct {
        int code;
        const char* key;
    } cases[] = {
        {1, "frmSolver_sConstraintsNotMet"}, {2, "frmSolver_sInvalid"},
        {3, "frmSolver_sImpossible"},        {4, "frmSolver_sGiveUp"},
        {5, "frmSolver_sSolutionTooLong"},   {6, "frmSolver_sInvalidConfiguration"},
        {7, "frmSolver_sFailure"},           {8, "frmSolver_sGiveUp"},
        {9, "frmSolver_sGiveUp"},            {42, "frmSolver_sFailure"},
        {-3, "frmSolver_sFailure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Set("BW_TEST_SOLVER_RESULT", std::to_string(c.code));
        const Event e = Solve(TestPlugin("SolveOnly"));
        EXPECT_EQ(e.code, c.code);
        EXPECT_STREQ(SolverMessageKey(e.code), c.key);
        EXPECT_EQ(e.solution, "") << "only a finished solve hands over its letters";
        EXPECT_FALSE(e.cancelled);
        EXPECT_EQ(e.message, "");
    }
    Set("BW_TEST_SOLVER_RESULT", "0");
    const Event done = Solve(TestPlugin("SolveOnly"));
    EXPECT_EQ(done.code, 0);
    EXPECT_EQ(done.solution, "rR");
}

TEST_F(SolverRunTest, SolveGetsRowsAndSolveExGetsTheBlockAndTheRecord) {
    Set("BW_TEST_SOLVER_ECHO", "1");
    // Squares outside the walls reach the plug-in as walls; the level is not square, so
    // rows and columns cannot be confused.
    StoredLevel level;
    const std::vector<std::string_view> rows = {"  ####", "###  #", "#@$*.#", "######"};
    ASSERT_TRUE(level.SetBoardFromLines(rows));

    const Event solve = Solve(TestPlugin("SolveOnly"), level);
    EXPECT_EQ(solve.code, 0);
    EXPECT_EQ(solve.solution, "6x4 10000 z:######|###  #|#@$*.#|######");

    const Event solveEx = Solve(TestPlugin("SolveEx"), level);
    EXPECT_EQ(solveEx.code, 0);
    EXPECT_EQ(solveEx.solution, "6x4 10000 z 292:######" "###  #" "#@$*.#" "######")
        << "a plug-in with both exports is used through SolveEx";
}

TEST_F(SolverRunTest, StatusTextsArriveInOrderBeforeTheResult) {
    Set("BW_TEST_SOLVER_STATUSES", "50");
    Set("BW_TEST_SOLVER_SOLUTION", "uLdR");
    std::vector<std::string> statuses;
    const Event e = Solve(TestPlugin("SolveEx"), test::SmallLevel(), &statuses);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.solution, "uLdR");
    ASSERT_EQ(statuses.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(statuses[std::size_t(i)], "Status " + std::to_string(i + 1));
}

TEST_F(SolverRunTest, NotifyWaitsUntilTheStatusIsHandedOut) {
    Set("BW_TEST_SOLVER_STATUSES", "2");
    Set("BW_TEST_SOLVER_SOLUTION", "r");
    std::unique_ptr<SolverRun> run = Start(TestPlugin("SolveEx"), test::SmallLevel());
    ASSERT_TRUE(run);
    // The channel says when there is something; a caller that waits on it is woken.
    pollfd p{run->EventFd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 60000), 1);
    // The plug-in is held in its notify call until the game takes the text: however long
    // the game waits, neither the second status nor the result comes first.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<Event> first = run->ReadEvents(0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].kind, Event::Status);
    EXPECT_EQ(first[0].status, "Status 1");
    std::vector<std::string> rest;
    const Event e = Finish(*run, &rest);
    EXPECT_EQ(rest, std::vector<std::string>{"Status 2"});
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.solution, "r");
}

TEST_F(SolverRunTest, CancelWithTerminateEndsTheSolveAsGivenUp) {
    Set("BW_TEST_SOLVER_STATUSES", "1");
    Set("BW_TEST_SOLVER_WAIT", "1");
    std::unique_ptr<SolverRun> run = Start(TestPlugin("SolveEx"), test::SmallLevel());
    ASSERT_TRUE(run);
    EXPECT_EQ(FirstStatus(*run), "Status 1");
    const auto asked = Clock::now();
    run->RequestStop(60000);
    const Event e = Finish(*run);
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(30)) << "the plug-in stopped itself";
    EXPECT_EQ(e.code, SolverGiveUp);
    EXPECT_TRUE(e.cancelled);
    EXPECT_EQ(e.message, "") << "the plug-in's own answer";
}

TEST_F(SolverRunTest, CancelWithoutAWillingTerminateEndsTheHelperAtOnce) {
    // Loops has no Terminate; SolveEx's Terminate is told to answer 3.
    const struct {
        const char* plugin;
        const char* terminateAnswer;
        const char* message;
    } cases[] = {
        {"Loops", nullptr, "no Terminate"},
        {"SolveEx", "3", "Terminate answered 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        Set("BW_TEST_SOLVER_WAIT", "1");
        if (c.terminateAnswer) Set("BW_TEST_SOLVER_TERMINATE", c.terminateAnswer);
        std::unique_ptr<SolverRun> run = Start(TestPlugin(c.plugin), test::SmallLevel());
        ASSERT_TRUE(run);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto asked = Clock::now();
        run->RequestStop(60000);  // far longer than the test waits
        const Event e = Finish(*run);
        EXPECT_LT(Clock::now() - asked, std::chrono::seconds(30)) << "not the grace time";
        EXPECT_EQ(e.code, SolverGiveUp);
        EXPECT_TRUE(e.cancelled);
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    }
}

TEST_F(SolverRunTest, APlugInThatDoesNotStopIsEndedAfterTheGraceTime) {
    std::unique_ptr<SolverRun> run = Start(TestPlugin("IgnoresTerminate"), test::SmallLevel());
    ASSERT_TRUE(run);
    const auto asked = Clock::now();
    run->RequestStop(300);
    const Event e = Finish(*run);
    EXPECT_GE(Clock::now() - asked, std::chrono::milliseconds(300));
    EXPECT_EQ(e.code, SolverGiveUp);
    EXPECT_TRUE(e.cancelled);
    EXPECT_NE(e.message.find("grace time"), std::string::npos) << e.message;
}

TEST_F(SolverRunTest, TheGraceTimeHoldsAlsoWhenNobodyReads) {
    std::unique_ptr<SolverRun> run = Start(TestPlugin("IgnoresTerminate"), test::SmallLevel());
    ASSERT_TRUE(run);
    run->RequestStop(200);
    // A caller that only watches the channel is woken by its end once the helper is gone.
    pollfd p{run->EventFd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 60000), 1);
    // The kernel closes a dying process's descriptors a moment before it shows it as a
    // zombie, so the state is looked at until then.
    std::string state;
    for (const auto until = Clock::now() + std::chrono::seconds(5);
         state != "Z" && Clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
        std::ifstream stat("/proc/" + std::to_string(run->Pid()) + "/stat");
        std::string pid, name;
        stat >> pid >> name >> state;
    }
    EXPECT_EQ(state, "Z") << "the helper has ended and waits to be reaped";
    const Event e = Finish(*run);
    EXPECT_EQ(e.code, SolverGiveUp);
    EXPECT_TRUE(e.cancelled);
}

TEST_F(SolverRunTest, KillAndDestroyEndTheHelperAndReapIt) {
    std::unique_ptr<SolverRun> killed = Start(TestPlugin("Loops"), test::SmallLevel());
    ASSERT_TRUE(killed);
    killed->Kill();
    const Event e = Finish(*killed);
    EXPECT_EQ(e.code, SolverGiveUp);
    EXPECT_TRUE(e.cancelled);

    std::unique_ptr<SolverRun> dropped = Start(TestPlugin("Loops"), test::SmallLevel());
    ASSERT_TRUE(dropped);
    const pid_t pid = dropped->Pid();
    EXPECT_FALSE(Reaped(pid));
    dropped.reset();
    EXPECT_TRUE(Reaped(pid));
    EXPECT_TRUE(test::GroupGone(pid));
}

TEST_F(SolverRunTest, BrokenPlugInsCostOneResultCode) {
    const struct {
        const char* plugin;
        const char* message;
    } cases[] = {
        {"Crashes", "without a result (signal"},
        {"Overlong", "10000-byte buffer"},
        {"NoSolve", "neither Solve nor SolveEx"},
        {"NotThere", "cannot load the plug-in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        const Event e = Solve(TestPlugin(c.plugin));
        EXPECT_EQ(e.code, SolverFailure);
        EXPECT_FALSE(e.cancelled);
        EXPECT_EQ(e.solution, "");
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    }
    // A file that is no library at all.
    const std::string notLibrary = ::testing::TempDir() + "bw-solver-not-a-library.so";
    std::ofstream(notLibrary) << "plain text\n";
    const Event e = Solve(notLibrary);
    EXPECT_EQ(e.code, SolverFailure);
    EXPECT_NE(e.message.find("cannot load the plug-in"), std::string::npos) << e.message;
    ::unlink(notLibrary.c_str());
}

TEST_F(SolverRunTest, HelpersThatBreakTheChannelsRulesCostOneResultCode) {
    const struct {
        const char* mode;
        const char* message;
    } cases[] = {
        {"garbage", "malformed"},
        {"unknown-type", "malformed"},
        {"status-261", "malformed"},
        {"huge-length", "malformed"},
        {"solution-10001", "malformed"},
        {"solution-10000", "10000-byte buffer"},
        {"short-result", "malformed result"},
        {"probe-in-solve", "no place in a solve"},
        {"eof", "without a result (exit status 0)"},
        {"truncated", "without a result"},
        {"after-status", "without a result (exit status 3)"},
        {"crash", "without a result (signal"},
        {"orphan", "without a result"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Set("BW_FAKE_HOST_MODE", c.mode);
        std::unique_ptr<SolverRun> run = Start(TestPlugin("SolveOnly"), test::SmallLevel(), test::FakeHost);
        ASSERT_TRUE(run);
        const Event e = Finish(*run);
        EXPECT_EQ(e.code, SolverFailure);
        EXPECT_FALSE(e.cancelled);
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    }
}

TEST_F(SolverRunTest, AStatusOfTheWholeFieldIsTaken) {
    Set("BW_FAKE_HOST_MODE", "status-260");
    std::unique_ptr<SolverRun> run = Start(TestPlugin("SolveOnly"), test::SmallLevel(), test::FakeHost);
    ASSERT_TRUE(run);
    std::vector<std::string> statuses;
    const Event e = Finish(*run, &statuses);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.solution, "r");
    EXPECT_EQ(statuses, std::vector<std::string>{std::string(260, 's')});
}

TEST_F(SolverRunTest, AFailureAfterAStopRequestReadsAsGivenUp) {
    Set("BW_FAKE_HOST_MODE", "hang");
    std::unique_ptr<SolverRun> run = Start(TestPlugin("SolveOnly"), test::SmallLevel(), test::FakeHost);
    ASSERT_TRUE(run);
    run->RequestStop(100);
    const Event e = Finish(*run);
    EXPECT_EQ(e.code, SolverGiveUp);
    EXPECT_TRUE(e.cancelled);
}

TEST_F(SolverRunTest, AHelperThatDiedUnseenNeverTakesTheGameWithIt) {
    // Writing the stop request into the channel of a dead helper must not raise SIGPIPE,
    // which would end this process.
    std::unique_ptr<SolverRun> run = Start(TestPlugin("Loops"), test::SmallLevel());
    ASSERT_TRUE(run);
    ASSERT_EQ(::kill(run->Pid(), SIGKILL), 0);
    pollfd p{run->EventFd(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 60000), 1);
    run->RequestStop(100);
    const Event e = Finish(*run);
    EXPECT_EQ(e.code, SolverGiveUp);
    EXPECT_TRUE(e.cancelled);
}

TEST_F(SolverRunTest, RefusesWhatCannotStart) {
    const StoredLevel level = test::SmallLevel();
    const std::string board = EncodeSolverBoard(level);
    std::string error;
    EXPECT_FALSE(SolverRun::Start(TestPlugin("SolveOnly"), 5, 3, board, &error, "/nonexistent/host"));
    EXPECT_NE(error.find("/nonexistent/host"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(SolverRun::Start(TestPlugin("SolveOnly"), 4, 3, board, &error, test::RealHost));
    EXPECT_NE(error, "");
    EXPECT_FALSE(SolverRun::Start(TestPlugin("SolveOnly"), 0, 0, "", &error, test::RealHost));
    EXPECT_FALSE(SolverRun::Start(TestPlugin("SolveOnly"), 256, 1, std::string(256, '#'), &error,
                                  test::RealHost));
}

}  // namespace
}  // namespace bw
