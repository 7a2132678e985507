/* A plug-in with SolveEx, status texts and Terminate. It also exports Solve, which a host
 * must never call when SolveEx exists: Solve answers 0 with the letters "Solve was used".
 *
 * Environment (besides those of TestPlugin.h: BW_TEST_SOLVER_NAME, BW_TEST_SOLVER_RESULT,
 * BW_TEST_SOLVER_SOLUTION, BW_TEST_SOLVER_ECHO):
 *   BW_TEST_SOLVER_STATUSES   how many status texts to send: "Status 1", "Status 2", ...
 *   BW_TEST_SOLVER_DELAY_MS   milliseconds to wait before each status and before the end
 *   BW_TEST_SOLVER_WAIT       when "1", keeps running after the statuses until Terminate
 *                             is called, then returns 4 with no solution
 *   BW_TEST_SOLVER_TERMINATE  what Terminate answers (default 0, "told to stop")
 * A solve told to stop returns 4 at the next status or wait. */
#include "TestPlugin.h"

#include <stdatomic.h>

/* Set by Terminate on the host's main thread, read by the solving thread. */
static atomic_int stopRequested;

BW_SOLVER_EXPORT int GetSolverName(char* buffer, int bufferSize) {
    return TestName(buffer, bufferSize, "SolveEx test solver");
}

BW_SOLVER_EXPORT int Solve(int width, int height, char** rows, char* solution, int solutionSize) {
    size_t used = 0;
    (void)width;
    (void)height;
    (void)rows;
    TestAppend(solution, solutionSize, &used, "Solve was used", 14);
    return 0;
}

BW_SOLVER_EXPORT int SolveEx(int width, int height, const char* board, char* solution,
                             int solutionSize, SolverStatus* status, SolverNotifyFunction notify) {
    const int statuses = TestEnvInt("BW_TEST_SOLVER_STATUSES", 0);
    const int delay = TestEnvInt("BW_TEST_SOLVER_DELAY_MS", 0);
    int i;
    /* The echo reports the record as the host handed it over. */
    const int answer = TestAnswer(width, height, NULL, board, status, solution, solutionSize);
    for (i = 1; i <= statuses; ++i) {
        if (delay > 0) TestSleepMs(delay);
        if (stopRequested) break;
        snprintf(status->text, sizeof status->text, "Status %d", i);
        notify();
    }
    if (TestEnvInt("BW_TEST_SOLVER_WAIT", 0) == 1)
        while (!stopRequested) TestSleepMs(1);
    else if (delay > 0 && !stopRequested)
        TestSleepMs(delay);
    if (stopRequested) {
        memset(solution, 0, (size_t)solutionSize);
        return BW_SOLVER_GIVE_UP;
    }
    return answer;
}

BW_SOLVER_EXPORT int Terminate(void) {
    const int answer = TestEnvInt("BW_TEST_SOLVER_TERMINATE", 0);
    if (answer == 0) stopRequested = 1;
    return answer;
}
