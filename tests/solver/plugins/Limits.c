/* A plug-in whose limits are 32 columns, 20 rows and 64 objects; it solves as
 * SolveOnly.so does (BW_TEST_SOLVER_NAME, _RESULT, _SOLUTION, _ECHO of TestPlugin.h).
 * Configure and ShowAbout leave the owner window they were given, as "%p", in the
 * environment variables BW_TEST_SOLVER_CONFIGURED and BW_TEST_SOLVER_ABOUT of the process
 * that called them. */
#include "TestPlugin.h"

BW_SOLVER_EXPORT int GetSolverName(char* buffer, int bufferSize) {
    return TestName(buffer, bufferSize, "Limited solver");
}

BW_SOLVER_EXPORT void GetConstraints(int* maxWidth, int* maxHeight, int* maxObjects) {
    *maxWidth = 32;
    *maxHeight = 20;
    *maxObjects = 64;
}

BW_SOLVER_EXPORT int Solve(int width, int height, char** rows, char* solution, int solutionSize) {
    return TestAnswer(width, height, rows, NULL, NULL, solution, solutionSize);
}

static void TestRecordOwner(const char* variable, void* ownerWindow) {
    char text[32];
    snprintf(text, sizeof text, "%p", ownerWindow);
    setenv(variable, text, 1);
}

BW_SOLVER_EXPORT void Configure(void* ownerWindow) {
    TestRecordOwner("BW_TEST_SOLVER_CONFIGURED", ownerWindow);
}

BW_SOLVER_EXPORT void ShowAbout(void* ownerWindow) {
    TestRecordOwner("BW_TEST_SOLVER_ABOUT", ownerWindow);
}
