/* A DataFolderProbe that breaks one rule of installer plug-ins, chosen by the environment
 * variable BW_FAULTY_PROBE, so the installer's own checks can be seen to catch it:
 *   push      leaves an entry of its own on the argument stack
 *   pop       takes the caller's entry off the stack
 *   numbered  writes $1 as well
 *   beyond    writes the variable after the 25 numbered ones
 * With BW_FAULTY_PROBE=none it breaks nothing but answers "0", as a system that names no
 * per-user folder would, so that the installer's program-folder layout is seen too. */
#include <windows.h>

#include "NsisPlugin.h"

static void CopyText(char* target, const char* text) {
    while ((*target++ = *text++) != '\0') {
    }
}

BW_NSIS_EXPORT void BW_NSIS_CDECL DataFolderProbe(void* hwndParent, int stringSize, char* variables,
                                                  BwNsisStackEntry** stackTop, void* extra) {
    (void)hwndParent;
    (void)extra;
    char fault[16] = "";
    GetEnvironmentVariableA("BW_FAULTY_PROBE", fault, sizeof fault);
    CopyText(variables, lstrcmpA(fault, "none") == 0 ? "0" : "1");
    if (lstrcmpA(fault, "push") == 0) {
        BwNsisStackEntry* entry = (BwNsisStackEntry*)GlobalAlloc(GPTR, sizeof(BwNsisStackEntry) + stringSize);
        if (entry != NULL) {
            CopyText(entry->text, "pushed");
            entry->next = *stackTop;
            *stackTop = entry;
        }
    } else if (lstrcmpA(fault, "pop") == 0) {
        if (*stackTop != NULL) *stackTop = (*stackTop)->next;
    } else if (lstrcmpA(fault, "numbered") == 0) {
        CopyText(variables + 1 * stringSize, "faulty");
    } else if (lstrcmpA(fault, "beyond") == 0) {
        CopyText(variables + (long)BwNsisVariableCount * stringSize, "faulty");
    }
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
