// Byte-layout files of other programs come from anywhere. The first byte picks the
// reader, the rest is the file.
#include "level/ByteLayoutFormats.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// Whatever a reader keeps is numbered 0, 1, 2 ... and named after its number.
void CheckLevels(const bw::LevelSet& set, int width, int height) {
    for (unsigned n = 0; n < set.GetCount(); ++n) {
        const bw::StoredLevel* level = set.GetLevel(std::uint16_t(n));
        Check(level != nullptr);
        Check(level->GetName() == "Level " + std::to_string(n + 1));
        if (width > 0) Check(level->GetWidth() == width && level->GetHeight() == height);
        Check(level->GetWidth() > 0 && level->GetHeight() > 0);
        Check(level->Squares().size() == std::size_t(level->GetWidth()) * level->GetHeight());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    bw::LevelSet set;
    switch (data[0] % 4) {
    case 0: {
        const bw::LoadResult result = bw::ParseSlsFile(set, bytes);
        Check(result == 0 || result == 2 || result == 3);
        if (result == 0) {
            Check(set.GetCount() == static_cast<unsigned char>(bytes[24]));
            CheckLevels(set, bw::SlsBoardWidth, bw::SlsBoardHeight);
        }
        break;
    }
    case 1: {
        const bw::LoadResult result = bw::ParseDatFile(set, bytes);
        Check(result == 0 || result == 2);
        if (result == 0) {
            Check(set.GetCount() == static_cast<unsigned char>(bytes[1]));
            CheckLevels(set, bw::DatBoardSize, bw::DatBoardSize);
        }
        break;
    }
    case 2: {
        const bw::LoadResult result = bw::ParseSxlFile(set, bytes, "fuzz/input.sxl");
        Check(result == 0 || result == 2);
        if (result == 0) {
            Check(set.GetCount() == 1 && set.GetTitle() == "input");
            CheckLevels(set, bw::SxlBoardWidth, bw::SxlBoardHeight);
        }
        break;
    }
    default: {
        const bw::LoadResult result = bw::ParseIconFile(set, bytes, "fuzz/input.ico");
        Check(result == 0 || result == 2);
        if (result == 0) {
            Check(set.GetCount() > 0 && set.GetTitle() == "input");
            CheckLevels(set, 0, 0);
        }
        break;
    }
    }
    return 0;
}
