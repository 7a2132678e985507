/* A plug-in whose Terminate answers 0, "told to stop", but whose Solve never stops: the
 * host has to end it after its grace time. The environment only names it
 * (BW_TEST_SOLVER_NAME). */
#include "EndlessSolve.h"

BW_SOLVER_EXPORT int GetSolverName(char* buffer, int bufferSize) {
    return TestName(buffer, bufferSize, "Deaf solver");
}

BW_SOLVER_EXPORT int Terminate(void) { return 0; }
