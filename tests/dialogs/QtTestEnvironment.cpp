// The Qt application of this test program.
#include "support/QtEnvironment.h"

BW_QT_TEST_ENVIRONMENT("bw_dialogs_tests")
