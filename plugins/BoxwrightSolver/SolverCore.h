// What the plug-in does between receiving the board characters and writing the letters:
// no Qt and no exports here, so the exports stay thin.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace bw::plugin {

// The settings a solve runs with (the settings file's keys).
struct SolverSettings {
    int timeLimitSeconds = 0;   // 0: only the memory ends the search
    int memoryMegabytes = 256;  // every table of the search stays within it
    int optimizeMethod = 0;     // 0 fewest pushes, 1 fewest moves
};

// Limits a settings file may hold; anything else reads as the default.
inline constexpr int MaxTimeLimitSeconds = 24 * 60 * 60;
inline constexpr int MinMemoryMegabytes = 16;
inline constexpr int MaxMemoryMegabytes = 64 * 1024;

// Receives each status text (at most about ten a second) on the thread that called
// SolveToBuffer; returns once it has been shown.
using StatusSink = std::function<void(const std::string& text)>;

// Solves the board (width x height plug-in characters, row by row) and writes the letters
// with their NUL into solution, which holds solutionSize bytes. Answers the plug-in
// result codes: 0 with the letters (empty for a board that starts solved), 2 for a board
// that is not a valid level, 3 when it has no solution, 4 when the search gave up or was
// stopped, 5 when the letters do not fit, 7 for anything else. The letters are polished
// with the play engine's optimizer and replayed before they are written: a line that does
// not solve the board is never written. A solve ends within a few milliseconds of `stop`
// becoming true; the polish of a line already found is not cut short (it takes
// milliseconds even for lines of thousands of letters).
int SolveToBuffer(int width, int height, std::string_view board, char* solution, int solutionSize,
                  const SolverSettings& settings, const std::atomic<bool>& stop,
                  const StatusSink& status);

}  // namespace bw::plugin
