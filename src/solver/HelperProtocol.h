// What the game and boxwright-solver-host say to each other: over the helper's channel,
// a stream socket that the helper finds as file descriptor 3, and the acknowledgement
// channel on descriptor 4.
//
// Every message is one frame: a type byte, the payload length as 4 bytes little-endian,
// then the payload. Each side knows the largest payload of every type it accepts and
// refuses a frame whose header claims more before reading any of it, so a broken or
// hostile helper can make the game neither allocate nor wait for more than that.
//
// Solve:  game -> helper  Board
//         helper -> game  Status* (each waits for an acknowledgement before the plug-in
//                         goes on), then Result, or Error when the plug-in cannot be
//                         loaded or run
//         game -> helper  Stop at any time; the helper calls Terminate and answers
//                         CannotStop when the plug-in has none or it answered non-zero
// Probe:  helper -> game  Probe, or Error
// An acknowledgement is the single byte AckByte on the acknowledgement channel. It has a
// channel of its own so that the thread that waits in the notify call reads it itself:
// on the helper's channel the main thread waits for Stop, and handing each status's
// acknowledgement from it to the solving thread would cost two more thread switches.
// A helper whose channel closes ends at once: the game is gone or gave it up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bw::helper {

inline constexpr int ChannelFd = 3;
inline constexpr int AckFd = 4;
inline constexpr char AckByte = 'A';
inline constexpr std::size_t HeaderSize = 5;

enum FrameType : std::uint8_t {
    // game -> helper
    FrameBoard = 'B',       // int32 width, int32 height, width * height board characters
    FrameStop = 'S',        // empty
    // helper -> game
    FrameStatus = 'T',      // the status text without its NUL, at most 260 bytes
    FrameResult = 'R',      // int32 code, then the solution buffer up to its first NUL
    FrameCannotStop = 'X',  // int32 has Terminate (0 or 1), int32 Terminate's answer
    FrameError = 'E',       // why the plug-in cannot be loaded or used
    FrameProbe = 'P',       // uint32 export bits, int32 max width, height, objects, name
};

// Export bits of a Probe frame.
enum ExportBit : std::uint32_t {
    HasGetSolverName = 1u << 0,
    HasGetConstraints = 1u << 1,
    HasSolve = 1u << 2,
    HasSolveEx = 1u << 3,
    HasTerminate = 1u << 4,
    HasConfigure = 1u << 5,
    HasShowAbout = 1u << 6,
};

inline constexpr std::size_t MaxStatusText = 260;
inline constexpr std::size_t SolutionBuffer = 10000;
inline constexpr std::size_t MaxBoardSide = 255;
inline constexpr std::size_t MaxErrorText = 4096;
inline constexpr int MaxNameBuffer = 65536;

// Which frames one side accepts, with their largest payloads.
enum class Receiver { Game, Helper };
// The largest payload of the type for that receiver, or -1 when it does not take it.
long MaxPayload(Receiver receiver, std::uint8_t type);

struct Frame {
    std::uint8_t type = 0;
    std::string payload;
};

// Collects received bytes and hands out whole frames.
class FrameReader {
public:
    explicit FrameReader(Receiver receiver) : receiver_(receiver) {}
    enum class Next { NeedMore, Got, Bad };
    void Feed(const char* data, std::size_t size) { buffer_.append(data, size); }
    Next Take(Frame& frame);
    bool Empty() const { return buffer_.empty(); }

private:
    Receiver receiver_;
    std::string buffer_;
};

std::string EncodeFrame(std::uint8_t type, std::string_view payload);
void AppendInt32(std::string& out, std::int32_t value);
// Reads 4 bytes little-endian at offset; the caller checks the size.
std::int32_t ReadInt32(std::string_view bytes, std::size_t offset);

// Sends the whole frame; never raises SIGPIPE. With dontWait a full socket counts as
// failure instead of blocking. False when the other side is gone.
bool SendFrame(int fd, std::uint8_t type, std::string_view payload, bool dontWait = false);

}  // namespace bw::helper
