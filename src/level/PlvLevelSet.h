// The .plv level-set files: the text layout we write and the byte layout of another program.
#pragma once

#include "level/LevelSet.h"

#include <string>

namespace bw {

int LoadPlvByteLayout(LevelSet& set, const std::string& fileName);
bool SavePlvLevelSet(const LevelSet& set, const std::string& fileName);

}  // namespace bw
