// Position files come from other players and from damaged disks. Every line the reader
// takes must write back as the same line, and the index must agree with a scan.
#include "positions/PositionStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<bw::PositionData> records = bw::ParsePositions(bytes);
    Check(records.size() <= size / 33 + 1);
    for (const bw::PositionData& record : records) {
        const std::optional<std::string> line = bw::PositionLine(record);
        // A CR inside a name reads fine but cannot be written; nothing else refuses.
        if (!line) {
            Check((record.name + record.moves).find_first_of("\r\n") != std::string::npos);
            continue;
        }
        bw::PositionData back;
        Check(bw::ParsePositionLine(std::string_view(*line).substr(0, line->size() - 2), back));
        Check(back.levelCrc == record.levelCrc && back.solved == record.solved &&
              back.name == record.name && back.moves == record.moves &&
              back.pushes == record.pushes);
        Check(bw::SamePosition(back, record));
    }
    const bw::PositionIndex index(records);
    if (!records.empty()) {
        const std::uint32_t crc = records.front().levelCrc;
        Check(index.Of(crc).size() == bw::PositionsOfLevel(records, crc).size());
    }
    return 0;
}
