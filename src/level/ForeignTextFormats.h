// Text level files of other programs: two .pak packs, .rdf files and HTML pages.
// All four are read only.
#pragma once

#include "level/LevelSet.h"
#include "level/LoadResult.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace bw {

// Longest line of the packs and .rdf files; a longer line ends the reading there and is
// itself dropped (the levels before it stay).
inline constexpr std::size_t MaxPackLineLength = 9999;
// Longest line of an HTML page; a longer line ends the reading there and is dropped, the
// page read so far is used.
inline constexpr std::size_t MaxHtmlLineLength = 999;

// Each reader fills an empty set: 0 read, 1 cannot open or read, 2 not this format (for
// the HTML reader also: no level on the page).
[[nodiscard]] LoadResult LoadVs1Pack(LevelSet& set, const std::string& fileName);
[[nodiscard]] LoadResult LoadVs2Pack(LevelSet& set, const std::string& fileName);
[[nodiscard]] LoadResult LoadRdfFile(LevelSet& set, const std::string& fileName);
[[nodiscard]] LoadResult LoadHtmlPage(LevelSet& set, const std::string& fileName);

// The packs read from an open file, from where it stands; fileName only gives the title.
[[nodiscard]] LoadResult ReadVs1Pack(LevelSet& set, std::FILE* file, const std::string& fileName);
[[nodiscard]] LoadResult ReadVs2Pack(LevelSet& set, std::FILE* file, const std::string& fileName);

// The same readers on the file's bytes; fileName only gives the set's title.
[[nodiscard]] LoadResult ParseVs1Pack(LevelSet& set, std::string_view bytes,
                                      const std::string& fileName);
[[nodiscard]] LoadResult ParseVs2Pack(LevelSet& set, std::string_view bytes,
                                      const std::string& fileName);
[[nodiscard]] LoadResult ParseRdfFile(LevelSet& set, std::string_view bytes,
                                      const std::string& fileName);
[[nodiscard]] LoadResult ParseHtmlPage(LevelSet& set, std::string_view bytes,
                                       const std::string& fileName);

// The page text an HTML page is reduced to before its level is read: white space
// normalised (unless the page has a pre block), entities decoded, line-break tags turned
// into line feeds and every other tag removed.
std::string HtmlPageText(std::string_view bytes);

}  // namespace bw
