// Whole-file reads and writes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace bw {

// Whether the path names a regular file (after following links). Devices, pipes, sockets
// and folders are not: reading them could block, never end, or fail only late.
bool IsRegularFile(const std::string& path);
// Opens a regular file for binary reading; null for anything else or on failure. The
// open never blocks (a pipe is refused, not waited on). The caller closes it.
std::FILE* OpenRegularFile(const std::string& path);
// Reads the whole file; false when it cannot be opened or read, or is not a regular file.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// Creates or truncates the file and writes the bytes; false on any failure.
[[nodiscard]] bool WriteFileBytes(const std::string& path, std::string_view bytes);
// "\n" becomes "\r\n", as a text-mode write on the other platform does.
std::string ToCrLf(std::string_view text);

}  // namespace bw
