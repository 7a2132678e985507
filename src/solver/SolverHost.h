// The solver host: finds the solver plug-ins and runs every call that can go wrong inside
// a plug-in's code in a helper process (boxwright-solver-host), so that a plug-in that
// crashes, hangs, runs out of memory or writes garbage costs the game one result code and
// nothing else. Only the calls that must own a window of the game (Configure, ShowAbout)
// run in the game's own process.
#pragma once

#include "level/Level.h"

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace bw {

// Result codes of a solve, as plug-ins return them.
enum SolverCode : int {
    SolverOk = 0,
    SolverConstraintsNotMet = 1,
    SolverInvalid = 2,
    SolverImpossible = 3,
    SolverGiveUp = 4,
    SolverSolutionTooLong = 5,
    SolverInvalidConfiguration = 6,
    SolverFailure = 7,
};

inline constexpr int SolverSolutionBufferSize = 10000;
inline constexpr int SolverMenuNameSize = 100;    // menu captions, settings list, saved records
inline constexpr int SolverCaptionNameSize = 200; // the progress dialog's caption

// The message key of a result code ("frmSolver_sGiveUp" ...); 0 and unknown codes give
// "frmSolver_sFailure".
const char* SolverMessageKey(int code);

// The full paths of the "*.so" entries of the folder (folders excluded), in byte order of
// the paths. Built again at every call; empty when the folder is missing.
std::vector<std::string> ListSolvers(const std::string& folder);

// Where the helper process lies: beside the running executable.
std::string SolverHostProgram();

struct SolverConstraints {
    int maxWidth = 0;   // 0: no limit
    int maxHeight = 0;
    int maxObjects = 0;
};

// What a plug-in exports, asked in the helper process.
struct SolverProbe {
    bool loaded = false;   // false: the library could not be loaded, or the helper failed
    std::string error;     // why, when not loaded
    bool hasName = false, hasConstraints = false, hasSolve = false, hasSolveEx = false,
         hasTerminate = false, hasConfigure = false, hasShowAbout = false;
    std::string name;      // GetSolverName into a cleared buffer of nameBufferSize bytes
    SolverConstraints constraints;
};
// A plug-in that crashes or hangs while it is asked (loading it runs its code) costs
// that helper only: loaded is false with the reason, and a helper that has not answered
// after timeoutMs is ended. A name that does not end within the buffer counts as empty.
SolverProbe ProbeSolver(const std::string& pluginPath, int nameBufferSize = SolverMenuNameSize,
                        const std::string& hostProgram = SolverHostProgram(),
                        int timeoutMs = 10000);

// The name a menu shows: the plug-in's name when it has GetSolverName (even an empty
// one: a name that does not fit is not written), else its file name without ".so", else
// "Solver".
std::string SolverDisplayName(const std::string& pluginPath, const SolverProbe& probe);

// True when a limit is not 0 and the level exceeds it (width, height, objects counting
// Object and ObjectStore squares).
bool ExceedsConstraints(const Level& level, const SolverConstraints& limits);

// The board as plug-ins receive it: width x height characters row by row from the top,
// "#" for Wall and None, " " "." "$" "*" "@" "+" for the rest.
std::string EncodeSolverBoard(const Level& level);

// One solve in a helper process. The helper loads the plug-in, calls SolveEx (preferred)
// or Solve, forwards each status text and then the result; a stop request makes it call
// Terminate. Destroying the run ends the helper when it still runs and reaps it.
//
// The helper leads a process group of its own, and the run ends the whole group once the
// result is in (or at a kill), so an external program a plug-in started does not outlive
// the solve. Every process the run starts is reaped before Finished is handed out. Use
// one run from one thread.
class SolverRun {
public:
    struct Event {
        enum Kind { Status, Finished } kind = Status;
        std::string status;    // Status: the plug-in's status text
        int code = SolverFailure;   // Finished: the result code
        std::string solution;  // Finished, code 0: the letters as the plug-in wrote them
        bool cancelled = false;     // Finished: the run ended after RequestStop or Kill
        std::string message;   // Finished: what went wrong in the host, when it was not the plug-in's answer
    };

    // Starts the helper for the encoded board; nullptr with *error set when it cannot start.
    static std::unique_ptr<SolverRun> Start(const std::string& pluginPath, int width, int height,
                                            const std::string& board, std::string* error,
                                            const std::string& hostProgram = SolverHostProgram());
    ~SolverRun();
    SolverRun(const SolverRun&) = delete;
    SolverRun& operator=(const SolverRun&) = delete;

    // Readable whenever ReadEvents has something to return (for a QSocketNotifier). It
    // stays readable once the helper has ended: stop watching it after Finished.
    int EventFd() const;
    // What has arrived, in order, waiting at most timeoutMs for the first event (0: do not
    // wait; below 0: until something arrives). After a Finished event nothing more comes.
    // A helper that dies, sends garbage or overruns the buffer sizes (a status text over
    // 260 bytes, a solution without its NUL inside the 10000 bytes) gives Finished with
    // code 7 (4 when a stop was asked). Handing out a Status is what lets the plug-in go
    // on: its notify call returns then.
    std::vector<Event> ReadEvents(int timeoutMs);
    // Asks the plug-in to stop (Terminate) and returns at once. When it has no Terminate
    // or Terminate answers non-zero, the helper is killed as soon as ReadEvents hears of
    // it; when the helper has not ended after the grace time, it is killed then, also if
    // nobody is calling ReadEvents (the channel's end then wakes the caller). A result
    // that still comes is handed out as it is, with cancelled set.
    void RequestStop(int graceMs = 2000);
    // Ends the helper at once; the next ReadEvents hands out the Finished event (what the
    // helper still sent before, else code 4).
    void Kill();
    // True once ReadEvents has handed out the Finished event.
    bool IsFinished() const;
    pid_t Pid() const;

private:
    SolverRun() = default;
    struct State;
    std::unique_ptr<State> state_;
};

// Configure or ShowAbout, called in this process with the owner window (a QWidget* of the
// game, opaque here). False when the library cannot be loaded or lacks the export.
bool CallSolverConfigure(const std::string& pluginPath, void* ownerWindow);
bool CallSolverShowAbout(const std::string& pluginPath, void* ownerWindow);

}  // namespace bw
