/* The contract between Boxwright and a solver plug-in.
 *
 * A plug-in is a shared library ("*.so") placed in the solvers folder beside the game.
 * Boxwright opens it by its path and looks up each function below by its exact,
 * undecorated name; a plug-in exports only what it supports (at least one of Solve and
 * SolveEx). Include this header in the plug-in's sources so that the definitions get C
 * linkage, and export them with BW_SOLVER_EXPORT (default visibility), for example:
 *
 *     #include <boxwright/solver_plugin.h>
 *     BW_SOLVER_EXPORT int Solve(int width, int height, char** rows, char* solution,
 *                                int solutionSize) { ... }
 *
 * Threads. Solve and SolveEx run on a worker thread of their own; every other export
 * runs on the host's main thread. Terminate is called on the main thread while Solve or
 * SolveEx is still running: it must only ask the solve to stop and return at once; the
 * solve then returns its code (BW_SOLVER_GIVE_UP when it stopped without a solution).
 * A plug-in without Terminate, or whose Terminate answers non-zero, is ended by force,
 * so it must tolerate being killed in the middle of a solve. At most one solve runs at a
 * time in one process.
 *
 * Buffers. The host owns every buffer it passes; each is valid only during the call.
 * In Boxwright a solve runs in a helper process (boxwright-solver-host), so a plug-in
 * that crashes or hangs ends that process, not the game.
 *
 * This header is C (C99 or later) and C++.
 */
#ifndef BOXWRIGHT_SOLVER_PLUGIN_H
#define BOXWRIGHT_SOLVER_PLUGIN_H

#include <stddef.h>

#ifdef __cplusplus
#define BW_SOLVER_EXTERN_C extern "C"
#else
#define BW_SOLVER_EXTERN_C
#endif

#if defined(__GNUC__) || defined(__clang__)
#define BW_SOLVER_EXPORT BW_SOLVER_EXTERN_C __attribute__((visibility("default")))
#else
#define BW_SOLVER_EXPORT BW_SOLVER_EXTERN_C
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Sizes ------------------------------------------------------------------------ */

/* The solution buffer handed to Solve and SolveEx. */
#define BW_SOLVER_SOLUTION_SIZE 10000
/* The buffers handed to GetSolverName: menus, the settings list and the name a saved
 * solution carries get 100 bytes, the progress window's title 200. */
#define BW_SOLVER_NAME_SIZE 100
#define BW_SOLVER_CAPTION_NAME_SIZE 200
/* The status record and its text field. */
#define BW_SOLVER_STATUS_SIZE 292
#define BW_SOLVER_STATUS_TEXT_SIZE 260

/* ---- Board characters --------------------------------------------------------------
 * The level as the plug-in receives it, put back to its start: width x height
 * characters, row by row from the top, each row from left to right. Squares outside the
 * level are walls. */
#define BW_BOARD_WALL '#'
#define BW_BOARD_GROUND ' '
#define BW_BOARD_STORE '.'
#define BW_BOARD_OBJECT '$'
#define BW_BOARD_OBJECT_STORE '*'
#define BW_BOARD_MOVER '@'
#define BW_BOARD_MOVER_STORE '+'

/* ---- Result codes of Solve and SolveEx ---------------------------------------------- */
enum {
    BW_SOLVER_OK = 0,                    /* done; the solution buffer holds the solution,
                                            or is empty when none was produced */
    BW_SOLVER_CONSTRAINTS_NOT_MET = 1,   /* the level exceeds the plug-in's limits */
    BW_SOLVER_INVALID = 2,               /* the level is not valid for the solver */
    BW_SOLVER_IMPOSSIBLE = 3,            /* the level has no solution */
    BW_SOLVER_GIVE_UP = 4,               /* gave up, was stopped, or ended without one */
    BW_SOLVER_SOLUTION_TOO_LONG = 5,     /* the solution does not fit the buffer */
    BW_SOLVER_INVALID_CONFIGURATION = 6, /* not configured, or its solver cannot start */
    BW_SOLVER_FAILURE = 7                /* any other failure (8 and 9 read as 4) */
};

/* ---- The status record (SolveEx only) ----------------------------------------------
 * 292 bytes, owned by the host and valid until SolveEx returns. */
typedef struct SolverStatus {
    int size;           /* offset 0: 292 */
    char reserved[28];  /* offset 4: 0 on entry */
    char text[BW_SOLVER_STATUS_TEXT_SIZE];  /* offset 32: NUL-terminated status text */
} SolverStatus;

#ifdef __cplusplus
static_assert(sizeof(int) == 4, "int must be 32 bits");
static_assert(sizeof(SolverStatus) == BW_SOLVER_STATUS_SIZE, "SolverStatus is 292 bytes");
static_assert(offsetof(SolverStatus, reserved) == 4, "reserved at offset 4");
static_assert(offsetof(SolverStatus, text) == 32, "status text at offset 32");
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(sizeof(int) == 4, "int must be 32 bits");
_Static_assert(sizeof(SolverStatus) == BW_SOLVER_STATUS_SIZE, "SolverStatus is 292 bytes");
_Static_assert(offsetof(SolverStatus, reserved) == 4, "reserved at offset 4");
_Static_assert(offsetof(SolverStatus, text) == 32, "status text at offset 32");
#else
typedef char bw_solver_status_size_check[sizeof(SolverStatus) == BW_SOLVER_STATUS_SIZE ? 1 : -1];
typedef char bw_solver_status_text_check[offsetof(SolverStatus, text) == 32 ? 1 : -1];
#endif

/* The notify function handed to SolveEx. Call it from the thread that runs SolveEx,
 * as often as you like, after changing status->text; it returns (always 0) once the
 * host has shown the text, so the text may be changed again as soon as it returns. */
typedef int (*SolverNotifyFunction)(void);

/* ---- The exports -------------------------------------------------------------------- */

/* Optional. Writes a NUL-terminated display name of at most bufferSize bytes, NUL
 * included. A name that does not fit is not written at all (the host clears the buffer
 * before each call, so such a plug-in shows an empty name). The result is ignored.
 * Without it the host names the plug-in by its file name. Main thread. */
int GetSolverName(char* buffer, int bufferSize);
typedef int (*GetSolverNameFunction)(char* buffer, int bufferSize);

/* Optional. Writes all three limits; 0 means no limit. The host does not start a solve
 * when a limit is not 0 and the level is wider, higher, or has more objects (squares
 * "$" and "*"). Main thread. */
void GetConstraints(int* maxWidth, int* maxHeight, int* maxObjects);
typedef void (*GetConstraintsFunction)(int* maxWidth, int* maxHeight, int* maxObjects);

/* One of Solve and SolveEx is required; SolveEx is used when both exist.
 * rows: height pointers, each to exactly width board characters, no terminator.
 * solution: solutionSize (10000) bytes, all 0 on entry. On success write the move
 * letters (u d l r for steps, U D L R for pushes; a digit repeats the next letter;
 * blanks and line breaks are ignored) from the start, NUL-terminated, and return
 * BW_SOLVER_OK. Worker thread. */
int Solve(int width, int height, char** rows, char* solution, int solutionSize);
typedef int (*SolveFunction)(int width, int height, char** rows, char* solution,
                             int solutionSize);

/* As Solve, with the board as one block of width x height characters followed by a
 * NUL, and a status record with the function that shows its text. Worker thread. */
int SolveEx(int width, int height, const char* board, char* solution, int solutionSize,
            SolverStatus* status, SolverNotifyFunction notify);
typedef int (*SolveExFunction)(int width, int height, const char* board, char* solution,
                               int solutionSize, SolverStatus* status,
                               SolverNotifyFunction notify);

/* Optional. Asks the running solve to stop and returns at once: 0 when it was told to
 * stop; any other answer makes the host end the solve by force. Main thread, while the
 * solve runs on the worker thread. */
int Terminate(void);
typedef int (*TerminateFunction)(void);

/* Optional. Show a modal configuration window or about box and return when it closes.
 * ownerWindow is opaque: the window of the host to own the plug-in's window (in
 * Boxwright a QWidget*), or null. Any result is ignored. Main thread, in the game's
 * own process. */
void Configure(void* ownerWindow);
typedef void (*ConfigureFunction)(void* ownerWindow);
void ShowAbout(void* ownerWindow);
typedef void (*ShowAboutFunction)(void* ownerWindow);

#ifdef __cplusplus
}
#endif

#endif /* BOXWRIGHT_SOLVER_PLUGIN_H */
