// Reading the pieces of a skin: its INI text, the files it names beside itself, and the
// images and cursors in them. A skin may come from anywhere, so every reader here copes
// with bad values and bounds what it allocates.
#pragma once

#include <QCursor>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

// The skin's INI text held in memory; sections and keys match without regard to case.
class SkinFile {
public:
    explicit SkinFile(std::string text) : text_(std::move(text)) {}

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string String(std::string_view section, std::string_view key,
                       std::string_view defaultValue = {}) const;
    // Decimal, optionally signed; missing, malformed or beyond 32 bits gives the default.
    int Integer(std::string_view section, std::string_view key, int defaultValue) const;
    bool HasSection(std::string_view section) const;

private:
    std::string text_;
};

std::optional<int> ParseInteger(std::string_view text);
// Hexadecimal red, green, blue. Empty: no colour. Anything that is not a number: silver.
std::optional<std::uint32_t> ParseColor(std::string_view text);
// Two integers separated by white space ("32 0").
bool ParseTilePosition(std::string_view text, int& x, int& y);

// Skins written elsewhere use "\" and care little about letter case: the value is taken
// relative to the folder (ending in "/"), and a name that does not exist as written is
// looked up part by part without regard to ASCII case. Empty when the value is empty.
std::string ResolveSkinFile(const std::string& folder, std::string_view value);

// The file drawn at twice the density beside a skin file: "ground.png" has "ground@2x.png".
// Empty when the path is empty or there is no such file.
std::string SharpVariantPath(const std::string& path);
// The variant of the image at twice its size, read from beside the path; a null image when
// there is none or it is not exactly twice the size, so a skin never gets a picture that
// does not match the one it names.
QImage LoadSharpImage(const std::string& path, QSize ownSize);

// Images larger than this many pixels on a side are refused, so a skin cannot make the
// program allocate without bound.
inline constexpr int MaxImageSide = 4096;

// Any format Qt reads; a null image when the file is missing, unreadable or too large.
QImage LoadImageFile(const std::string& path);
// Every pixel of the colour (0xRRGGBB) becomes transparent.
QImage MaskColor(const QImage& image, std::uint32_t rgb);
// The cheapest format to draw: opaque images as RGB32, the others premultiplied.
QImage DrawableImage(const QImage& image);

// The hot spot recorded in a cursor file's first directory entry; the centre of the image
// for an icon file; nothing when the bytes are not an icon or cursor directory.
std::optional<QPoint> CursorHotSpot(std::string_view bytes, QSize imageSize);
// A cursor from a cursor (or icon) file, read by Qt's icon reader; nothing on failure. A
// file drawn for a density of pixelRatio device pixels per pixel gives a pixmap of that
// ratio, its hot spot then counted in pixels of the screen.
std::optional<QCursor> LoadCursorFile(const std::string& path, qreal pixelRatio = 1);

}  // namespace bw
