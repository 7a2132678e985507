/* What the test plug-ins share: answers configured through the environment, which the
 * helper process inherits from whoever starts the solve.
 *
 *   BW_TEST_SOLVER_NAME      the name GetSolverName writes (else the plug-in's own)
 *   BW_TEST_SOLVER_RESULT    the result code a solve returns (default 0)
 *   BW_TEST_SOLVER_SOLUTION  the letters a solve writes (default none)
 *   BW_TEST_SOLVER_ECHO      when "1", the solution is what the plug-in was given:
 *                            "<width>x<height> <solutionSize> <z|n>", for SolveEx also
 *                            " <status size>", then ":" and the board (Solve: the rows
 *                            joined by "|"); z when the solution buffer was all 0
 */
#ifndef BW_TEST_PLUGIN_H
#define BW_TEST_PLUGIN_H

#include <boxwright/solver_plugin.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static inline const char* TestEnv(const char* name, const char* fallback) {
    const char* value = getenv(name);
    return value ? value : fallback;
}

static inline int TestEnvInt(const char* name, int fallback) {
    const char* value = getenv(name);
    return value && *value ? atoi(value) : fallback;
}

/* Copies the name with its NUL only when it fits, as the contract asks. */
static inline int TestName(char* buffer, int bufferSize, const char* fallback) {
    const char* name = TestEnv("BW_TEST_SOLVER_NAME", fallback);
    const size_t length = strlen(name);
    if ((long)length + 1 > (long)bufferSize) return bufferSize;
    memcpy(buffer, name, length + 1);
    return (int)length + 1;
}

static inline int TestBufferIsZero(const char* solution, int solutionSize) {
    int i;
    for (i = 0; i < solutionSize; ++i)
        if (solution[i] != 0) return 0;
    return 1;
}

/* Appends text, keeping one byte for the NUL; 0 when it did not fit. */
static inline int TestAppend(char* solution, int solutionSize, size_t* used, const char* text,
                             size_t length) {
    if (*used + length + 1 > (size_t)solutionSize) return 0;
    memcpy(solution + *used, text, length);
    *used += length;
    solution[*used] = 0;
    return 1;
}

/* The configured answer: writes the solution (or the echo) and returns the code. */
static inline int TestAnswer(int width, int height, char** rows, const char* board,
                             const SolverStatus* status, char* solution, int solutionSize) {
    if (TestEnvInt("BW_TEST_SOLVER_ECHO", 0) == 1) {
        char prefix[64];
        size_t used = 0;
        int y;
        const int zero = TestBufferIsZero(solution, solutionSize);
        if (status)
            snprintf(prefix, sizeof prefix, "%dx%d %d %c %d:", width, height, solutionSize,
                     zero ? 'z' : 'n', status->size);
        else
            snprintf(prefix, sizeof prefix, "%dx%d %d %c:", width, height, solutionSize,
                     zero ? 'z' : 'n');
        if (!TestAppend(solution, solutionSize, &used, prefix, strlen(prefix))) return 5;
        if (board) {
            if (!TestAppend(solution, solutionSize, &used, board, strlen(board))) return 5;
        } else {
            for (y = 0; y < height; ++y) {
                if (y > 0 && !TestAppend(solution, solutionSize, &used, "|", 1)) return 5;
                if (!TestAppend(solution, solutionSize, &used, rows[y], (size_t)width)) return 5;
            }
        }
    } else {
        const char* letters = TestEnv("BW_TEST_SOLVER_SOLUTION", "");
        size_t used = 0;
        if (!TestAppend(solution, solutionSize, &used, letters, strlen(letters))) return 5;
    }
    return TestEnvInt("BW_TEST_SOLVER_RESULT", 0);
}

static inline void TestSleepMs(int ms) {
    struct timespec t;
    t.tv_sec = ms / 1000;
    t.tv_nsec = (long)(ms % 1000) * 1000000L;
    nanosleep(&t, NULL);
}

#endif
