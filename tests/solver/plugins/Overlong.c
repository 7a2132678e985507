/* A plug-in that claims a solution longer than the buffer holds: it fills all
 * solutionSize bytes with letters, leaving no NUL inside the buffer, and answers 0. It
 * stays inside the buffer, so only the missing end tells. The environment only names it
 * (BW_TEST_SOLVER_NAME). */
#include "TestPlugin.h"

BW_SOLVER_EXPORT int GetSolverName(char* buffer, int bufferSize) {
    return TestName(buffer, bufferSize, "Overlong solver");
}

BW_SOLVER_EXPORT int Solve(int width, int height, char** rows, char* solution, int solutionSize) {
    (void)width;
    (void)height;
    (void)rows;
    memset(solution, 'r', (size_t)solutionSize);
    return 0;
}
