// A solve through the solver helper, as the game runs it, for the plug-in tests.
#pragma once

#include "level/LevelSet.h"
#include "solver/SolverHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bw::test {

// The helper's Finished event for the board; code stays -1 when none came. during runs
// once the helper has started. Past the time limit the test fails and the run is killed.
inline SolverRun::Event SolveInHelper(const std::string& plugin, const std::vector<std::string>& rows,
                                      const std::string& hostProgram, std::chrono::seconds limit,
                                      const std::function<void(SolverRun&)>& during = {}) {
    SolverRun::Event finished;
    finished.code = -1;
    StoredLevel level;
    std::vector<std::string_view> lines(rows.begin(), rows.end());
    EXPECT_TRUE(level.SetBoardFromLines(lines));
    std::string error;
    std::unique_ptr<SolverRun> run = SolverRun::Start(plugin, level.GetWidth(), level.GetHeight(),
                                                      EncodeSolverBoard(level), &error, hostProgram);
    if (!run) {
        ADD_FAILURE() << "the helper did not start: " << error;
        return finished;
    }
    if (during) during(*run);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!run->IsFinished()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no result within " << limit.count() << " s";
            run->Kill();
            return finished;
        }
        for (const SolverRun::Event& e : run->ReadEvents(200))
            if (e.kind == SolverRun::Event::Finished) finished = e;
    }
    return finished;
}

}  // namespace bw::test
