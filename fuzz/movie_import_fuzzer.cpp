// Movie collections of another player program: the importer must stop at whatever is
// damaged or cut and hand over only records that are what the game would save.
#include "positions/PositionImport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::size_t count = 0;
    const bw::ImportResult result = bw::ReadMovies(in, [&](bw::PositionData&& record) {
        ++count;
        Check(record.name == bw::MovieRecordName);
        Check(record.moves.find_first_not_of(bw::MoveLetters) == std::string::npos);
        std::uint32_t pushes = 0;
        for (char c : record.moves) pushes += (c >= 'A' && c <= 'Z') ? 1 : 0;
        Check(pushes == record.pushes);
    });
    Check(result == bw::ImportOk || result == bw::ImportDamaged);
    // A movie takes at least its 40 fixed bytes and two record magics.
    Check(count <= size / 72 + 1);
    return 0;
}
