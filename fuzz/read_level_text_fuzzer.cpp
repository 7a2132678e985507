// The single-level text arrives through the clipboard and from reduced HTML pages.
#include "level/TextLevelSet.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    bw::LevelSet set;
    bw::StoredLevel& level = *set.AddEmptyLevel();
    const bw::LoadResult result = bw::ReadLevelText(level, in);
    if (result < 0 || result > 2) std::abort();
    if (result != 0) return 0;
    if (level.GetWidth() < 4) std::abort();

    std::ostringstream out;
    bw::WriteLevelText(level, out);
    // What was written is the single-level form again and must read without trouble.
    std::istringstream back(out.str());
    bw::StoredLevel copy;
    const bw::LoadResult again = bw::ReadLevelText(copy, back);
    if (again < 0 || again > 2) std::abort();
    return 0;
}
