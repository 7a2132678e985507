// The program's own application, so events reach its error handling as they do in the game.
#include "app/ErrorReporting.h"
#include "support/QtEnvironment.h"

BW_QT_TEST_ENVIRONMENT_OF("bw_app_tests", ::bw::Application)
