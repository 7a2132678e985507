// Whole-file reads and writes.
#pragma once

#include <string>
#include <string_view>

namespace bw {

// Reads the whole file; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Creates or truncates the file and writes the bytes; false on any failure.
[[nodiscard]] bool WriteFileBytes(const std::string& path, std::string_view bytes);
// "\n" becomes "\r\n", as a text-mode write on the other platform does.
std::string ToCrLf(std::string_view text);

}  // namespace bw
