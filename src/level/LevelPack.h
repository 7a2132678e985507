// Level pack files (.lp0) and their level-file records.
#pragma once

#include "level/LevelSet.h"

#include <string>

namespace bw {

int LoadLevelPack(LevelSet& set, const std::string& fileName);
bool SaveLevelPack(const LevelSet& set, const std::string& fileName);

}  // namespace bw
