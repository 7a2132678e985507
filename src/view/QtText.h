// The one crossing between the model's byte strings and Qt's text.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace bw {

// Valid UTF-8 is taken as UTF-8, anything else as Windows-1252.
QString ToQString(std::string_view bytes);
// Windows-1252 when every character fits, else UTF-8; either reads back the same.
std::string FromQString(const QString& text);

// File paths are the file system's own bytes, not text: they cross with the local 8-bit
// file name encoding, so a name with accents names the same file both ways.
QString PathToQString(const std::string& path);
std::string PathFromQString(const QString& path);

// The application title as Qt text, for captions and message boxes.
QString ApplicationTitleText();

}  // namespace bw
