// Byte strings of the files and the UTF-8 of the outside world.
#pragma once

#include <string>
#include <string_view>

namespace bw {

bool IsValidUtf8(std::string_view bytes);
// Valid UTF-8 stays as it is; anything else is read as Windows-1252.
std::string BytesToUtf8(std::string_view bytes);
// Back into the model: Windows-1252 when every character fits, else the UTF-8 unchanged.
std::string Utf8ToBytes(std::string_view utf8);

}  // namespace bw
