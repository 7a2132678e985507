#include "solver/HelperProtocol.h"

#include <sys/socket.h>
#include <sys/types.h>

#include <cerrno>

namespace bw::helper {

long MaxPayload(Receiver receiver, std::uint8_t type) {
    if (receiver == Receiver::Helper) {
        switch (type) {
        case FrameBoard: return long(8 + MaxBoardSide * MaxBoardSide);
        case FrameStop: return 0;
        default: return -1;
        }
    }
    switch (type) {
    case FrameStatus: return long(MaxStatusText);
    case FrameResult: return long(4 + SolutionBuffer);
    case FrameCannotStop: return 8;
    case FrameError: return long(MaxErrorText);
    case FrameProbe: return long(16 + MaxNameBuffer);
    default: return -1;
    }
}

FrameReader::Next FrameReader::Take(Frame& frame) {
    if (buffer_.empty()) return Next::NeedMore;
    const long max = MaxPayload(receiver_, std::uint8_t(buffer_[0]));
    if (max < 0) return Next::Bad;
    if (buffer_.size() < HeaderSize) return Next::NeedMore;
    const std::uint32_t length = std::uint32_t(ReadInt32(buffer_, 1));
    if (length > std::uint32_t(max)) return Next::Bad;
    if (buffer_.size() < HeaderSize + length) return Next::NeedMore;
    frame.type = std::uint8_t(buffer_[0]);
    frame.payload.assign(buffer_, HeaderSize, length);
    buffer_.erase(0, HeaderSize + length);
    return Next::Got;
}

void AppendInt32(std::string& out, std::int32_t value) {
    const std::uint32_t u = std::uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(char((u >> shift) & 0xFF));
}

std::int32_t ReadInt32(std::string_view bytes, std::size_t offset) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | std::uint8_t(bytes[offset + std::size_t(i)]);
    return std::int32_t(u);
}

std::string EncodeFrame(std::uint8_t type, std::string_view payload) {
    std::string out;
    out.reserve(HeaderSize + payload.size());
    out.push_back(char(type));
    AppendInt32(out, std::int32_t(payload.size()));
    out.append(payload);
    return out;
}

bool SendFrame(int fd, std::uint8_t type, std::string_view payload, bool dontWait) {
    const std::string bytes = EncodeFrame(type, payload);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent,
                                 MSG_NOSIGNAL | (dontWait ? MSG_DONTWAIT : 0));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        sent += std::size_t(n);
    }
    return true;
}

}  // namespace bw::helper
