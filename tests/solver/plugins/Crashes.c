/* A plug-in whose Solve crashes with a write through a null pointer. The environment
 * only names it (BW_TEST_SOLVER_NAME). */
#include "TestPlugin.h"

static int* volatile nowhere = NULL;

BW_SOLVER_EXPORT int GetSolverName(char* buffer, int bufferSize) {
    return TestName(buffer, bufferSize, "Crashing solver");
}

BW_SOLVER_EXPORT int Solve(int width, int height, char** rows, char* solution, int solutionSize) {
    (void)rows;
    (void)solution;
    (void)solutionSize;
    *nowhere = width + height;
    return 0;
}
