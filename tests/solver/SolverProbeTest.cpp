// Asking plug-ins what they export in the helper process, and the two calls made in the
// game's own process.
#include "solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bw {
namespace {

using test::TestPlugin;

class SolverProbeTest : public test::SolverEnvironment {};

TEST_F(SolverProbeTest, ReportsExportsNameAndLimits) {
    struct Exports {
        bool name, constraints, solve, solveEx, terminate, configure, showAbout;
    };
    const struct {
        const char* plugin;
        Exports exports;
        const char* name;
        SolverConstraints limits;
    } cases[] = {
        {"SolveOnly", {true, false, true, false, false, false, false}, "Solve only", {}},
        {"SolveEx", {true, false, true, true, true, false, false}, "SolveEx test solver", {}},
        {"Limits", {true, true, true, false, false, true, true}, "Limited solver", {32, 20, 64}},
        {"Crashes", {true, false, true, false, false, false, false}, "Crashing solver", {}},
        {"Loops", {true, false, true, false, false, false, false}, "Endless solver", {}},
        {"IgnoresTerminate", {true, false, true, false, true, false, false}, "Deaf solver", {}},
        {"Overlong", {true, false, true, false, false, false, false}, "Overlong solver", {}},
        {"NoSolve", {true, false, false, false, false, false, false}, "Nameplate", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        const SolverProbe probe = ProbeSolver(TestPlugin(c.plugin), SolverMenuNameSize, test::RealHost);
        ASSERT_TRUE(probe.loaded) << probe.error;
        EXPECT_EQ(probe.hasName, c.exports.name);
        EXPECT_EQ(probe.hasConstraints, c.exports.constraints);
        EXPECT_EQ(probe.hasSolve, c.exports.solve);
        EXPECT_EQ(probe.hasSolveEx, c.exports.solveEx);
        EXPECT_EQ(probe.hasTerminate, c.exports.terminate);
        EXPECT_EQ(probe.hasConfigure, c.exports.configure);
        EXPECT_EQ(probe.hasShowAbout, c.exports.showAbout);
        EXPECT_EQ(probe.name, c.name);
        EXPECT_EQ(probe.constraints.maxWidth, c.limits.maxWidth);
        EXPECT_EQ(probe.constraints.maxHeight, c.limits.maxHeight);
        EXPECT_EQ(probe.constraints.maxObjects, c.limits.maxObjects);
    }
}

TEST_F(SolverProbeTest, TheLimitsBlockAWideLevelBeforeASolveStarts) {
    const SolverProbe probe = ProbeSolver(TestPlugin("Limits"), SolverMenuNameSize, test::RealHost);
    ASSERT_TRUE(probe.loaded) << probe.error;
    EXPECT_TRUE(ExceedsConstraints(StoredLevel(33, 3), probe.constraints));
    EXPECT_FALSE(ExceedsConstraints(StoredLevel(32, 20), probe.constraints));
    const SolverProbe unlimited = ProbeSolver(TestPlugin("SolveOnly"), SolverMenuNameSize, test::RealHost);
    EXPECT_FALSE(ExceedsConstraints(StoredLevel(255, 255), unlimited.constraints));
}

TEST_F(SolverProbeTest, ANameIsWrittenOnlyWhenItFitsTheBuffer) {
    // 99 characters fit 100 bytes with the NUL; 100 do not, and the plug-in writes nothing.
    const struct {
        std::size_t length;
        int buffer;
        bool fits;
    } cases[] = {
        {99, SolverMenuNameSize, true},
        {100, SolverMenuNameSize, false},
        {100, SolverCaptionNameSize, true},
        {199, SolverCaptionNameSize, true},
        {200, SolverCaptionNameSize, false},
        {0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " in " + std::to_string(c.buffer));
        const std::string name(c.length, 'n');
        Set("BW_TEST_SOLVER_NAME", name);
        const SolverProbe probe = ProbeSolver(TestPlugin("SolveEx"), c.buffer, test::RealHost);
        ASSERT_TRUE(probe.loaded) << probe.error;
        EXPECT_EQ(probe.name, c.fits ? name : "");
        EXPECT_EQ(SolverDisplayName(TestPlugin("SolveEx"), probe), c.fits ? name : "");
    }
}

TEST_F(SolverProbeTest, WhatCannotBeAskedIsNotLoaded) {
    const std::string notLibrary = ::testing::TempDir() + "bw-probe-not-a-library.so";
    std::FILE* file = std::fopen(notLibrary.c_str(), "w");
    ASSERT_TRUE(file);
    std::fputs("plain text\n", file);
    std::fclose(file);
    const struct {
        std::string plugin;
        const char* mode;  // of the stand-in helper; nullptr for the real one
        const char* error;
    } cases[] = {
        {TestPlugin("NotThere"), nullptr, "cannot load the plug-in"},
        {notLibrary, nullptr, "cannot load the plug-in"},
        {TestPlugin("SolveOnly"), "crash", "without an answer (signal"},
        {TestPlugin("SolveOnly"), "eof", "without an answer"},
        {TestPlugin("SolveOnly"), "garbage", "malformed"},
        {TestPlugin("SolveOnly"), "status-260", "malformed"},
        {TestPlugin("SolveOnly"), "hang", "did not answer within 300 ms"},
        {TestPlugin("SolveOnly"), "orphan", "without an answer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin + (c.mode ? std::string(" / ") + c.mode : ""));
        if (c.mode) ::setenv("BW_FAKE_HOST_MODE", c.mode, 1);
        else ::unsetenv("BW_FAKE_HOST_MODE");
        const SolverProbe probe = ProbeSolver(c.plugin, SolverMenuNameSize,
                                              c.mode ? test::FakeHost : test::RealHost, 300);
        EXPECT_FALSE(probe.loaded);
        EXPECT_NE(probe.error.find(c.error), std::string::npos) << probe.error;
    }
    std::remove(notLibrary.c_str());
    const SolverProbe noHost = ProbeSolver(TestPlugin("SolveOnly"), SolverMenuNameSize, "/nonexistent/host");
    EXPECT_FALSE(noHost.loaded);
    EXPECT_NE(noHost.error.find("/nonexistent/host"), std::string::npos) << noHost.error;
}

TEST_F(SolverProbeTest, ConfigureAndAboutRunHereWithTheOwnerWindow) {
    int window = 0;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%p", static_cast<void*>(&window));

    EXPECT_TRUE(CallSolverConfigure(TestPlugin("Limits"), &window));
    ASSERT_NE(std::getenv("BW_TEST_SOLVER_CONFIGURED"), nullptr);
    EXPECT_STREQ(std::getenv("BW_TEST_SOLVER_CONFIGURED"), expected);
    EXPECT_EQ(std::getenv("BW_TEST_SOLVER_ABOUT"), nullptr) << "only the one asked for";

    EXPECT_TRUE(CallSolverShowAbout(TestPlugin("Limits"), &window));
    ASSERT_NE(std::getenv("BW_TEST_SOLVER_ABOUT"), nullptr);
    EXPECT_STREQ(std::getenv("BW_TEST_SOLVER_ABOUT"), expected);

    EXPECT_FALSE(CallSolverConfigure(TestPlugin("SolveOnly"), &window)) << "no such export";
    EXPECT_FALSE(CallSolverShowAbout(TestPlugin("SolveOnly"), &window));
    EXPECT_FALSE(CallSolverConfigure(TestPlugin("NotThere"), &window));
    EXPECT_FALSE(CallSolverShowAbout(TestPlugin("NotThere"), nullptr));
}

}  // namespace
}  // namespace bw
