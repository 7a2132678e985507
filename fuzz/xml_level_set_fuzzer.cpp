// XML level sets come from anywhere. Besides surviving the bytes, the reader must read back
// what the collection writer wrote, and the fast reference decoder must agree with the
// plain restart-from-the-beginning replacement it stands for.
#include "level/XmlLevelSet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string SlowDecode(std::string_view text) {
    std::string s(text);
    for (const bw::NamedReference& ref : bw::NamedReferences()) {
        std::size_t at;
        while ((at = s.find(ref.name)) != std::string::npos) s.replace(at, ref.name.size(), 1, ref.byte);
    }
    return s;
}

// Text the writer and reader carry unchanged: no "&" (decoding is not the inverse of
// encoding for text that already holds reference names), no control bytes, and inside
// tags nothing the reader would take for a tag or an attribute of its own.
bool Plain(const std::string& s) {
    if (s.find_first_of("&/=") != std::string::npos) return false;
    // The writer turns line breaks and other control bytes into blanks.
    if (std::any_of(s.begin(), s.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        }))
        return false;
    for (std::string_view word : {"plovast", "track", "line", "Title", "Description", "Level"})
        if (s.find(word) != std::string::npos) return false;
    return true;
}

bool AllPlain(const bw::LevelSet& set) {
    if (!Plain(set.GetTitle()) || !Plain(set.GetCopyright()) || !Plain(set.GetDescription()))
        return false;
    for (unsigned n = 0; n < set.GetCount(); ++n) {
        const bw::StoredLevel* level = set.GetLevel(std::uint16_t(n));
        if (!Plain(level->GetName()) || !Plain(level->GetAuthor())) return false;
    }
    return true;
}

void CheckRoundTrip(const bw::LevelSet& set) {
    const std::string written = bw::SlcLevelSetBytes(set);
    Check(bw::SlcLevelSetBytes(set) == written);
    bw::LevelSet again;
    Check(bw::ParseXmlLevelSet(again, written, "fuzz/again.slc") == 0);
    if (!AllPlain(set)) return;
    Check(again.GetCount() == set.GetCount());
    Check(again.GetTitle() == set.GetTitle());
    Check(again.GetCopyright() == set.GetCopyright());
    Check(again.GetDescription() == "\n" + set.GetDescription() + "\n  ");
    for (unsigned n = 0; n < set.GetCount(); ++n) {
        const bw::StoredLevel* a = set.GetLevel(std::uint16_t(n));
        const bw::StoredLevel* b = again.GetLevel(std::uint16_t(n));
        const std::string name = a->GetName().empty() ? std::to_string(n + 1) : a->GetName();
        Check(b->GetName() == name);
        Check(b->GetAuthor() == a->GetAuthor());
        Check(b->GetHeight() == a->GetHeight());
        // Trailing None squares are not written and the rows give the width on reading, so
        // a board with an empty last column comes back narrower, and squares that were
        // joined only through that column may be cut off. Otherwise the rows must agree.
        const std::vector<std::string> rows = a->BoardRows();
        std::size_t longest = 0;
        for (const std::string& row : rows) longest = std::max(longest, row.size());
        if (longest != a->GetWidth() && a->GetHeight() > 0) continue;
        Check(b->BoardRows() == rows);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    if (size <= 512) Check(bw::DecodeEntities(bytes) == SlowDecode(bytes));
    if (bytes.find('&') == std::string_view::npos)
        Check(bw::DecodeEntities(bw::EncodeEntities(bytes)) == bytes);

    bw::LevelSet set;
    const bw::LoadResult result = bw::ParseXmlLevelSet(set, bytes, "fuzz/input.xml");
    Check(result == 0 || result == 2);
    Check((result == 0) == (set.GetCount() > 0));
    if (result == 0) CheckRoundTrip(set);
    return 0;
}
