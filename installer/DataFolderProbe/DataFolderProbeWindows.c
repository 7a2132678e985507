/* The probe as the Windows installer loads it: asks the shell for the two folders. */
#define COBJMACROS
#include <windows.h>
#include <shlobj.h>

#include "NsisPlugin.h"

/* The location list goes back to the shell's own allocator, as the shell asks. */
static void FreeLocation(LPITEMIDLIST location) {
    IMalloc* allocator = NULL;
    if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator != NULL) {
        IMalloc_Free(allocator, location);
        IMalloc_Release(allocator);
    }
}

/* Only whether the shell names the folder: it is neither looked for on disk nor made. */
static int ShellNamesFolder(int folder) {
    LPITEMIDLIST location = NULL;
    if (FAILED(SHGetSpecialFolderLocation(NULL, folder, &location)) || location == NULL) return 0;
    FreeLocation(location);
    return 1;
}

BW_NSIS_EXPORT void BW_NSIS_CDECL DataFolderProbe(void* hwndParent, int stringSize, char* variables,
                                                  BwNsisStackEntry** stackTop, void* extra) {
    (void)hwndParent;
    (void)stackTop;
    (void)extra;
    const int both = ShellNamesFolder(CSIDL_APPDATA) && ShellNamesFolder(CSIDL_COMMON_APPDATA);
    BwNsisSetVariable(variables, stringSize, 0, both ? "1" : "0");
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
