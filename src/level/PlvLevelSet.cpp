// Not written yet: until then every reader answers "not this format" and every writer
// writes nothing, so the format table and the detection chain behave predictably.
#include "level/PlvLevelSet.h"

namespace bw {

int LoadPlvByteLayout(LevelSet&, const std::string&) { return 2; }
bool SavePlvLevelSet(const LevelSet&, const std::string&) { return false; }

}  // namespace bw
