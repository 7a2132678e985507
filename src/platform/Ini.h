// Single-key access to INI profile files, as the program's configuration, language and
// settings files use them.
//
// A file is lines of "[Section]" headers and "Key=Value" entries. Section and key names
// match without regard to ASCII letter case; spaces and tabs around names and values are
// not part of them, and a value enclosed in a pair of equal quotes (" or ') loses them, so
// a text with blanks at its ends is written in quotes. Lines before the first header,
// lines without "=" and lines starting with ";" hold no entry. When a section name occurs twice, entries of both count, the
// first occurrence of a key in file order wins. Every call opens the file, does its one
// access and closes it, so an edit made by someone else is seen by the next read.
//
// Writing a key replaces only that key's line (or adds one); every other byte of the file
// stays as it was. The new file is written beside the old one and renamed over it, so a
// failed write leaves the old file whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bw {

// Spaces and tabs removed at both ends, as around INI names and values.
std::string_view TrimBlanks(std::string_view s);
// Equal without regard to ASCII letter case, as INI names are compared.
bool EqualNoCase(std::string_view a, std::string_view b);
// The same comparison as an order (negative, 0, positive), for maps of names.
int CompareNoCase(std::string_view a, std::string_view b);
// ASCII letters lowered, the form a name takes as a key of a map of names.
std::string LowerAscii(std::string_view text);

// Whether the text holds a header of that section.
bool HasIniSection(std::string_view text, std::string_view section);
// The value of the key, or nothing when the section or the key is missing.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key);
// The text with the key set to value: the key's line is replaced, or a line is added at
// the end of the section, or the section is appended. Line breaks in the value end it; a
// value that would not read back as it is (blanks at its ends, or enclosed in quotes) is
// written in double quotes.
// Nothing when the section or the key cannot be written as a name (empty, line breaks,
// "]" in a section, "=" in a key, or a key starting with ";" or "[").
std::optional<std::string> SetIniValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value);

// Nothing when the file cannot be read, or the section or key is missing.
std::optional<std::string> ReadIniValue(const std::string& path, std::string_view section,
                                        std::string_view key);
// The value, or defaultValue when the file, section or key is missing. A present key with
// an empty value reads as empty.
std::string ReadIniString(const std::string& path, std::string_view section,
                          std::string_view key, std::string_view defaultValue = {});
// Creates the file when missing (not its folder). False when nothing was written.
[[nodiscard]] bool WriteIniString(const std::string& path, std::string_view section,
                                  std::string_view key, std::string_view value);

// Replaces the file's content through a temporary file beside it and a rename, keeping
// the old file's permissions. False, and the old file untouched, on any failure.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace bw
