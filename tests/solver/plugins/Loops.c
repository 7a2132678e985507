/* A plug-in whose Solve never returns and which has no Terminate: the host can only end
 * it by force. The environment only names it (BW_TEST_SOLVER_NAME). */
#include "EndlessSolve.h"

BW_SOLVER_EXPORT int GetSolverName(char* buffer, int bufferSize) {
    return TestName(buffer, bufferSize, "Endless solver");
}
