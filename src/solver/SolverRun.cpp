// One solve, or one probe, in boxwright-solver-host. Everything the helper sends is
// checked against the sizes of the contract before it is believed; whatever goes wrong
// on the helper's side ends as one result code.
#include "solver/SolverHost.h"

#include "solver/HelperProcess.h"
#include "solver/HelperProtocol.h"

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace bw {

namespace {

using Clock = std::chrono::steady_clock;

// Waits are cut into slices so that a helper that ended while something it started still
// holds the channel open is noticed without an end of file.
constexpr int SliceMs = 100;

int MsUntil(Clock::time_point when) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now());
    return left.count() <= 0 ? 0 : int(std::min<long long>(left.count(), 1 << 30));
}

enum class Read { Data, Nothing, End };

// Waits up to waitMs for the channel and takes what is there into the reader.
Read ReadSome(int fd, helper::FrameReader& reader, int waitMs) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, waitMs);
    if (ready <= 0) return Read::Nothing;
    char buffer[65536];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
        reader.Feed(buffer, std::size_t(n));
        return Read::Data;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return Read::Nothing;
    return Read::End;
}

// Everything a helper that has ended left in the channel.
void DrainAll(int fd, helper::FrameReader& reader) {
    while (ReadSome(fd, reader, 0) == Read::Data) {
    }
}

}  // namespace

// ---- SolverRun ---------------------------------------------------------------------

struct SolverRun::State {
    helper::Process process;
    helper::FrameReader reader{helper::Receiver::Game};
    std::vector<Event> ready;       // taken from the channel, not yet handed out
    bool finishedQueued = false;    // a Finished event is in ready or was handed out
    bool finishedHandedOut = false;
    bool stopRequested = false;
    bool killedByHost = false;
    Clock::time_point killAt;

    // Ends the helper when the grace time after a stop request has passed, also when
    // nobody calls ReadEvents: the end of the channel then wakes the caller.
    std::thread watchdog;
    std::mutex watchMutex;
    std::condition_variable watchWake;
    bool watchDone = false;
    std::atomic<bool> watchdogKilled{false};

    void StopWatchdog() {
        {
            std::lock_guard<std::mutex> lock(watchMutex);
            watchDone = true;
        }
        watchWake.notify_all();
        if (watchdog.joinable()) watchdog.join();
    }

    // The run's end. The helper, and whatever it started, is ended and reaped first. A
    // failure on the helper's side after a stop request reads as giving up.
    void Finish(int code, std::string solution, std::string message, bool pluginsAnswer) {
        if (finishedQueued) return;
        process.KillAndReap();
        Event e;
        e.kind = Event::Finished;
        e.cancelled = stopRequested || killedByHost;
        e.code = (e.cancelled && !pluginsAnswer) ? SolverGiveUp : code;
        if (e.code == SolverOk) e.solution = std::move(solution);
        e.message = std::move(message);
        ready.push_back(std::move(e));
        finishedQueued = true;
    }

    void Fail(const std::string& message) { Finish(SolverFailure, {}, message, false); }

    void HandleFrame(const helper::Frame& frame) {
        switch (frame.type) {
        case helper::FrameStatus: {
            Event e;
            e.kind = Event::Status;
            e.status = frame.payload;
            ready.push_back(std::move(e));
            return;
        }
        case helper::FrameResult: {
            if (frame.payload.size() < 4) return Fail("the helper sent a malformed result");
            const int code = helper::ReadInt32(frame.payload, 0);
            std::string solution = frame.payload.substr(4);
            if (solution.size() >= helper::SolutionBuffer)
                return Fail("the plug-in's solution does not end within the " +
                            std::to_string(helper::SolutionBuffer) + "-byte buffer");
            return Finish(code, std::move(solution), {}, true);
        }
        case helper::FrameCannotStop: {
            if (frame.payload.size() != 8) return Fail("the helper sent a malformed message");
            killedByHost = true;
            const bool hasTerminate = helper::ReadInt32(frame.payload, 0) != 0;
            return Fail(hasTerminate ? "Terminate answered " +
                                           std::to_string(helper::ReadInt32(frame.payload, 4)) +
                                           "; the solve was ended by force"
                                     : "the plug-in has no Terminate; the solve was ended by force");
        }
        case helper::FrameError: return Fail(frame.payload);
        default: return Fail("the helper sent a message that has no place in a solve");
        }
    }

    // Turns what the reader holds into events, up to the run's end.
    void TakeFrames() {
        helper::Frame frame;
        while (!finishedQueued) {
            const helper::FrameReader::Next next = reader.Take(frame);
            if (next == helper::FrameReader::Next::NeedMore) return;
            if (next == helper::FrameReader::Next::Bad)
                return Fail("the helper sent a malformed message or one longer than allowed");
            HandleFrame(frame);
        }
    }

    void OnEnd() {
        TakeFrames();
        if (finishedQueued) return;
        process.KillAndReap();
        const std::string how = process.HowItEnded();
        if (watchdogKilled) return Fail("the plug-in did not stop within the grace time");
        Fail("the helper ended without a result" + (how.empty() ? std::string() : " (" + how + ")"));
    }

    void KillNow(const std::string& reason) {
        if (finishedQueued) return;
        killedByHost = true;
        process.KillAndReap();
        // What it wrote before it died is still in the channel, perhaps its result.
        DrainAll(process.Fd(), reader);
        TakeFrames();
        Fail(reason);
    }

    // One wait of at most waitMs for the channel.
    void Pump(int waitMs) {
        switch (ReadSome(process.Fd(), reader, waitMs)) {
        case Read::Data: return TakeFrames();
        case Read::End: return OnEnd();
        case Read::Nothing:
            if (process.HasEnded()) {
                DrainAll(process.Fd(), reader);
                OnEnd();
            }
            return;
        }
    }
};

std::unique_ptr<SolverRun> SolverRun::Start(const std::string& pluginPath, int width, int height,
                                            const std::string& board, std::string* error,
                                            const std::string& hostProgram) {
    if (width < 1 || height < 1 || width > int(helper::MaxBoardSide) ||
        height > int(helper::MaxBoardSide) || board.size() != std::size_t(width) * std::size_t(height)) {
        if (error) *error = "the board does not match its width and height";
        return nullptr;
    }
    std::unique_ptr<SolverRun> run(new SolverRun);
    run->state_ = std::make_unique<State>();
    if (!run->state_->process.Start(hostProgram, {"solve", pluginPath}, error)) return nullptr;
    std::string payload;
    helper::AppendInt32(payload, width);
    helper::AppendInt32(payload, height);
    payload += board;
    // The channel is empty and its buffer holds far more than the largest board, so this
    // cannot block; a helper that died at once is reported through the channel's end.
    helper::SendFrame(run->state_->process.Fd(), helper::FrameBoard, payload);
    return run;
}

SolverRun::~SolverRun() {
    if (!state_) return;
    state_->StopWatchdog();
    state_->process.KillAndReap();
}

int SolverRun::EventFd() const { return state_->process.Fd(); }

std::vector<SolverRun::Event> SolverRun::ReadEvents(int timeoutMs) {
    State& s = *state_;
    std::vector<Event> out;
    if (s.finishedHandedOut) return out;
    const Clock::time_point deadline = timeoutMs < 0
                                           ? Clock::time_point::max()
                                           : Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (!s.ready.empty()) break;
        if (s.stopRequested && !s.finishedQueued && Clock::now() >= s.killAt) {
            s.KillNow("the plug-in did not stop within the grace time");
            continue;
        }
        int wait = std::min(MsUntil(deadline), SliceMs);
        if (s.stopRequested) wait = std::min(wait, MsUntil(s.killAt));
        s.Pump(wait);
        if (!s.ready.empty() || Clock::now() >= deadline) break;
    }
    out.swap(s.ready);
    for (const Event& e : out) {
        if (e.kind == Event::Finished) {
            s.finishedHandedOut = true;
            s.StopWatchdog();
        } else if (!s.finishedQueued &&
                   ::send(s.process.AckFd(), &helper::AckByte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
                   (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // An honest helper waits for each acknowledgement before it sends the next
            // status, so at most one is ever on its way.
            s.KillNow("the helper does not take acknowledgements");
        }
    }
    return out;
}

void SolverRun::RequestStop(int graceMs) {
    State& s = *state_;
    if (s.finishedQueued || s.stopRequested) return;
    s.stopRequested = true;
    s.killAt = Clock::now() + std::chrono::milliseconds(std::max(0, graceMs));
    if (!helper::SendFrame(s.process.Fd(), helper::FrameStop, {}, true) &&
        (errno == EAGAIN || errno == EWOULDBLOCK)) {
        s.KillNow("the helper does not take the stop request");
        return;
    }
    s.watchdog = std::thread([&s] {
        std::unique_lock<std::mutex> lock(s.watchMutex);
        if (s.watchWake.wait_until(lock, s.killAt, [&s] { return s.watchDone; })) return;
        s.watchdogKilled = true;
        s.process.KillGroup();
    });
}

void SolverRun::Kill() { state_->KillNow("the solve was ended by the host"); }

bool SolverRun::IsFinished() const { return state_->finishedHandedOut; }

pid_t SolverRun::Pid() const { return state_->process.Pid(); }

// ---- ProbeSolver -------------------------------------------------------------------

SolverProbe ProbeSolver(const std::string& pluginPath, int nameBufferSize,
                        const std::string& hostProgram, int timeoutMs) {
    SolverProbe probe;
    if (nameBufferSize < 1 || nameBufferSize > helper::MaxNameBuffer) {
        probe.error = "the name buffer size is out of range";
        return probe;
    }
    helper::Process process;
    if (!process.Start(hostProgram, {"probe", pluginPath, std::to_string(nameBufferSize)},
                       &probe.error))
        return probe;

    helper::FrameReader reader(helper::Receiver::Game);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    bool ended = false;
    for (;;) {
        helper::Frame frame;
        const helper::FrameReader::Next next = reader.Take(frame);
        if (next == helper::FrameReader::Next::Bad) {
            probe.error = "the helper sent a malformed message";
            break;
        }
        if (next == helper::FrameReader::Next::Got) {
            if (frame.type == helper::FrameError) {
                probe.error = frame.payload;
            } else if (frame.type == helper::FrameProbe && frame.payload.size() >= 16 &&
                       frame.payload.size() - 16 < std::size_t(nameBufferSize)) {
                const auto bits = std::uint32_t(helper::ReadInt32(frame.payload, 0));
                probe.loaded = true;
                probe.hasName = bits & helper::HasGetSolverName;
                probe.hasConstraints = bits & helper::HasGetConstraints;
                probe.hasSolve = bits & helper::HasSolve;
                probe.hasSolveEx = bits & helper::HasSolveEx;
                probe.hasTerminate = bits & helper::HasTerminate;
                probe.hasConfigure = bits & helper::HasConfigure;
                probe.hasShowAbout = bits & helper::HasShowAbout;
                probe.constraints.maxWidth = helper::ReadInt32(frame.payload, 4);
                probe.constraints.maxHeight = helper::ReadInt32(frame.payload, 8);
                probe.constraints.maxObjects = helper::ReadInt32(frame.payload, 12);
                probe.name = frame.payload.substr(16);
            } else {
                probe.error = "the helper sent a malformed message";
            }
            break;
        }
        if (ended) {
            process.KillAndReap();
            const std::string how = process.HowItEnded();
            probe.error = "the helper ended without an answer" +
                          (how.empty() ? std::string() : " (" + how + ")");
            break;
        }
        if (Clock::now() >= deadline) {
            probe.error = "the plug-in did not answer within " + std::to_string(timeoutMs) + " ms";
            break;
        }
        const Read r = ReadSome(process.Fd(), reader, std::min(MsUntil(deadline), SliceMs));
        if (r == Read::End) ended = true;
        else if (r == Read::Nothing && process.HasEnded()) {
            DrainAll(process.Fd(), reader);
            ended = true;
        }
    }
    process.KillAndReap();
    return probe;
}

}  // namespace bw
