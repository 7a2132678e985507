// Stands in for boxwright-solver-host and breaks the channel's rules in the way
// BW_FAKE_HOST_MODE names, so the tests see how the game answers a helper that is broken
// or hostile. It speaks on descriptors 3 and 4 like the real helper and ignores its
// arguments.
#include "solver/HelperProtocol.h"

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace bw::helper;

void Raw(const std::string& bytes) {
    if (::write(ChannelFd, bytes.data(), bytes.size()) < 0) ::_exit(1);
}

void SendAs(std::uint8_t type, const std::string& payload) { Raw(EncodeFrame(type, payload)); }

std::string Result(int code, const std::string& solution) {
    std::string payload;
    AppendInt32(payload, code);
    return payload + solution;
}

// Waits for the game's acknowledgement.
void AwaitAck() {
    char byte = 0;
    if (::read(AckFd, &byte, 1) != 1 || byte != AckByte) ::_exit(1);
}

[[noreturn]] void Sleep() {
    for (;;) ::pause();
}

}  // namespace

int main() {
    const char* value = std::getenv("BW_FAKE_HOST_MODE");
    const std::string mode = value ? value : "";
    if (mode == "garbage") {
        Raw("this is not a frame at all, only text where frames belong\n");
        Sleep();
    } else if (mode == "unknown-type") {
        SendAs('Q', "what");
        Sleep();
    } else if (mode == "status-260" || mode == "status-261") {
        SendAs(FrameStatus, std::string(mode == "status-260" ? 260 : 261, 's'));
        AwaitAck();
        SendAs(FrameResult, Result(0, "r"));
    } else if (mode == "solution-10000" || mode == "solution-10001") {
        SendAs(FrameResult, Result(0, std::string(mode == "solution-10000" ? 10000 : 10001, 'r')));
        Sleep();
    } else if (mode == "huge-length") {
        Raw(std::string("T\xff\xff\xff\xff", 5) + "never ending");
        Sleep();
    } else if (mode == "short-result") {
        SendAs(FrameResult, "ab");
        Sleep();
    } else if (mode == "probe-in-solve") {
        SendAs(FrameProbe, std::string(16, '\0'));
        Sleep();
    } else if (mode == "after-status") {
        SendAs(FrameStatus, "one");
        AwaitAck();
        ::_exit(3);
    } else if (mode == "crash") {
        ::raise(SIGSEGV);
    } else if (mode == "hang") {
        Sleep();
    } else if (mode == "orphan") {
        // Leaves a process behind that holds the channel open, so no end of file comes.
        if (::fork() == 0) {
            ::sleep(60);
            ::_exit(0);
        }
        ::_exit(0);
    } else if (mode == "truncated") {
        // Half a frame, then the end.
        Raw(EncodeFrame(FrameResult, Result(0, "rrrr")).substr(0, 6));
    }
    ::_exit(0);  // "eof" and anything unknown: end without a word
}
