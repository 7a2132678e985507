// Not written yet: until then every reader answers "not this format" and every writer
// writes nothing, so the format table and the detection chain behave predictably.
#include "level/ByteLayoutFormats.h"

namespace bw {

int LoadSlsFile(LevelSet&, const std::string&) { return 2; }
int LoadDatFile(LevelSet&, const std::string&) { return 2; }
int LoadSxlFile(LevelSet&, const std::string&) { return 2; }
int LoadIconFile(LevelSet&, const std::string&) { return 2; }

}  // namespace bw
