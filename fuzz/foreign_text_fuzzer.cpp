// The .pak, .rdf and HTML readers take files from anywhere. The first byte picks the
// reader, the rest is the file.
#include "level/ForeignTextFormats.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using Parser = bw::LoadResult (*)(bw::LevelSet&, std::string_view, const std::string&);

void CheckSet(const bw::LevelSet& set) {
    for (unsigned n = 0; n < set.GetCount(); ++n) {
        const bw::StoredLevel* level = set.GetLevel(std::uint16_t(n));
        if (!level || level->GetNumber() != n) std::abort();
        if (level->Squares().size() != std::size_t(level->GetWidth()) * level->GetHeight()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr Parser kParsers[] = {bw::ParseVs1Pack, bw::ParseVs2Pack, bw::ParseRdfFile,
                                          bw::ParseHtmlPage};
    const unsigned which = data[0] % 4;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    bw::LevelSet set;
    const int result = kParsers[which](set, bytes, "fuzz/input.pak");
    if (result != 0 && result != 2) std::abort();
    if (result == 0 && set.GetTitle() != "input") std::abort();
    if (which == 3 && (result == 0) != (set.GetCount() == 1)) std::abort();
    if (which == 0) {
        for (unsigned n = 0; n < set.GetCount(); ++n) {
            const bw::StoredLevel* level = set.GetLevel(std::uint16_t(n));
            if (level->GetWidth() != 19 || level->GetHeight() != 16) std::abort();
        }
    }
    CheckSet(set);
    return 0;
}
