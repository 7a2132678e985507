// The .plv level-set files: the text layout we write and the byte layout of another program.
#pragma once

#include "level/LevelSet.h"
#include "level/LoadResult.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// Reads a file in the byte layout ("PLV" first) into an empty set: 0 read, 1 cannot open
// or read, 2 not this layout or cut short.
[[nodiscard]] LoadResult LoadPlvByteLayout(LevelSet& set, const std::string& fileName);
// The same on the file's bytes. A file that ends inside a record answers 2; the levels
// completed before it stay in the set.
[[nodiscard]] LoadResult ParsePlvByteLayout(LevelSet& set, std::string_view bytes);
// The most bytes from the start of a file that the byte layout can use; nothing after
// them changes what ParsePlvByteLayout reads.
std::size_t PlvByteLayoutUsefulBytes();

// Writes the text layout with CR LF line ends; false when the file could not be written.
// It is read back by LoadTextLevelSet.
[[nodiscard]] bool SavePlvLevelSet(const LevelSet& set, const std::string& fileName);
// The bytes SavePlvLevelSet writes.
std::string PlvLevelSetBytes(const LevelSet& set);

}  // namespace bw
