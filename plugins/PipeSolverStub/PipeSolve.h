// The pipe-driven solver stub without its windows: the console solver is run as a child
// process on a board file of its own, and the solution is taken from its output.
#pragma once

#include "common/PluginSettings.h"

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace bw::pipestub {

inline constexpr char SettingsSection[] = "PipeSolverStub";
inline constexpr char KeyRboxPath[] = "RboxPath";
inline constexpr char KeyMemory[] = "Memory";
inline constexpr char KeyOptimizeMethod[] = "OptimizeMethod";
inline constexpr int SolveMemoryDefault = 19;
inline constexpr int DialogMemoryDefault = 20;
inline constexpr int OptimizeDefault = 0;
// The longest path the settings keep, as the dialog's edit limits it.
inline constexpr int RboxPathMaxLength = 259;

struct SolveSettings {
    std::string rboxPath;
    int memory = SolveMemoryDefault;
    int optimizeMethod = OptimizeDefault;
};
SolveSettings ReadSolveSettings(const PluginSettings& settings);

// The console solver's argument vector: program, "-x", memory, "-q", "-t", "-m" only when
// optimizeMethod is not 0, and the board file. Each is one argument as it is, blanks and
// all; nothing goes through a shell.
std::vector<std::string> CommandArguments(const SolveSettings& settings, const std::string& boardFile);
// The words joined by single blanks, as a person would read the command.
std::string CommandLineText(const std::vector<std::string>& arguments);

// The board file's text: each of the height rows as its width characters and CR LF.
std::string BoardFileText(int width, int height, char* const* rows);

// Finds "Solution: " and the move letters after it (u d l r in either case; the first
// other character ends them) in output that arrives in pieces of any size: the marker
// and the letters may be split between pieces. A later solution replaces an earlier one.
// Letters beyond the limit are not kept; Overflowed() tells that there were some.
class SolutionScanner {
public:
    explicit SolutionScanner(std::size_t limit) : limit_(limit) {}
    void Feed(std::string_view piece);
    const std::string& Solution() const { return solution_; }
    bool Overflowed() const { return overflowed_; }

private:
    std::size_t limit_;
    std::size_t matched_ = 0;      // bytes of the marker matched so far
    bool inLetters_ = false;       // right after a marker or within its letters
    std::string solution_;
    bool overflowed_ = false;
};

// The system's temporary folder: $TMPDIR when set, else /tmp; ends with "/".
std::string TemporaryFolder();

// One solve as the export does it, with the settings given. Returns the plug-in result
// code and writes the solution (NUL-terminated) into the buffer.
int RunSolve(const SolveSettings& settings, int width, int height, char* const* rows,
             char* solution, int solutionSize);

// Ends the running console solver, when there is one; a Terminate that arrives before
// it has started keeps it from starting. Safe from another thread while RunSolve runs.
void TerminateRunning();
// The process id of the running console solver, 0 when none runs (for tests).
pid_t RunningProcess();

}  // namespace bw::pipestub
