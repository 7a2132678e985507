// Lines of a text read piece by piece, split exactly as LineReader (Lines.h) splits a text
// held in memory: LF ends a line, a CR right before the LF belongs to the line end, a last
// line without LF still counts, any other CR is part of its line. Only one buffer of input
// and the current line are held, and a line is kept only up to a limit, so reading a huge
// file costs no more memory than what the caller keeps of it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bw {

struct StreamLine {
    std::string_view text;  // without its line end; valid until the next call of Next
    bool ended = false;     // its LF was seen
    // The line was longer than the limit: text holds its first limit bytes, and the rest
    // of the line has not been read (the next call skips it).
    bool tooLong = false;
};

class LineStream {
public:
    static constexpr std::size_t NoLimit = std::size_t(-1);
    static constexpr std::size_t DefaultChunk = 64 * 1024;

    // Reads up to capacity bytes into buffer and sets got; got 0 means the end. False on a
    // read error.
    using Source = std::function<bool(char* buffer, std::size_t capacity, std::size_t& got)>;

    explicit LineStream(Source source, std::size_t maxLength = NoLimit,
                        std::size_t chunkSize = DefaultChunk)
        : source_(std::move(source)),
          max_(maxLength),
          buffer_(std::max<std::size_t>(chunkSize, 1)) {}

    // Reads an open file from where it stands; the caller closes it.
    static Source FileSource(std::FILE* file) {
        return [file](char* buffer, std::size_t capacity, std::size_t& got) {
            got = std::fread(buffer, 1, capacity, file);
            return got > 0 || !std::ferror(file);
        };
    }

    // The next line; false when none is left or reading failed (see Failed).
    bool Next(StreamLine& line) {
        if (skipping_ && !SkipRestOfLine()) return false;
        line_.clear();
        std::size_t raw = 0;  // bytes of the line before its LF, also those not kept
        for (;;) {
            if (pos_ == end_ && !Refill()) {
                if (failed_ || raw == 0) return false;
                // A last line without LF: a CR at its end is part of it.
                return Hand(line, std::string_view(line_), raw, false);
            }
            const char* begin = buffer_.data() + pos_;
            const std::size_t available = end_ - pos_;
            const void* found = std::memchr(begin, '\n', available);
            const std::size_t take =
                found ? std::size_t(static_cast<const char*>(found) - begin) : available;
            if (raw == 0 && found) {
                // The whole line lies in the buffer: no copy.
                pos_ += take + 1;
                return Hand(line, std::string_view(begin, take), take, true);
            }
            Keep(begin, take, raw);
            raw += take;
            pos_ += take + (found ? 1 : 0);
            if (found) return Hand(line, std::string_view(line_), raw, true);
            if (max_ != NoLimit && raw > max_ + 1) {
                // Too long whatever follows: stop reading this line here.
                skipping_ = true;
                return Hand(line, std::string_view(line_), raw, false);
            }
        }
    }

    bool Failed() const { return failed_; }
    // Bytes taken from the source so far.
    std::uint64_t BytesRead() const { return bytesRead_; }

private:
    // Keeps only what can decide the line: up to one byte past the limit and a CR.
    void Keep(const char* bytes, std::size_t n, std::size_t raw) {
        const std::size_t cap = max_ == NoLimit ? NoLimit : max_ + 1;
        if (raw >= cap) return;
        line_.append(bytes, std::min(n, cap - raw));
    }

    // kept: the bytes held of the line (all of them unless raw passed the limit).
    bool Hand(StreamLine& line, std::string_view kept, std::size_t raw, bool ended) {
        std::size_t length = raw;
        if (ended && raw > 0 && kept.size() == raw && kept[raw - 1] == '\r') --length;
        line.ended = ended && !skipping_;
        line.tooLong = max_ != NoLimit && length > max_;
        line.text = kept.substr(0, line.tooLong ? max_ : length);
        return true;
    }

    bool Refill() {
        if (eof_ || failed_) return false;
        std::size_t got = 0;
        if (!source_(buffer_.data(), buffer_.size(), got)) {
            failed_ = true;
            return false;
        }
        got = std::min(got, buffer_.size());
        bytesRead_ += got;
        pos_ = 0;
        end_ = got;
        if (got == 0) eof_ = true;
        return got > 0;
    }

    // Past the LF of a line handed out as too long; false at the end or on failure.
    bool SkipRestOfLine() {
        skipping_ = false;
        for (;;) {
            if (pos_ == end_ && !Refill()) return false;
            const void* found = std::memchr(buffer_.data() + pos_, '\n', end_ - pos_);
            if (found) {
                pos_ = std::size_t(static_cast<const char*>(found) - buffer_.data()) + 1;
                return true;
            }
            pos_ = end_;
        }
    }

    Source source_;
    std::size_t max_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::string line_;
    std::uint64_t bytesRead_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    bool skipping_ = false;
};

}  // namespace bw
