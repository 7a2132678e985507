// Level packs and single level-file records come from anywhere. The first byte chooses
// what the rest is fed to: a whole pack (even) or a run of records on a stream (odd),
// which is how records embedded in other files are read.
#include "level/LevelPack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// A level that went through the writer once is a fixed point of writing and reading.
void CheckRecordRoundTrip(const bw::StoredLevel& level) {
    auto reread = [](const std::string& bytes) {
        bw::StoredLevel out;
        std::size_t pos = 0;
        Check(bw::ParseLevelFileRecord(out, bytes, pos) == 0);
        Check(pos == bytes.size());
        return out;
    };
    const bw::StoredLevel once = reread(bw::LevelFileRecordBytes(level));
    Check(once.GetName() == level.GetName() && once.GetAuthor() == level.GetAuthor() &&
          once.GetComment() == level.GetComment());
    Check(once.GetWidth() == level.GetWidth() && once.GetHeight() == level.GetHeight());
    const std::string bytes = bw::LevelFileRecordBytes(once);
    Check(bw::LevelFileRecordBytes(reread(bytes)) == bytes);
}

void FuzzPack(std::string_view bytes) {
    bw::LevelSet set;
    const bw::LoadResult result = bw::ParseLevelPack(set, bytes, "fuzz/input.lp0");
    Check(result == 0 || result == 2);
    if (result != 0) {
        Check(set.GetCount() == 0);
        return;
    }
    for (unsigned n = 0; n < set.GetCount(); ++n) {
        const bw::StoredLevel* level = set.GetLevel(std::uint16_t(n));
        Check(level != nullptr && level->GetNumber() == n);
        Check(level->Squares().size() == std::size_t(level->GetWidth()) * level->GetHeight());
    }

    const std::string written = bw::LevelPackBytes(set);
    bw::LevelSet again;
    Check(bw::ParseLevelPack(again, written, "fuzz/input.lp0") == 0);
    Check(again.GetCount() == set.GetCount());
    Check(again.GetAuthor() == set.GetAuthor() && again.GetCopyright() == set.GetCopyright() &&
          again.GetDescription() == set.GetDescription() && again.GetTitle() == set.GetTitle());
    const std::string rewritten = bw::LevelPackBytes(again);
    bw::LevelSet third;
    Check(bw::ParseLevelPack(third, rewritten, "fuzz/input.lp0") == 0);
    Check(bw::LevelPackBytes(third) == rewritten);
}

void FuzzRecords(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    std::size_t pos = 0;
    // Every record takes at least 16 bytes, so this ends with the input.
    for (;;) {
        bw::StoredLevel fromStream, fromMemory;
        const bw::LoadResult result = bw::ReadLevelFileRecord(fromStream, in);
        const bw::LoadResult memoryResult = bw::ParseLevelFileRecord(fromMemory, bytes, pos);
        Check(result == 0 || result == 2 || result == 3);
        Check(result == memoryResult);
        if (result == 2) return;
        Check(in.good() && std::size_t(in.tellg()) == pos);
        Check(fromStream.Squares() == fromMemory.Squares() &&
              fromStream.GetWidth() == fromMemory.GetWidth() &&
              fromStream.GetName() == fromMemory.GetName() &&
              fromStream.GetAuthor() == fromMemory.GetAuthor() &&
              fromStream.GetComment() == fromMemory.GetComment());
        CheckRecordRoundTrip(fromStream);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        FuzzRecords(rest);
    else
        FuzzPack(rest);
    return 0;
}
