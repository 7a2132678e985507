// The readers and writers of these formats are not written yet. Until they are, every
// reader answers "not this format" and every writer writes nothing, so the format table,
// the open dialog and the detection chain are complete and behave predictably.
#include "level/OtherFormats.h"

namespace bw {

namespace {
int NotReadYet(LevelSet&, const std::string&) { return 2; }
bool NotWrittenYet(const LevelSet&, const std::string&) { return false; }
}  // namespace

int LoadSlsFile(LevelSet& set, const std::string& fileName) { return NotReadYet(set, fileName); }
int LoadVs1Pack(LevelSet& set, const std::string& fileName) { return NotReadYet(set, fileName); }
int LoadVs2Pack(LevelSet& set, const std::string& fileName) { return NotReadYet(set, fileName); }
int LoadRdfFile(LevelSet& set, const std::string& fileName) { return NotReadYet(set, fileName); }
int LoadHtmlPage(LevelSet& set, const std::string& fileName) { return NotReadYet(set, fileName); }
int LoadLevelPack(LevelSet& set, const std::string& fileName) { return NotReadYet(set, fileName); }
int LoadPlvByteLayout(LevelSet& set, const std::string& fileName) { return NotReadYet(set, fileName); }
int LoadXmlLevelSet(LevelSet& set, const std::string& fileName) { return NotReadYet(set, fileName); }
int LoadDatFile(LevelSet& set, const std::string& fileName) { return NotReadYet(set, fileName); }
int LoadSxlFile(LevelSet& set, const std::string& fileName) { return NotReadYet(set, fileName); }
int LoadIconFile(LevelSet& set, const std::string& fileName) { return NotReadYet(set, fileName); }

bool SaveLevelPack(const LevelSet& set, const std::string& fileName) { return NotWrittenYet(set, fileName); }
bool SavePlvLevelSet(const LevelSet& set, const std::string& fileName) { return NotWrittenYet(set, fileName); }
bool SaveSlcLevelSet(const LevelSet& set, const std::string& fileName) { return NotWrittenYet(set, fileName); }

}  // namespace bw
