// Not written yet: until then every reader answers "not this format" and every writer
// writes nothing, so the format table and the detection chain behave predictably.
#include "level/LevelPack.h"

namespace bw {

int LoadLevelPack(LevelSet&, const std::string&) { return 2; }
bool SaveLevelPack(const LevelSet&, const std::string&) { return false; }

}  // namespace bw
