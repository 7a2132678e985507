// .plv files come from anywhere and are tried in both layouts. Whatever either reader
// accepts must survive being written in the text layout and read again.
#include "level/PlvLevelSet.h"
#include "level/TextLevelSet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void WriteAndReadAgain(const bw::LevelSet& set) {
    const std::string written = bw::PlvLevelSetBytes(set);
    Check(bw::PlvLevelSetBytes(set) == written);
    bw::LevelSet again;
    const bw::LoadResult result = bw::ParseTextLevelSet(again, written, "fuzz/again.plv");
    Check(result == 0 || result == 2);
    Check((result == 0) == (again.GetCount() > 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    bw::LevelSet set;
    const bw::LoadResult result = bw::ParsePlvByteLayout(set, bytes);
    Check(result == 0 || result == 2);
    if (bytes.substr(0, 3) != "PLV") Check(result == 2 && set.GetCount() == 0);
    for (std::uint16_t n = 0; n < set.GetCount(); ++n) {
        const bw::StoredLevel* level = set.GetLevel(n);
        Check(level && level->GetNumber() == n);
        Check(level->GetWidth() == 31 && level->GetHeight() == 21);
    }
    if (result == 0) WriteAndReadAgain(set);

    // The fallback for a .plv file that is not in the byte layout.
    bw::LevelSet text;
    if (bw::ParseTextLevelSet(text, bytes, "fuzz/input.plv") == 0) WriteAndReadAgain(text);
    return 0;
}
