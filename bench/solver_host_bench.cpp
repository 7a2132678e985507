// What the solver host costs besides the plug-in's own work, with the test plug-in
// SolveEx.so (which does nothing but what its environment asks):
//   - probing a plug-in in a helper, as every menu and settings list does per plug-in;
//   - from starting the helper to the first status text in the game's hands;
//   - a whole solve with 0 and with 10,000 status texts, each one a round trip: the
//     plug-in's notify call returns only after the game has taken the text.
#include "solver/SolverHost.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

const std::string Host = BW_SOLVER_HOST_PATH;
const std::string Plugin = BW_SOLVEEX_PLUGIN_PATH;
const std::string Board = "#######"
                          "#@ $ .#"
                          "#######";

std::unique_ptr<bw::SolverRun> StartRun(benchmark::State& state) {
    std::string error;
    std::unique_ptr<bw::SolverRun> run = bw::SolverRun::Start(Plugin, 7, 3, Board, &error, Host);
    if (!run) state.SkipWithError(error.c_str());
    return run;
}

void BM_Probe(benchmark::State& state) {
    for (auto _ : state) {
        const bw::SolverProbe probe = bw::ProbeSolver(Plugin, bw::SolverMenuNameSize, Host);
        if (!probe.loaded) state.SkipWithError(probe.error.c_str());
        benchmark::DoNotOptimize(probe.name.data());
    }
}
BENCHMARK(BM_Probe)->Unit(benchmark::kMillisecond);

void BM_StartToFirstStatus(benchmark::State& state) {
    ::setenv("BW_TEST_SOLVER_STATUSES", "1", 1);
    for (auto _ : state) {
        const Clock::time_point began = Clock::now();
        std::unique_ptr<bw::SolverRun> run = StartRun(state);
        if (!run) break;
        bool got = false;
        while (!got && !run->IsFinished())
            for (const bw::SolverRun::Event& e : run->ReadEvents(-1))
                got = got || e.kind == bw::SolverRun::Event::Status;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
        if (!got) state.SkipWithError("no status arrived");
        run.reset();  // ends and reaps the helper, outside the measured time
    }
    ::unsetenv("BW_TEST_SOLVER_STATUSES");
}
BENCHMARK(BM_StartToFirstStatus)->UseManualTime()->Unit(benchmark::kMillisecond);

// A whole solve with state.range(0) status texts, from start to the reaped helper.
void BM_SolveWithStatuses(benchmark::State& state) {
    const std::string count = std::to_string(state.range(0));
    ::setenv("BW_TEST_SOLVER_STATUSES", count.c_str(), 1);
    ::setenv("BW_TEST_SOLVER_SOLUTION", "rRR", 1);
    std::int64_t statuses = 0;
    for (auto _ : state) {
        std::unique_ptr<bw::SolverRun> run = StartRun(state);
        if (!run) break;
        int code = -1;
        while (!run->IsFinished())
            for (const bw::SolverRun::Event& e : run->ReadEvents(-1)) {
                if (e.kind == bw::SolverRun::Event::Status) ++statuses;
                else code = e.code;
            }
        if (code != 0) state.SkipWithError("the solve did not finish with 0");
    }
    state.SetItemsProcessed(statuses);
    state.counters["statuses"] = double(state.range(0));
    ::unsetenv("BW_TEST_SOLVER_STATUSES");
    ::unsetenv("BW_TEST_SOLVER_SOLUTION");
}
BENCHMARK(BM_SolveWithStatuses)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
