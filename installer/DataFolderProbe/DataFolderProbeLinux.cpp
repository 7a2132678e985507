// The probe built for Linux: the game's own rule for the two application-data folders,
// so a test can hold it against the program.
#include "NsisPlugin.h"

#include "platform/Folders.h"

extern "C" BW_NSIS_EXPORT void DataFolderProbe(void* /*hwndParent*/, int stringSize, char* variables,
                                               BwNsisStackEntry** /*stackTop*/, void* /*extra*/) {
    // Nothing may escape into the installer.
    bool both = false;
    try {
        // The very values the game's start-up decides its storage mode from.
        const bw::SystemValues system = bw::QuerySystemValues();
        both = system.userDataFolder.has_value() && system.allUsersDataFolder.has_value();
    } catch (...) {
        both = false;
    }
    BwNsisSetVariable(variables, stringSize, 0, both ? "1" : "0");
}
