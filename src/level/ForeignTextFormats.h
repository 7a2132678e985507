// Text level files of other programs: two .pak packs, .rdf files and HTML pages.
#pragma once

#include "level/LevelSet.h"

#include <string>

namespace bw {

int LoadVs1Pack(LevelSet& set, const std::string& fileName);
int LoadVs2Pack(LevelSet& set, const std::string& fileName);
int LoadRdfFile(LevelSet& set, const std::string& fileName);
int LoadHtmlPage(LevelSet& set, const std::string& fileName);

}  // namespace bw
