// The probe built for Linux: the game's own rule for the two application-data folders,
// so a test can hold it against the program.
#include "NsisPlugin.h"

#include "platform/Folders.h"

extern "C" BW_NSIS_EXPORT void DataFolderProbe(void* /*hwndParent*/, int stringSize, char* variables,
                                               BwNsisStackEntry** /*stackTop*/, void* /*extra*/) {
    // Nothing may escape into the installer.
    bool both = false;
    try {
        both = bw::UserDataFolder(bw::ProcessEnvironment()).has_value() &&
               bw::AllUsersDataFolder().has_value();
    } catch (...) {
        both = false;
    }
    BwNsisSetVariable(variables, stringSize, 0, both ? "1" : "0");
}
