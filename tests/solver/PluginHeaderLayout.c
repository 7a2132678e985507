/* The plug-in header as a C compiler sees it, for the tests to compare with C++. */
#include <boxwright/solver_plugin.h>

#include <stddef.h>

size_t BwCStatusSize(void) { return sizeof(SolverStatus); }
size_t BwCStatusTextOffset(void) { return offsetof(SolverStatus, text); }
size_t BwCStatusReservedOffset(void) { return offsetof(SolverStatus, reserved); }
