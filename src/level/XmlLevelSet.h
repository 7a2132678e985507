// XML level sets: the track vocabulary (.xml) and the collection vocabulary (.slc).
//
// The reader scans tag by tag and reacts to substrings of each tag's text; it is not an
// XML parser and accepts much that is not well-formed.
#pragma once

#include "level/LevelSet.h"
#include "level/LoadResult.h"

#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace bw {

// A tag, and the text collected for a title, description or row, is kept up to this many
// bytes; the rest of it is read past. A row still counts its full length.
inline constexpr std::size_t MaxXmlTextLength = 1024 * 1024;

// 0 read, 1 cannot open or read (also when the levels do not fit into memory), 2 the first
// tag is not an XML declaration or no level.
[[nodiscard]] LoadResult LoadXmlLevelSet(LevelSet& set, const std::string& fileName);
// The same from an open file, from where it stands.
[[nodiscard]] LoadResult ReadXmlLevelSet(LevelSet& set, std::FILE* file, const std::string& fileName);
// The same on the file's bytes; fileName only gives the default title.
[[nodiscard]] LoadResult ParseXmlLevelSet(LevelSet& set, std::string_view bytes,
                                          const std::string& fileName);

// Writes the collection vocabulary with CR LF line ends; false when the file could not be
// written.
[[nodiscard]] bool SaveSlcLevelSet(const LevelSet& set, const std::string& fileName);
// The bytes SaveSlcLevelSet writes.
std::string SlcLevelSetBytes(const LevelSet& set);

// Named character references of the files, both ways. Decoding knows a fixed table of
// names (no numeric references) and applies it entry by entry, so "&amp;lt;" becomes "<".
// Encoding replaces only "&", "<", ">" and the double quote.
std::string DecodeEntities(std::string_view text);
std::string EncodeEntities(std::string_view text);

// The references DecodeEntities knows, in the order it applies them.
struct NamedReference {
    std::string_view name;  // with "&" and ";"
    char byte;
};
std::span<const NamedReference> NamedReferences();

}  // namespace bw
