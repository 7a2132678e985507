// XML level sets: the track vocabulary (.xml) and the collection vocabulary (.slc).
#pragma once

#include "level/LevelSet.h"

#include <string>
#include <string_view>

namespace bw {

int LoadXmlLevelSet(LevelSet& set, const std::string& fileName);
bool SaveSlcLevelSet(const LevelSet& set, const std::string& fileName);

// Named character references of the files, both ways.
std::string DecodeEntities(std::string_view text);
std::string EncodeEntities(std::string_view text);

}  // namespace bw
