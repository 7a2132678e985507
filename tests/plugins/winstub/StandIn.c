/* A stand-in for the windowed solver program, for the tests of Kesmaru70Stub under Wine.
 * A real Win32 window titled "Plovast Automatic solver" with an edit control 1000 that
 * takes the typed level; command 40004 takes the level from it, 40006 solves it with a
 * small breadth-first search and, a moment later, shows an end notice owned by the window
 * (title "Solver message", static text 0xFFFF). The result text is a line ending in
 * "sec" and the solution over lines of a few letters.
 *
 * Environment:
 *   BW_STANDIN_REPORT  Windows path of a file that gets one line per event
 *   BW_STANDIN_QUIT    Windows path of a file whose existence closes the window
 *   BW_STANDIN_MODE    solve (default), unsolved (notice without "Solved"), nosec (result
 *                      text without the "sec" line), nocontrol (the edit control is gone
 *                      before the notice), silent (no notice at all)
 *   BW_STANDIN_WRAP    letters per line of the solution (default 4)
 * The window closes by itself after two minutes, so no test leaves it behind. */
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define INPUT_CONTROL 1000
#define COMMAND_PREPARE 40004
#define COMMAND_SOLVE 40006
#define TIMER_NOTICE 1
#define TIMER_WATCH 2
#define MAX_SQUARES 64
#define MAX_STATES 400000

static char reportPath[MAX_PATH], quitPath[MAX_PATH], mode[32] = "solve";
static int wrap = 4;
static HWND solverWindow, inputBox;
static int watchTicks;

static void Report(const char* text) {
    HANDLE file;
    DWORD written;
    if (reportPath[0] == '\0') return;
    file = CreateFileA(reportPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    WriteFile(file, text, (DWORD)strlen(text), &written, NULL);
    WriteFile(file, "\n", 1, &written, NULL);
    CloseHandle(file);
}

/* ---- The level and its search ---------------------------------------------------- */

static int width, height, prepared;
static char board[8192];

/* Takes the rows typed into the box: CR LF after each, all of one width. */
static int TakeLevel(const char* text) {
    int w = 0, h = 0, x = 0, n = 0;
    const char* at;
    for (at = text; *at != '\0'; ++at) {
        if (*at == '\r') continue;
        if (*at == '\n') {
            if (h == 0) w = x;
            else if (x != w) return 0;
            ++h;
            x = 0;
            continue;
        }
        if (n >= (int)sizeof board - 1) return 0;
        board[n++] = *at;
        ++x;
    }
    if (x != 0 || h == 0 || w == 0) return 0;
    board[n] = '\0';
    width = w;
    height = h;
    return 1;
}

struct State {
    uint64_t objects;
    int mover;
    int parent;
    char letter;
};

static struct State* states;
static int* table;
static int tableSize;

static uint64_t Mix(uint64_t objects, int mover) {
    uint64_t h = objects * 0x9E3779B97F4A7C15ull ^ (uint64_t)mover * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 29);
}

/* Index of the state, adding it when new; -1 when it was known or the table is full. */
static int Add(int count, uint64_t objects, int mover, int parent, char letter) {
    int slot = (int)(Mix(objects, mover) & (uint64_t)(tableSize - 1));
    while (table[slot] >= 0) {
        const struct State* s = &states[table[slot]];
        if (s->objects == objects && s->mover == mover) return -1;
        slot = (slot + 1) & (tableSize - 1);
    }
    if (count >= MAX_STATES) return -1;
    table[slot] = count;
    states[count].objects = objects;
    states[count].mover = mover;
    states[count].parent = parent;
    states[count].letter = letter;
    return count;
}

/* A shortest line of moves into *solution; 0 when there is none (or the level is too big). */
static int Search(char* solution, size_t size) {
    const int dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
    const char steps[4] = {'u', 'd', 'l', 'r'}, pushes[4] = {'U', 'D', 'L', 'R'};
    uint64_t objects = 0, stores = 0;
    int mover = -1, i, count = 0, head = 0, found = -1;
    if (width * height > MAX_SQUARES) return 0;
    for (i = 0; i < width * height; ++i) {
        const char c = board[i];
        if (c == '$' || c == '*') objects |= 1ull << i;
        if (c == '.' || c == '*' || c == '+') stores |= 1ull << i;
        if (c == '@' || c == '+') mover = i;
    }
    if (mover < 0) return 0;
    tableSize = 1 << 20;
    states = (struct State*)malloc(sizeof(struct State) * MAX_STATES);
    table = (int*)malloc(sizeof(int) * (size_t)tableSize);
    if (states == NULL || table == NULL) return 0;
    memset(table, 0xFF, sizeof(int) * (size_t)tableSize);
    count = Add(0, objects, mover, -1, 0) + 1;
    while (head < count && found < 0) {
        const struct State s = states[head];
        if ((s.objects & ~stores) == 0) {
            found = head;
            break;
        }
        for (i = 0; i < 4; ++i) {
            const int x = s.mover % width + dx[i], y = s.mover / width + dy[i];
            int next, added;
            uint64_t moved = s.objects;
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            next = y * width + x;
            if (board[next] == '#') continue;
            if (s.objects & (1ull << next)) {
                const int bx = x + dx[i], by = y + dy[i];
                int beyond;
                if (bx < 0 || by < 0 || bx >= width || by >= height) continue;
                beyond = by * width + bx;
                if (board[beyond] == '#' || (s.objects & (1ull << beyond))) continue;
                moved = (moved & ~(1ull << next)) | (1ull << beyond);
                added = Add(count, moved, next, head, pushes[i]);
            } else {
                added = Add(count, moved, next, head, steps[i]);
            }
            if (added >= 0) ++count;
        }
        ++head;
    }
    if (found >= 0) {
        size_t length = 0, k;
        for (i = found; states[i].parent >= 0; i = states[i].parent) ++length;
        if (length + 1 > size) found = -1;
        else {
            solution[length] = '\0';
            for (i = found, k = length; states[i].parent >= 0; i = states[i].parent)
                solution[--k] = states[i].letter;
        }
    }
    free(states);
    free(table);
    return found >= 0;
}

/* ---- Windows ---------------------------------------------------------------------- */

static int solvedNow;

static LRESULT CALLBACK NoticeProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_CLOSE) {
        Report("notice closed");
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

static void ShowNotice(void) {
    HWND notice = CreateWindowExA(0, "BwStandInNotice", "Solver message",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 80, 80,
                                  240, 100, solverWindow, NULL, GetModuleHandleA(NULL), NULL);
    CreateWindowExA(0, "STATIC", solvedNow ? "Solved" : "No solution found",
                    WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, notice, (HMENU)(UINT_PTR)0xFFFF,
                    GetModuleHandleA(NULL), NULL);
    ShowWindow(notice, SW_SHOWNORMAL);
    Report("notice shown");
}

static void SolveNow(void) {
    static char solution[4096];
    static char text[8192];
    char* at = text;
    size_t i, length;
    solvedNow = prepared && strcmp(mode, "unsolved") != 0 && Search(solution, sizeof solution);
    if (solvedNow) {
        if (strcmp(mode, "nosec") != 0) at += sprintf(at, "Solved in 0.01 sec\r\n");
        else at += sprintf(at, "Solved\r\n");
        length = strlen(solution);
        for (i = 0; i < length; ++i) {
            *at++ = solution[i];
            if ((int)((i + 1) % (size_t)wrap) == 0 && i + 1 < length) {
                *at++ = '\r';
                *at++ = '\n';
            }
        }
        *at = '\0';
        SetWindowTextA(inputBox, text);
        Report(solution);
    }
    if (strcmp(mode, "nocontrol") == 0) DestroyWindow(inputBox);
    /* The notice comes a little later, as after a real search; never when silent. */
    if (strcmp(mode, "silent") != 0) SetTimer(solverWindow, TIMER_NOTICE, 200, NULL);
}

static LRESULT CALLBACK SolverProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(w) == COMMAND_PREPARE) {
            static char text[8192];
            char line[8300];
            GetWindowTextA(inputBox, text, (int)sizeof text);
            prepared = TakeLevel(text);
            snprintf(line, sizeof line, "typed %d %d %s", prepared ? width : 0, prepared ? height : 0,
                     prepared ? board : "");
            Report(line);
            return 0;
        }
        if (LOWORD(w) == COMMAND_SOLVE) {
            Report("solve");
            SolveNow();
            return 0;
        }
        break;
    case WM_TIMER:
        if (w == TIMER_NOTICE) {
            KillTimer(window, TIMER_NOTICE);
            ShowNotice();
        } else if (w == TIMER_WATCH) {
            if (++watchTicks > 1200 ||
                (quitPath[0] != '\0' && GetFileAttributesA(quitPath) != INVALID_FILE_ATTRIBUTES))
                DestroyWindow(window);
        }
        return 0;
    case WM_DESTROY:
        Report("closed");
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, w, l);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    WNDCLASSA solverClass, noticeClass;
    MSG message;
    char wrapText[16];
    (void)previous;
    (void)commandLine;
    GetEnvironmentVariableA("BW_STANDIN_REPORT", reportPath, sizeof reportPath);
    GetEnvironmentVariableA("BW_STANDIN_QUIT", quitPath, sizeof quitPath);
    GetEnvironmentVariableA("BW_STANDIN_MODE", mode, sizeof mode);
    if (GetEnvironmentVariableA("BW_STANDIN_WRAP", wrapText, sizeof wrapText) > 0 && atoi(wrapText) > 0)
        wrap = atoi(wrapText);

    memset(&solverClass, 0, sizeof solverClass);
    solverClass.lpfnWndProc = SolverProc;
    solverClass.hInstance = instance;
    solverClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    solverClass.lpszClassName = "BwStandInSolver";
    noticeClass = solverClass;
    noticeClass.lpfnWndProc = NoticeProc;
    noticeClass.lpszClassName = "BwStandInNotice";
    RegisterClassA(&solverClass);
    RegisterClassA(&noticeClass);

    solverWindow = CreateWindowExA(0, "BwStandInSolver", "Plovast Automatic solver",
                                   WS_OVERLAPPEDWINDOW, 40, 40, 420, 320, NULL, NULL, instance, NULL);
    inputBox = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                                   ES_WANTRETURN,
                               10, 10, 380, 250, solverWindow, (HMENU)(UINT_PTR)INPUT_CONTROL,
                               instance, NULL);
    ShowWindow(solverWindow, show);
    SetTimer(solverWindow, TIMER_WATCH, 100, NULL);
    Report("open");
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
