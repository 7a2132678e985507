// boxwright-solver-host: runs one solver plug-in call on behalf of the game, so that a
// plug-in that crashes, hangs or runs out of memory ends this process and not the game.
//
//   boxwright-solver-host probe PLUGIN NAMESIZE   reports the exports, the name and limits
//   boxwright-solver-host solve PLUGIN            solves the board the game sends
//
// The game starts it with its channel on descriptor 3 and the acknowledgement channel on
// 4 (solver/HelperProtocol.h says what goes over them). The plug-in's Solve or SolveEx runs on a worker thread, so that the main
// thread stays free to take the game's acknowledgements and stop request and to call
// Terminate while the solve runs. The buffers handed to the plug-in end at a page that
// cannot be touched, so writing past one ends the process at once instead of silently
// corrupting what the game is sent.
#include "solver/HelperProtocol.h"

#include <boxwright/solver_plugin.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

using namespace bw::helper;

constexpr int ExitUsage = 64;

// size bytes, zeroed, ending right before a page without access rights. Never freed: the
// process ends after one call.
char* GuardedBlock(std::size_t size) {
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t span = (size + page - 1) / page * page;
    void* base = ::mmap(nullptr, span + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                        -1, 0);
    if (base == MAP_FAILED) return nullptr;
    char* start = static_cast<char*>(base);
    ::mprotect(start + span, page, PROT_NONE);
    return start + (span - size);
}

std::mutex sendMutex;

bool Send(std::uint8_t type, std::string_view payload) {
    std::lock_guard<std::mutex> lock(sendMutex);
    return SendFrame(ChannelFd, type, payload);
}

[[noreturn]] void FailAndExit(const std::string& message) {
    Send(FrameError, message.substr(0, MaxErrorText));
    ::_exit(0);
}

std::string LoadError() {
    const char* text = ::dlerror();
    return std::string("cannot load the plug-in: ") + (text ? text : "unknown reason");
}

void* Load(const std::string& path) {
    // A bare file name would make the loader search the system's library folders.
    const std::string full = path.find('/') == std::string::npos ? "./" + path : path;
    return ::dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// ---- probe -------------------------------------------------------------------------

int Probe(const std::string& path, int nameSize) {
    void* library = Load(path);
    if (!library) FailAndExit(LoadError());
    auto getName = reinterpret_cast<GetSolverNameFunction>(::dlsym(library, "GetSolverName"));
    auto getConstraints = reinterpret_cast<GetConstraintsFunction>(::dlsym(library, "GetConstraints"));
    std::uint32_t bits = 0;
    if (getName) bits |= HasGetSolverName;
    if (getConstraints) bits |= HasGetConstraints;
    if (::dlsym(library, "Solve")) bits |= HasSolve;
    if (::dlsym(library, "SolveEx")) bits |= HasSolveEx;
    if (::dlsym(library, "Terminate")) bits |= HasTerminate;
    if (::dlsym(library, "Configure")) bits |= HasConfigure;
    if (::dlsym(library, "ShowAbout")) bits |= HasShowAbout;

    std::string name;
    if (getName) {
        char* buffer = GuardedBlock(std::size_t(nameSize));
        if (!buffer) FailAndExit("out of memory");
        getName(buffer, nameSize);
        // A name without its NUL inside the buffer is no name the game could read.
        const std::size_t length = ::strnlen(buffer, std::size_t(nameSize));
        if (length < std::size_t(nameSize)) name.assign(buffer, length);
    }
    int limits[3] = {0, 0, 0};
    if (getConstraints) getConstraints(&limits[0], &limits[1], &limits[2]);

    std::string payload;
    AppendInt32(payload, std::int32_t(bits));
    for (int limit : limits) AppendInt32(payload, limit);
    payload += name;
    Send(FrameProbe, payload);
    ::_exit(0);
}

// ---- solve -------------------------------------------------------------------------

struct SolveJob {
    SolveFunction solve = nullptr;
    SolveExFunction solveEx = nullptr;
    int width = 0, height = 0;
    char** rows = nullptr;
    const char* board = nullptr;
    char* solution = nullptr;
    SolverStatus* status = nullptr;
};
SolveJob job;

// The notify function returns when the game has taken the text. One status is on its
// way at a time, also when a plug-in calls from several threads.
std::mutex notifyMutex;

int Notify() {
    std::lock_guard<std::mutex> lock(notifyMutex);
    const std::size_t length = ::strnlen(job.status->text, MaxStatusText);
    if (!Send(FrameStatus, std::string_view(job.status->text, length))) ::_exit(0);
    for (;;) {
        char ack = 0;
        const ssize_t n = ::read(AckFd, &ack, 1);
        if (n == 1 && ack == AckByte) return 0;
        if (n < 0 && errno == EINTR) continue;
        ::_exit(n == 0 || n < 0 ? 0 : 2);  // the game is gone, or sent what it never would
    }
}

void* Worker(void*) {
    const int code = job.solveEx ? job.solveEx(job.width, job.height, job.board, job.solution,
                                               int(SolutionBuffer), job.status, &Notify)
                                 : job.solve(job.width, job.height, job.rows, job.solution,
                                             int(SolutionBuffer));
    std::string payload;
    AppendInt32(payload, code);
    payload.append(job.solution, ::strnlen(job.solution, SolutionBuffer));
    Send(FrameResult, payload);
    ::_exit(0);
}

// Blocks for the next frame from the game; ends the process when the game is gone or
// sends what it never would.
Frame NextFrame(FrameReader& reader) {
    for (;;) {
        Frame frame;
        const FrameReader::Next next = reader.Take(frame);
        if (next == FrameReader::Next::Got) return frame;
        if (next == FrameReader::Next::Bad) ::_exit(2);
        char buffer[65536];
        const ssize_t n = ::read(ChannelFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(0);
        reader.Feed(buffer, std::size_t(n));
    }
}

int SolveBoard(const std::string& path) {
    FrameReader reader(Receiver::Helper);
    const Frame boardFrame = NextFrame(reader);
    if (boardFrame.type != FrameBoard || boardFrame.payload.size() < 8) ::_exit(2);
    const int width = ReadInt32(boardFrame.payload, 0);
    const int height = ReadInt32(boardFrame.payload, 4);
    if (width < 1 || height < 1 || width > int(MaxBoardSide) || height > int(MaxBoardSide) ||
        boardFrame.payload.size() != 8 + std::size_t(width) * std::size_t(height))
        ::_exit(2);
    const std::size_t cells = std::size_t(width) * std::size_t(height);

    void* library = Load(path);
    if (!library) FailAndExit(LoadError());
    job.solveEx = reinterpret_cast<SolveExFunction>(::dlsym(library, "SolveEx"));
    job.solve = reinterpret_cast<SolveFunction>(::dlsym(library, "Solve"));
    auto terminate = reinterpret_cast<TerminateFunction>(::dlsym(library, "Terminate"));
    if (!job.solveEx && !job.solve) FailAndExit("the plug-in exports neither Solve nor SolveEx");

    job.width = width;
    job.height = height;
    job.solution = GuardedBlock(SolutionBuffer);
    if (job.solveEx) {
        char* board = GuardedBlock(cells + 1);
        job.status = reinterpret_cast<SolverStatus*>(GuardedBlock(sizeof(SolverStatus)));
        if (!board || !job.status) FailAndExit("out of memory");
        std::memcpy(board, boardFrame.payload.data() + 8, cells);
        job.board = board;
        job.status->size = int(sizeof(SolverStatus));
    } else {
        char* squares = GuardedBlock(cells);
        job.rows = reinterpret_cast<char**>(GuardedBlock(sizeof(char*) * std::size_t(height)));
        if (!squares || !job.rows) FailAndExit("out of memory");
        std::memcpy(squares, boardFrame.payload.data() + 8, cells);
        for (int y = 0; y < height; ++y) job.rows[y] = squares + std::size_t(y) * std::size_t(width);
    }
    if (!job.solution) FailAndExit("out of memory");

    // Solvers search deep: give the worker more stack than a thread gets by default.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, std::size_t(64) << 20);
    pthread_t worker;
    if (::pthread_create(&worker, &attr, &Worker, nullptr) != 0)
        FailAndExit("cannot start the solving thread");
    pthread_attr_destroy(&attr);

    for (;;) {
        const Frame frame = NextFrame(reader);
        if (frame.type == FrameStop) {
            const int answer = terminate ? terminate() : 0;
            if (!terminate || answer != 0) {
                std::string payload;
                AppendInt32(payload, terminate ? 1 : 0);
                AppendInt32(payload, answer);
                Send(FrameCannotStop, payload);
            }
        } else {
            ::_exit(2);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (::fcntl(ChannelFd, F_GETFD) < 0 || ::fcntl(AckFd, F_GETFD) < 0 || argc < 3) {
        std::fprintf(stderr,
                     "boxwright-solver-host is started by Boxwright, with its channels on "
                     "descriptors 3 and 4:\n  boxwright-solver-host probe PLUGIN NAMESIZE\n"
                     "  boxwright-solver-host solve PLUGIN\n");
        return ExitUsage;
    }
    // Nothing the plug-in starts may inherit the channels and keep them open, and nothing
    // of the game's beyond them belongs here.
    ::fcntl(ChannelFd, F_SETFD, FD_CLOEXEC);
    ::fcntl(AckFd, F_SETFD, FD_CLOEXEC);
    ::close_range(AckFd + 1, ~0U, 0);
    // A plug-in that writes to a pipe of its own whose reader is gone gets an error, as it
    // would on other systems, instead of being killed.
    ::signal(SIGPIPE, SIG_IGN);
    // The helper leads a process group of its own, a background one when the game runs in
    // a terminal: what a plug-in writes to standard error must not stop it there.
    ::signal(SIGTTOU, SIG_IGN);
    // A plug-in that eats all memory is the one to go when memory runs out, not the game.
    if (std::FILE* oom = std::fopen("/proc/self/oom_score_adj", "w")) {
        std::fputs("1000", oom);
        std::fclose(oom);
    }

    const std::string mode = argv[1];
    const std::string plugin = argv[2];
    if (mode == "probe" && argc == 4) {
        const long size = std::strtol(argv[3], nullptr, 10);
        if (size < 1 || size > MaxNameBuffer) return ExitUsage;
        return Probe(plugin, int(size));
    }
    if (mode == "solve" && argc == 3) return SolveBoard(plugin);
    return ExitUsage;
}
