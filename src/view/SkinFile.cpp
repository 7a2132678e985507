#include "view/SkinFile.h"

#include "platform/Ini.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

namespace bw {

namespace {

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The entry of the folder whose name equals part without regard to ASCII case.
std::optional<std::string> FindNoCase(const std::string& folder, std::string_view part) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
    // A folder of many thousands of entries is not a skin folder; stop looking.
    for (int seen = 0; !ec && it != end && seen < 10000; it.increment(ec), ++seen) {
        std::string name = it->path().filename().string();
        if (EqualNoCase(name, part)) return name;
    }
    return std::nullopt;
}

std::uint16_t ReadU16(std::string_view bytes, std::size_t at) {
    return std::uint16_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8));
}

}  // namespace

std::optional<std::string> SkinFile::Value(std::string_view section, std::string_view key) const {
    return FindIniValue(text_, section, key);
}

std::string SkinFile::String(std::string_view section, std::string_view key,
                             std::string_view defaultValue) const {
    std::optional<std::string> value = Value(section, key);
    return value ? std::move(*value) : std::string(defaultValue);
}

int SkinFile::Integer(std::string_view section, std::string_view key, int defaultValue) const {
    std::optional<std::string> value = Value(section, key);
    if (!value) return defaultValue;
    return ParseInteger(*value).value_or(defaultValue);
}

bool SkinFile::HasSection(std::string_view section) const {
    return HasIniSection(text_, TrimBlanks(section));
}

std::optional<int> ParseInteger(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> ParseColor(std::string_view text) {
    constexpr std::uint32_t Silver = 0xC0C0C0;
    text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return Silver;
    return value & 0xFFFFFF;
}

bool ParseTilePosition(std::string_view text, int& x, int& y) {
    text = TrimBlanks(text);
    std::size_t gap = text.find_first_of(" \t");
    if (gap == std::string_view::npos) return false;
    std::optional<int> px = ParseInteger(text.substr(0, gap));
    std::optional<int> py = ParseInteger(text.substr(gap));
    if (!px || !py) return false;
    x = *px;
    y = *py;
    return true;
}

std::string ResolveSkinFile(const std::string& folder, std::string_view value) {
    value = TrimBlanks(value);
    if (value.empty()) return {};
    std::string relative(value);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::string exact = folder + relative;
    if (Exists(exact)) return exact;

    std::string path = folder;
    std::string_view rest = relative;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty()) continue;
        std::string candidate = path + std::string(part);
        if (!Exists(candidate)) {
            std::optional<std::string> found = FindNoCase(path, part);
            if (!found) return exact;
            candidate = path + *found;
        }
        path = rest.empty() ? candidate : candidate + "/";
    }
    return path;
}

std::string SharpVariantPath(const std::string& path) {
    if (path.empty()) return {};
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    // A name without an extension, or one that is all extension (".png"), gets the mark
    // at its end.
    if (dot == std::string::npos || dot <= start) dot = path.size();
    std::string sharp = path.substr(0, dot) + "@2x" + path.substr(dot);
    std::error_code ec;
    return std::filesystem::is_regular_file(sharp, ec) ? sharp : std::string();
}

QImage LoadSharpImage(const std::string& path, QSize ownSize) {
    if (ownSize.isEmpty()) return {};
    const std::string sharp = SharpVariantPath(path);
    if (sharp.empty()) return {};
    QImage image = LoadImageFile(sharp);
    if (image.size() != ownSize * 2) return {};
    return image;
}

QImage LoadImageFile(const std::string& path) {
    if (path.empty()) return {};
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(path)));
    reader.setAllocationLimit(4 * MaxImageSide * MaxImageSide / (1024 * 1024));
    QSize size = reader.size();
    if (size.isValid() && (size.width() > MaxImageSide || size.height() > MaxImageSide))
        return {};
    QImage image = reader.read();
    if (image.width() > MaxImageSide || image.height() > MaxImageSide) return {};
    return image;
}

QImage MaskColor(const QImage& image, std::uint32_t rgb) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = 0xFF000000u | rgb;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key) line[x] = 0;
    }
    return DrawableImage(out);
}

QImage DrawableImage(const QImage& image) {
    if (image.isNull()) return {};
    if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // An image with an alpha channel but no clear pixel is drawn faster as opaque.
    for (int y = 0; y < out.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(out.constScanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (qAlpha(line[x]) != 255) return out;
    }
    return out.convertToFormat(QImage::Format_RGB32);
}

std::optional<QPoint> CursorHotSpot(std::string_view bytes, QSize imageSize) {
    // Directory: reserved 0, type (1 icon, 2 cursor), count; then 16-byte entries whose
    // words at offsets 4 and 6 hold the hot spot in a cursor file.
    if (bytes.size() < 6 + 16 || ReadU16(bytes, 0) != 0 || ReadU16(bytes, 4) == 0)
        return std::nullopt;
    const std::uint16_t type = ReadU16(bytes, 2);
    if (type == 1) return QPoint(imageSize.width() / 2, imageSize.height() / 2);
    if (type != 2) return std::nullopt;
    int x = ReadU16(bytes, 6 + 4);
    int y = ReadU16(bytes, 6 + 6);
    x = std::clamp(x, 0, std::max(0, imageSize.width() - 1));
    y = std::clamp(y, 0, std::max(0, imageSize.height() - 1));
    return QPoint(x, y);
}

std::optional<QCursor> LoadCursorFile(const std::string& path, qreal pixelRatio) {
    if (!(pixelRatio > 0)) pixelRatio = 1;
    if (path.empty()) return std::nullopt;
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    // A cursor file is a few kilobytes; anything past this is not one.
    constexpr qint64 MaxCursorFile = 1 << 20;
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxCursorFile) return std::nullopt;
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    reader.setAllocationLimit(16);
    QImage image = reader.read();
    if (image.isNull() || image.width() > 256 || image.height() > 256) return std::nullopt;
    std::optional<QPoint> hot =
        CursorHotSpot(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                      image.size());
    if (!hot) return std::nullopt;
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(pixelRatio);
    return QCursor(pixmap, qRound(hot->x() / pixelRatio), qRound(hot->y() / pixelRatio));
}

}  // namespace bw
