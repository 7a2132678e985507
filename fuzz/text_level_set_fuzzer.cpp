// Level-set text files come from anywhere; whatever the reader accepts must also survive
// being written out and read again.
#include "level/TextLevelSet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bw::LevelSet set;
    const bw::LoadResult result = bw::ParseTextLevelSet(set, bytes, "fuzz/input.txt");
    if (result != 0 && result != 2) std::abort();
    if ((result == 0) != (set.GetCount() > 0)) std::abort();
    if (result != 0) return 0;

    const std::string written = bw::TextLevelSetBytes(set);
    bw::LevelSet again;
    const bw::LoadResult second = bw::ParseTextLevelSet(again, written, "fuzz/again.txt");
    if (second != 0 && second != 2) std::abort();
    // Writing is a function of the set alone.
    if (bw::TextLevelSetBytes(set) != written) std::abort();
    return 0;
}
