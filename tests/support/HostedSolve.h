// A solve through the solver helper, as the game runs it, for the plug-in tests.
#pragma once

#include "level/LevelSet.h"
#include "solver/SolverHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bw::test {

// The board and solution buffer of a direct Solve call. Bytes past the buffer's size carry
// a mark, so a plug-in that writes past it fails the test.
class DirectSolveArguments {
public:
    DirectSolveArguments(const std::vector<std::string>& rows, int solutionSize)
        : rows_(rows), size_(solutionSize), buffer_(static_cast<std::size_t>(solutionSize) + 16, '\x7f') {
        for (std::string& row : rows_) pointers_.push_back(row.data());
        std::fill(buffer_.begin(), buffer_.begin() + solutionSize, '\0');
    }
    int Width() const { return int(rows_.front().size()); }
    int Height() const { return int(rows_.size()); }
    char** Board() { return pointers_.data(); }
    char* Buffer() { return buffer_.data(); }
    int Size() const { return size_; }

    // What the plug-in wrote, after checking that it kept to the buffer.
    std::string Solution() const {
        for (std::size_t i = std::size_t(size_); i < buffer_.size(); ++i)
            EXPECT_EQ(buffer_[i], '\x7f') << "written past the solution buffer at " << i;
        return std::string(buffer_.data(), ::strnlen(buffer_.data(), std::size_t(size_)));
    }

private:
    std::vector<std::string> rows_;
    std::vector<char*> pointers_;
    int size_;
    std::vector<char> buffer_;
};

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
