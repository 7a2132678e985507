/* Kesmaru70Bridge.exe: the Windows half of Kesmaru70Stub, run under Wine. It starts the
 * windowed solver, types the level into its input box, presses its two commands, waits
 * for its end notice and reads the solution back. The stub decides the result code; this
 * program only reports what happened, one line at a time.
 *
 * Standard input, each line ending in LF:
 *   run COMMANDLINE      a path beginning with "/" is a Linux path of the program
 *   close 0|1            post a close message to the solver window at the end
 *   board WIDTH HEIGHT   followed by HEIGHT lines of exactly WIDTH board characters
 *   go
 * Standard output, one line per step, in this order:
 *   started | cannot-start ERROR
 *   idle
 *   window
 *   sent
 *   notice solved | notice unsolved
 *   then on a solved notice: no-control | no-sec | solution LETTERS
 *   closing              (when asked to close, not after no-control)
 *   end
 * When standard input ends before "end" (the stub was cancelled or killed), the bridge
 * ends at once and leaves the solver program as it is. Waiting has no time limit. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define SOLVER_TITLE "Plovast Automatic solver"
#define INPUT_CONTROL 1000
#define NOTICE_TEXT_CONTROL 0xFFFF
#define COMMAND_PREPARE 0xFFFF9C44u
#define COMMAND_SOLVE 0xFFFF9C46u
#define POLL_MS 10
#define NOTICE_TEXT_SIZE 10000
#define RESULT_TEXT_SIZE 10000 /* 9999 characters and the NUL */
#define MAX_SIDE 255

static HANDLE output;

static void Say(const char* text) {
    DWORD written = 0;
    WriteFile(output, text, (DWORD)strlen(text), &written, NULL);
}

static void SayLine(const char* text) {
    Say(text);
    Say("\n");
}

/* ---- The request --------------------------------------------------------------- */

static char* input;
static size_t inputLength, inputUsed;

/* Reads standard input until a line "go". False when it ends before. */
static int ReadRequest(HANDLE in) {
    size_t capacity = 4096;
    input = (char*)malloc(capacity);
    if (input == NULL) return 0;
    for (;;) {
        if (inputLength + 1 >= capacity) {
            char* bigger;
            if (capacity > (size_t)16 << 20) return 0;
            bigger = (char*)realloc(input, capacity * 2);
            if (bigger == NULL) return 0;
            input = bigger;
            capacity *= 2;
        }
        {
            DWORD got = 0;
            if (!ReadFile(in, input + inputLength, (DWORD)(capacity - 1 - inputLength), &got, NULL) ||
                got == 0)
                return 0;
            inputLength += got;
            input[inputLength] = '\0';
        }
        if (strncmp(input, "go\n", 3) == 0 || strstr(input, "\ngo\n") != NULL) return 1;
    }
}

/* The next line of the request, its LF replaced by NUL; NULL at the end. */
static char* NextLine(void) {
    char* line;
    char* end;
    if (inputUsed >= inputLength) return NULL;
    line = input + inputUsed;
    end = memchr(line, '\n', inputLength - inputUsed);
    if (end == NULL) return NULL;
    *end = '\0';
    inputUsed = (size_t)(end - input) + 1;
    return line;
}

/* ---- Cancellation ---------------------------------------------------------------- */

/* Nothing more is sent on standard input; its end means the stub is gone. */
static DWORD WINAPI WatchInput(LPVOID in) {
    char byte;
    DWORD got = 0;
    while (ReadFile((HANDLE)in, &byte, 1, &got, NULL) && got != 0) {
    }
    ExitProcess(3);
    return 0;
}

/* ---- Finding windows ------------------------------------------------------------- */

struct SolverSearch {
    DWORD processId;
    HWND found;
};

static BOOL CALLBACK FindSolverWindow(HWND window, LPARAM data) {
    struct SolverSearch* search = (struct SolverSearch*)data;
    char title[64];
    DWORD owner = 0;
    if (GetWindowTextA(window, title, (int)sizeof title) <= 0) return TRUE;
    if (strcmp(title, SOLVER_TITLE) != 0) return TRUE;
    /* Another program with the same title (an earlier solver left open) is not ours. */
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) return TRUE;
    search->found = window;
    return FALSE;
}

struct NoticeSearch {
    HWND solver;
    HWND found;
};

static BOOL CALLBACK FindNotice(HWND window, LPARAM data) {
    struct NoticeSearch* search = (struct NoticeSearch*)data;
    char title[512];
    if (GetWindow(window, GW_OWNER) != search->solver) return TRUE;
    /* A notice is shown once its controls are made: a hidden one may still lack its text. */
    if (!IsWindowVisible(window)) return TRUE;
    if (GetWindowTextA(window, title, (int)sizeof title) <= 0) return TRUE;
    if (strstr(title, "message") == NULL) return TRUE;
    search->found = window;
    return FALSE;
}

struct ChildSearch {
    HWND found;
};

/* A control whose identifier reads as 0xFFFF in its low word (-1 as well). */
static BOOL CALLBACK FindStaticChild(HWND window, LPARAM data) {
    struct ChildSearch* search = (struct ChildSearch*)data;
    if ((GetWindowLongPtrA(window, GWLP_ID) & 0xFFFF) != NOTICE_TEXT_CONTROL) return TRUE;
    search->found = window;
    return FALSE;
}

/* ---- The solver program ---------------------------------------------------------- */

/* The command line to start: a Linux path becomes the Windows path Wine gives it, quoted;
 * anything else is taken as a Windows command line as it is. */
static WCHAR* CommandLineOf(const char* path) {
    WCHAR* line;
    if (path[0] == '/') {
        typedef WCHAR*(CDECL * DosName)(const char*);
        DosName dosName = (DosName)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                                         "wine_get_dos_file_name");
        WCHAR* dos = dosName != NULL ? dosName(path) : NULL;
        size_t length;
        if (dos == NULL) return NULL;
        length = wcslen(dos);
        line = (WCHAR*)malloc((length + 3) * sizeof(WCHAR));
        if (line != NULL) {
            line[0] = L'"';
            memcpy(line + 1, dos, length * sizeof(WCHAR));
            line[length + 1] = L'"';
            line[length + 2] = L'\0';
        }
        HeapFree(GetProcessHeap(), 0, dos);
        return line;
    }
    {
        int count = MultiByteToWideChar(CP_ACP, 0, path, -1, NULL, 0);
        if (count <= 0) return NULL;
        line = (WCHAR*)malloc((size_t)count * sizeof(WCHAR));
        if (line != NULL) MultiByteToWideChar(CP_ACP, 0, path, -1, line, count);
        return line;
    }
}

int main(void) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    const char* commandLine = NULL;
    int closeSolver = 1, width = 0, height = 0, y;
    char** rows = NULL;
    char* line;
    WCHAR* wideLine;
    STARTUPINFOW startup;
    PROCESS_INFORMATION process;
    struct SolverSearch solverSearch;
    struct NoticeSearch noticeSearch;
    HWND solver, control;
    char* noticeText;
    int solved;

    output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!ReadRequest(in)) return 2;
    while ((line = NextLine()) != NULL) {
        if (strncmp(line, "run ", 4) == 0) {
            commandLine = line + 4;
        } else if (strncmp(line, "close ", 6) == 0) {
            closeSolver = atoi(line + 6) != 0;
        } else if (strncmp(line, "board ", 6) == 0) {
            if (sscanf(line + 6, "%d %d", &width, &height) != 2 || width <= 0 || height <= 0 ||
                width > MAX_SIDE || height > MAX_SIDE)
                return 2;
            rows = (char**)calloc((size_t)height, sizeof(char*));
            if (rows == NULL) return 2;
            for (y = 0; y < height; ++y) {
                rows[y] = NextLine();
                if (rows[y] == NULL || strlen(rows[y]) != (size_t)width) return 2;
            }
        } else if (strcmp(line, "go") == 0) {
            break;
        } else {
            return 2;
        }
    }
    if (commandLine == NULL || rows == NULL) return 2;
    CreateThread(NULL, 0, WatchInput, (LPVOID)in, 0, NULL);

    /* A normal window and no inherited handles. */
    wideLine = CommandLineOf(commandLine);
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    if (wideLine == NULL ||
        !CreateProcessW(NULL, wideLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        char text[64];
        snprintf(text, sizeof text, "cannot-start %lu", (unsigned long)GetLastError());
        SayLine(text);
        return 0;
    }
    SayLine("started");
    WaitForInputIdle(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    SayLine("idle");

    /* The window may come a little after the program turned idle. */
    solverSearch.processId = process.dwProcessId;
    for (;;) {
        solverSearch.found = NULL;
        EnumWindows(FindSolverWindow, (LPARAM)&solverSearch);
        solver = solverSearch.found;
        control = solver != NULL ? GetDlgItem(solver, INPUT_CONTROL) : NULL;
        if (control != NULL) break;
        Sleep(POLL_MS);
    }
    SayLine("window");

    for (y = 0; y < height; ++y) {
        int x;
        for (x = 0; x < width; ++x)
            SendMessageA(control, WM_CHAR, (WPARAM)(unsigned char)rows[y][x], 0);
        SendMessageA(control, WM_CHAR, 13, 0);
    }
    SendMessageA(solver, WM_COMMAND, (WPARAM)COMMAND_PREPARE, 0);
    SendMessageA(solver, WM_COMMAND, (WPARAM)COMMAND_SOLVE, 0);
    SayLine("sent");

    noticeText = (char*)calloc(NOTICE_TEXT_SIZE, 1);
    if (noticeText == NULL) return 2;
    noticeSearch.solver = solver;
    for (;;) {
        noticeSearch.found = NULL;
        EnumWindows(FindNotice, (LPARAM)&noticeSearch);
        if (noticeSearch.found != NULL) break;
        Sleep(POLL_MS);
    }
    {
        HWND text = GetDlgItem(noticeSearch.found, NOTICE_TEXT_CONTROL);
        if (text == NULL) {
            struct ChildSearch child = {NULL};
            EnumChildWindows(noticeSearch.found, FindStaticChild, (LPARAM)&child);
            text = child.found;
        }
        if (text != NULL) SendMessageA(text, WM_GETTEXT, NOTICE_TEXT_SIZE, (LPARAM)noticeText);
        noticeText[NOTICE_TEXT_SIZE - 1] = '\0';
        solved = strstr(noticeText, "Solved") != NULL;
    }
    PostMessageA(noticeSearch.found, WM_CLOSE, 0, 0);
    SayLine(solved ? "notice solved" : "notice unsolved");

    if (solved) {
        char* result;
        char* after;
        control = GetDlgItem(solver, INPUT_CONTROL);
        if (control == NULL || !IsWindow(control)) {
            /* Left open: the program is not in the state this bridge knows. */
            SayLine("no-control");
            SayLine("end");
            return 0;
        }
        result = (char*)calloc(RESULT_TEXT_SIZE, 1);
        if (result == NULL) return 2;
        SendMessageA(control, WM_GETTEXT, RESULT_TEXT_SIZE, (LPARAM)result);
        result[RESULT_TEXT_SIZE - 1] = '\0';
        after = strstr(result, "sec\r\n");
        if (after == NULL) {
            SayLine("no-sec");
        } else {
            char* from = after + 5;
            char* to = from;
            char* at;
            for (at = from; *at != '\0'; ++at)
                if (*at != '\r' && *at != '\n') *to++ = *at;
            *to = '\0';
            Say("solution ");
            SayLine(from);
        }
    }
    if (closeSolver) {
        PostMessageA(solver, WM_CLOSE, 0, 0);
        SayLine("closing");
    }
    SayLine("end");
    return 0;
}
