/* What an installer plug-in of the NSIS installer system sees of its caller: the calling
 * convention, the argument list and the installer's variables. Plain C, so the Windows
 * DLL needs no C++ runtime; the native build of the probe includes it from C++. */
#ifndef BW_NSIS_PLUGIN_H
#define BW_NSIS_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

/* One entry of the installer's argument stack: a list from the top down. The probe keeps
 * the stack as it found it; the type is here so that the argument has its real type. */
typedef struct BwNsisStackEntry {
    struct BwNsisStackEntry* next;
    char text[1]; /* stringSize bytes in the real entry */
} BwNsisStackEntry;

/* The installer has 25 numbered variables: $0 to $9, $R0 to $R9 and five of its own. */
enum { BwNsisVariableCount = 25 };

#if defined(_WIN32)
#define BW_NSIS_EXPORT __declspec(dllexport)
#define BW_NSIS_CDECL __cdecl
#else
#define BW_NSIS_EXPORT __attribute__((visibility("default")))
#define BW_NSIS_CDECL
#endif

/* Writes text into variable `index`. Only indexes 0 to 24 and a non-null text are written;
 * the copy has no length check, so the text must be shorter than stringSize. */
static inline void BwNsisSetVariable(char* variables, int stringSize, int index, const char* text) {
    if (variables == 0 || text == 0 || index < 0 || index >= BwNsisVariableCount) return;
    char* target = variables + (long)index * stringSize;
    while ((*target++ = *text++) != '\0') {
    }
}

/* The installer's question: are there both a per-user and an all-users application-data
 * folder? $0 becomes "1" or "0". The caller removes the arguments (cdecl). */
BW_NSIS_EXPORT void BW_NSIS_CDECL DataFolderProbe(void* hwndParent, int stringSize, char* variables,
                                                  BwNsisStackEntry** stackTop, void* extra);

#ifdef __cplusplus
}
#endif

#endif
