// Byte-layout level files of other programs: .sls, .dat, .sxl and icon files.
#pragma once

#include "level/LevelSet.h"

#include <string>

namespace bw {

int LoadSlsFile(LevelSet& set, const std::string& fileName);
int LoadDatFile(LevelSet& set, const std::string& fileName);
int LoadSxlFile(LevelSet& set, const std::string& fileName);
int LoadIconFile(LevelSet& set, const std::string& fileName);

}  // namespace bw
