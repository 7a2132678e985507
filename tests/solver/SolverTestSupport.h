// What the tests of solves and probes share: the test plug-ins and helpers, their
// environment, and checks that no helper is left behind.
#pragma once

#include "solver/SolverHost.h"

#include "level/LevelSet.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace bw::test {

inline std::string TestPlugin(const std::string& name) {
    return std::string(BW_TEST_PLUGIN_DIR) + "/" + name + ".so";
}

inline const std::string RealHost = BW_SOLVER_HOST_PATH;
inline const std::string FakeHost = BW_FAKE_SOLVER_HOST_PATH;

// Clears the variables the test plug-ins and the stand-in helper read, before and after
// each test; a test sets what it needs.
class SolverEnvironment : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

private:
    static void Clear() {
        for (const char* name :
             {"BW_TEST_SOLVER_NAME", "BW_TEST_SOLVER_RESULT", "BW_TEST_SOLVER_SOLUTION",
              "BW_TEST_SOLVER_ECHO", "BW_TEST_SOLVER_STATUSES", "BW_TEST_SOLVER_DELAY_MS",
              "BW_TEST_SOLVER_WAIT", "BW_TEST_SOLVER_TERMINATE", "BW_TEST_SOLVER_CONFIGURED",
              "BW_TEST_SOLVER_ABOUT", "BW_FAKE_HOST_MODE"})
            ::unsetenv(name);
    }
};

inline StoredLevel SmallLevel() {
    StoredLevel level;
    const std::vector<std::string_view> rows = {"#####", "#@$.#", "#####"};
    EXPECT_TRUE(level.SetBoardFromLines(rows));
    return level;
}

// Every event up to and including Finished; fails the test when none comes in time.
inline std::vector<SolverRun::Event> EventsToEnd(SolverRun& run, int seconds = 60) {
    std::vector<SolverRun::Event> all;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!run.IsFinished()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no result within " << seconds << " s";
            break;
        }
        for (SolverRun::Event& e : run.ReadEvents(200)) all.push_back(std::move(e));
    }
    return all;
}

// True when the process is no child of this one any more: ended and reaped.
inline bool Reaped(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == -1 && errno == ECHILD;
}

// True when no process of the helper's process group still runs. One that was killed
// may linger as a zombie until whoever adopted it reaps it; that one runs no more.
inline bool GroupGoneNow(pid_t group) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process may end between the listing and the read: then nothing is read.
        std::string stat;
        if (std::FILE* in = std::fopen((entry.path() / "stat").c_str(), "r")) {
            char buffer[1024];
            stat.assign(buffer, std::fread(buffer, 1, sizeof buffer, in));
            std::fclose(in);
        }
        // pid (name) state ppid pgrp ...: the name may hold blanks and parentheses.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        long parent = 0, processGroup = 0;
        if (!(rest >> state >> parent >> processGroup)) continue;
        if (processGroup == group && state != "Z" && state != "X") return false;
    }
    return true;
}

// A kill takes effect a moment after it was sent: what the helper started (or a
// sanitizer's symbolizer) is given a few seconds to be gone.
inline bool GroupGone(pid_t group) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!GroupGoneNow(group)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        ::usleep(10000);
    }
    return true;
}

}  // namespace bw::test
