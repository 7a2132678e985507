// Readers and writers of the level-set formats beyond plain text. Each answers like
// LoadTextLevelSet: 0 read, 1 cannot open or read, 2 not this format, 3 newer version.
#pragma once

#include "level/LevelSet.h"

#include <string>

namespace bw {

int LoadSlsFile(LevelSet& set, const std::string& fileName);
int LoadVs1Pack(LevelSet& set, const std::string& fileName);
int LoadVs2Pack(LevelSet& set, const std::string& fileName);
int LoadRdfFile(LevelSet& set, const std::string& fileName);
int LoadHtmlPage(LevelSet& set, const std::string& fileName);
int LoadLevelPack(LevelSet& set, const std::string& fileName);
int LoadPlvByteLayout(LevelSet& set, const std::string& fileName);
int LoadXmlLevelSet(LevelSet& set, const std::string& fileName);
int LoadDatFile(LevelSet& set, const std::string& fileName);
int LoadSxlFile(LevelSet& set, const std::string& fileName);
int LoadIconFile(LevelSet& set, const std::string& fileName);

// Writers; false when the file could not be written.
bool SaveLevelPack(const LevelSet& set, const std::string& fileName);
bool SavePlvLevelSet(const LevelSet& set, const std::string& fileName);
bool SaveSlcLevelSet(const LevelSet& set, const std::string& fileName);

}  // namespace bw
