// Reading a text as a stream must give what reading it in memory gives, wherever the
// stream's pieces break and whatever the line limit. The first byte picks the piece size,
// the second the line limit; the rest is the text.
#include "level/TextLevelSet.h"
#include "platform/LineStream.h"
#include "platform/Lines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bw::LineStream::Source Pieces(std::string_view bytes, std::size_t chunk) {
    return [bytes, chunk, at = std::size_t(0)](char* buffer, std::size_t capacity,
                                               std::size_t& got) mutable {
        got = std::min({capacity, chunk, bytes.size() - at});
        bytes.copy(buffer, got, at);
        at += got;
        return true;
    };
}

void SameLines(std::string_view bytes, std::size_t chunk, std::size_t limit) {
    bw::LineStream stream(Pieces(bytes, chunk), limit, chunk);
    bw::LineReader reader(bytes);
    bw::TextLine expected;
    bw::StreamLine line;
    while (reader.Next(expected)) {
        if (!stream.Next(line)) std::abort();
        const bool tooLong = expected.text.size() > limit;
        if (line.tooLong != tooLong) std::abort();
        if (line.text != expected.text.substr(0, limit)) std::abort();
        if (!tooLong && line.ended != expected.ended) std::abort();
    }
    if (stream.Next(line) || stream.Failed()) std::abort();
}

bool SameSets(const bw::LevelSet& a, const bw::LevelSet& b) {
    if (a.GetTitle() != b.GetTitle() || a.GetAuthor() != b.GetAuthor() ||
        a.GetCopyright() != b.GetCopyright() || a.GetDescription() != b.GetDescription() ||
        a.GetCount() != b.GetCount() || a.IsTruncated() != b.IsTruncated())
        return false;
    for (std::uint16_t n = 0; n < a.GetCount(); ++n) {
        const bw::StoredLevel* x = a.GetLevel(n);
        const bw::StoredLevel* y = b.GetLevel(n);
        if (!x || !y || x->GetName() != y->GetName() || x->GetAuthor() != y->GetAuthor() ||
            x->GetComment() != y->GetComment() || x->Squares() != y->Squares() ||
            x->GetWidth() != y->GetWidth() || x->GetHeight() != y->GetHeight())
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t chunk = 1 + data[0] % 64;
    const std::size_t limit = data[1] % 32;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    SameLines(bytes, chunk, limit);
    SameLines(bytes, chunk, bw::LineStream::NoLimit);

    bw::LevelSet inMemory;
    const bw::LoadResult expected = bw::ParseTextLevelSet(inMemory, bytes, "fuzz/input.txt");
    bw::LineStream lines(Pieces(bytes, chunk), bw::MaxSetLineLength, chunk);
    bw::LevelSet streamed;
    if (bw::ReadTextLevelSet(streamed, lines, "fuzz/input.txt") != expected) std::abort();
    if (!SameSets(inMemory, streamed)) std::abort();
    return 0;
}
