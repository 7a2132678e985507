/* A plug-in that exports GetSolverName and Solve only. Its answers come from the
 * environment: BW_TEST_SOLVER_NAME, BW_TEST_SOLVER_RESULT, BW_TEST_SOLVER_SOLUTION and
 * BW_TEST_SOLVER_ECHO (TestPlugin.h says what each does). */
#include "TestPlugin.h"

BW_SOLVER_EXPORT int GetSolverName(char* buffer, int bufferSize) {
    return TestName(buffer, bufferSize, "Solve only");
}

BW_SOLVER_EXPORT int Solve(int width, int height, char** rows, char* solution, int solutionSize) {
    return TestAnswer(width, height, rows, NULL, NULL, solution, solutionSize);
}
