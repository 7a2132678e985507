// config.ini held in memory for the configuration store; not for other callers.
//
// The file's bytes are kept together with the stat of the file they came from (device,
// inode, size, modification time to the nanosecond). A read first stats the file and
// reads it again only when one of these changed, so an edit made by another program is
// seen while an unchanged file costs one stat. Values are looked up in the kept bytes with
// the INI layer's own rules and remembered until the bytes change.
//
// A write applies the change to the current bytes, replaces the file atomically and keeps
// the new bytes as the file's content. A write that fails drops what is kept, so the next
// read goes to the file rather than trust a value that never reached it.
//
// An edit that leaves all four stat fields as they were (same size, in place, within one
// tick of a file system whose clock is coarse) is not seen until the file changes again.
// All calls take one lock, so the store may be used from more than one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bw::config_file {

// Forgets what is kept and makes path the file to use. With makeFolder every write first
// creates the file's folder (and those above it); failure to do so shows as a failed write.
void Reset(std::string path, bool makeFolder);

// The value of the key as the file holds it now; nothing when the file cannot be read or
// the section or the key is missing.
std::optional<std::string> Read(std::string_view section, std::string_view key);

// Sets the keys of one section, in order, with one replacement of the file. False, and the
// file as it was, when nothing could be written.
bool Write(std::string_view section,
           const std::vector<std::pair<std::string, std::string>>& entries);
bool Write(std::string_view section, std::string_view key, std::string_view value);

}  // namespace bw::config_file
