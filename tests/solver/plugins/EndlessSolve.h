/* The Solve of a plug-in that never ends a solve by itself: it only sleeps, so the host
 * has to end it. Included by one source of a plug-in, which it gives its Solve. */
#ifndef BW_TEST_ENDLESS_SOLVE_H
#define BW_TEST_ENDLESS_SOLVE_H

#include "TestPlugin.h"

BW_SOLVER_EXPORT int Solve(int width, int height, char** rows, char* solution, int solutionSize) {
    (void)width;
    (void)height;
    (void)rows;
    (void)solution;
    (void)solutionSize;
    for (;;) TestSleepMs(10);
}

#endif
