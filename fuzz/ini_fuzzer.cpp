// config.ini and language files come from anywhere: reading and writing one key must work
// on any bytes, read back what was written, and leave every other key as it was.
#include "platform/Ini.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the value written; the rest is the file.
    static const char* const kValues[] = {"1", "", " padded ", "\"quoted\"", "a=b", "x\r\ny=1"};
    const std::string value = kValues[data[0] % 6];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto otherKey = bw::FindIniValue(text, "General", "Moves");
    const auto otherSection = bw::FindIniValue(text, "Other", "Sound");
    const auto written = bw::SetIniValue(text, "General", "Sound", value);
    if (!written) std::abort();  // the names are valid, so the write must happen

    const std::string expected = value.substr(0, value.find_first_of("\r\n"));
    if (bw::FindIniValue(*written, "general", "SOUND") != expected) std::abort();
    if (bw::FindIniValue(*written, "General", "Moves") != otherKey) std::abort();
    if (bw::FindIniValue(*written, "Other", "Sound") != otherSection) std::abort();
    return 0;
}
