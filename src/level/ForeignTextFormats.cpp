// Not written yet: until then every reader answers "not this format" and every writer
// writes nothing, so the format table and the detection chain behave predictably.
#include "level/ForeignTextFormats.h"

namespace bw {

int LoadVs1Pack(LevelSet&, const std::string&) { return 2; }
int LoadVs2Pack(LevelSet&, const std::string&) { return 2; }
int LoadRdfFile(LevelSet&, const std::string&) { return 2; }
int LoadHtmlPage(LevelSet&, const std::string&) { return 2; }

}  // namespace bw
