// Not written yet: until then every reader answers "not this format" and every writer
// writes nothing, so the format table and the detection chain behave predictably.
#include "level/XmlLevelSet.h"

namespace bw {

int LoadXmlLevelSet(LevelSet&, const std::string&) { return 2; }
bool SaveSlcLevelSet(const LevelSet&, const std::string&) { return false; }
std::string DecodeEntities(std::string_view text) { return std::string(text); }
std::string EncodeEntities(std::string_view text) { return std::string(text); }

}  // namespace bw
