// solve [--plugin PATH] [--format CODE] FILE... [--level N] [--timeout SECONDS]
//       [--grace SECONDS]
//   Solves the level at its start with a solver plug-in, through the same helper process
//   as the game (the plug-in's own code never runs in this process):
//   {"result": the solver's code, "solver": its name, "solution": the letters as the
//    plug-in returned them, "solved": whether they solve the level when replayed from the
//    start as the game replays them, "moves", "pushes": of that replay, "seconds": how
//    long the solve took, "cancelled": whether it was stopped, "statuses": how many status
//    texts it sent, and "message" when the host has more to say than the code}.
//   Without --plugin the first plug-in of the solvers folder beside this program is used.
//   --timeout stops the solve as the Cancel button does after that many seconds (the stop
//   request, then the helper is ended after --grace seconds, 2 by default): result 4,
//   "cancelled" true. A level beyond the plug-in's limits gives 1 before any solve starts;
//   a plug-in that cannot be loaded or cannot solve gives 7 with a "message". The exit
//   status is 0 whenever a result was printed; a level set that cannot be read is
//   reported as by the other subcommands.

#include "CliOutput.h"
#include "SolveCommand.h"

#include "engine/PlayingLevel.h"
#include "level/LevelSet.h"
#include "level/LevelSetFormats.h"
#include "platform/Folders.h"
#include "solver/SolverHost.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace bw::cli {
namespace {

struct SolveOptions {
    std::vector<std::string> files;
    int format = -1;
    int level = 0;
    std::string plugin;
    double timeout = 0;  // 0: none
    double grace = 2;
};

struct Outcome {
    int result = SolverFailure;
    std::string solver;
    std::string solution;
    double seconds = 0;
    bool cancelled = false;
    int statuses = 0;
    std::string message;
};

int MsOf(double seconds) { return int(std::min(std::ceil(seconds * 1000.0), 1e9)); }

// Runs the solve to its end.
void RunSolve(const std::string& plugin, const Level& start, const SolveOptions& opts, Outcome& out) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point began = Clock::now();
    std::string error;
    std::unique_ptr<SolverRun> run =
        SolverRun::Start(plugin, start.GetWidth(), start.GetHeight(), EncodeSolverBoard(start), &error);
    if (!run) {
        out.message = error;
        return;
    }
    const bool limited = opts.timeout > 0;
    const Clock::time_point stopAt = began + std::chrono::milliseconds(limited ? MsOf(opts.timeout) : 0);
    bool stopAsked = false;
    while (!run->IsFinished()) {
        int wait = -1;
        if (limited && !stopAsked) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(stopAt - Clock::now());
            if (left.count() <= 0) {
                run->RequestStop(MsOf(opts.grace));
                stopAsked = true;
            } else {
                wait = int(left.count());
            }
        }
        for (const SolverRun::Event& e : run->ReadEvents(wait)) {
            if (e.kind == SolverRun::Event::Status) {
                ++out.statuses;
                continue;
            }
            out.result = e.code;
            out.solution = e.solution;
            out.cancelled = e.cancelled;
            out.message = e.message;
        }
    }
    out.seconds = std::chrono::duration<double>(Clock::now() - began).count();
}

// The plug-in, its name and limits, then the solve; what stops it early says why.
void Solve(const StoredLevel& stored, const SolveOptions& opts, Outcome& out) {
    std::string plugin = opts.plugin;
    if (plugin.empty()) {
        const std::string folder = ExecutableFolder() + "solvers/";
        const std::vector<std::string> plugins = ListSolvers(folder);
        if (plugins.empty()) {
            out.message = "no solver plug-in in " + folder;
            return;
        }
        plugin = plugins.front();
    }
    const SolverProbe probe = ProbeSolver(plugin);
    out.solver = SolverDisplayName(plugin, probe);
    if (!probe.loaded) {
        out.message = probe.error;
        return;
    }
    if (!probe.hasSolve && !probe.hasSolveEx) {
        out.message = "the plug-in exports neither Solve nor SolveEx";
        return;
    }
    if (ExceedsConstraints(stored, probe.constraints)) {
        out.result = SolverConstraintsNotMet;
        return;
    }
    RunSolve(plugin, stored, opts, out);
}

}  // namespace

void AddSolveCommand(CLI::App& top, std::vector<std::pair<CLI::App*, CommandRunner>>& commands) {
    auto opts = std::make_shared<SolveOptions>();
    CLI::App* sub = top.add_subcommand("solve", "Solve a level with a solver plug-in");
    sub->add_option("FILE", opts->files, "Level files, opened together as one level set")->required();
    sub->add_option("--format", opts->format,
                    "Format code 0..14 to read a single FILE with; without it (or with several "
                    "files) the format is detected")
        ->check(CLI::Range(0, int(FormatALL)));
    sub->add_option("--level", opts->level, "Level number, counted from 0")
        ->capture_default_str()
        ->check(CLI::Range(0, 0xFFFF));
    sub->add_option("--plugin", opts->plugin,
                    "Solver plug-in (.so); by default the first of the solvers folder");
    sub->add_option("--timeout", opts->timeout, "Stop the solve after this many seconds")
        ->check(CLI::PositiveNumber);
    sub->add_option("--grace", opts->grace,
                    "Seconds a stopped plug-in has to end before its helper is ended")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    commands.emplace_back(sub, [opts, sub](const CLI::App&) {
        auto set = std::make_unique<LevelSet>();
        const LoadResult loaded = opts->files.size() == 1 && opts->format >= 0
                                      ? LoadLevelSet(*set, opts->files.front(), LevelSetFormat(opts->format))
                                      : OpenLevelSetFiles(set, opts->files);
        if (loaded != LoadOk) {
            const int emitted = Emit(Json{{"result", loaded}, {"message", LoadResultMessageKey(loaded)}});
            return emitted != 0 ? emitted : loaded;
        }
        const StoredLevel* stored =
            opts->level < set->GetCount() ? set->GetLevel(std::uint16_t(opts->level)) : nullptr;
        if (!stored)
            return Usage(*sub, "--level " + std::to_string(opts->level) +
                                   " is out of range: the set holds " +
                                   std::to_string(set->GetCount()) + " level(s)");

        Outcome out;
        Solve(*stored, *opts, out);

        // As the game loads a solution: from the start, "*" and the letters, then redo.
        PlayingLevel replay(*stored);
        replay.PlayMoveString("*" + out.solution);
        while (replay.CanRedo()) replay.Redo();

        Json json{
            {"result", out.result},
            {"solver", Text(out.solver)},
            {"solution", Text(out.solution)},
            {"solved", replay.IsSolved()},
            {"moves", replay.GetMoveCount()},
            {"pushes", replay.GetPushCount()},
            {"seconds", out.seconds},
            {"cancelled", out.cancelled},
            {"statuses", out.statuses},
        };
        if (!out.message.empty()) json["message"] = Text(out.message);
        return Emit(json);
    });
}

}  // namespace bw::cli
