/* A plug-in that only has a name: it is listed, but cannot solve. BW_TEST_SOLVER_NAME
 * names it. */
#include "TestPlugin.h"

BW_SOLVER_EXPORT int GetSolverName(char* buffer, int bufferSize) {
    return TestName(buffer, bufferSize, "Nameplate");
}
