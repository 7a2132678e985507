#include "Output.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace bw::skinmaker {

namespace {

void PutU16(QByteArray& out, unsigned v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void PutU32(QByteArray& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

void IniText::Section(const std::string& name) {
    if (!text_.isEmpty()) text_.append("\r\n");
    text_.append("[" + name + "]\r\n");
}

void IniText::Key(const std::string& key, const std::string& value) {
    text_.append(key + "=" + value + "\r\n");
}

void IniText::Key(const std::string& key, int value) { Key(key, std::to_string(value)); }

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "bw_skinmaker: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

void WritePng(const QString& path, const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // RGB32 is written as a plain RGB PNG; the loader keys transparency off a colour.
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG")) {
        std::fprintf(stderr, "bw_skinmaker: cannot encode %s\n", qPrintable(path));
        std::exit(1);
    }
    WriteFile(path, bytes);
}

QByteArray CursorFile(const QImage& source, QPoint hotSpot) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const int maskStride = ((w + 31) / 32) * 4;
    const std::uint32_t colorBytes = std::uint32_t(w * h * 4);
    const std::uint32_t maskBytes = std::uint32_t(maskStride * h);
    const std::uint32_t imageBytes = 40 + colorBytes + maskBytes;

    QByteArray out;
    PutU16(out, 0);  // reserved
    PutU16(out, 2);  // cursor
    PutU16(out, 1);  // one image
    out.append(char(w >= 256 ? 0 : w));
    out.append(char(h >= 256 ? 0 : h));
    out.append(char(0));  // no palette
    out.append(char(0));
    PutU16(out, unsigned(hotSpot.x()));
    PutU16(out, unsigned(hotSpot.y()));
    PutU32(out, imageBytes);
    PutU32(out, 6 + 16);

    // The bitmap header counts the colour and mask bitmaps together, hence twice the height.
    PutU32(out, 40);
    PutU32(out, std::uint32_t(w));
    PutU32(out, std::uint32_t(2 * h));
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, 0);
    PutU32(out, colorBytes + maskBytes);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);

    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb p = qAlpha(line[x]) == 0 ? 0 : line[x];
            out.append(char(qBlue(p)));
            out.append(char(qGreen(p)));
            out.append(char(qRed(p)));
            out.append(char(qAlpha(p)));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray row(maskStride, char(0));
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) == 0) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

QByteArray WaveFile(const std::vector<float>& samples, int sampleRate) {
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    QByteArray out;
    out.append("RIFF");
    PutU32(out, 36 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, std::uint32_t(sampleRate));
    PutU32(out, std::uint32_t(sampleRate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    out.append("data");
    PutU32(out, dataBytes);
    for (float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutU16(out, unsigned(std::uint16_t(std::int16_t(v))));
    }
    return out;
}

std::string HexColor(QRgb rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", qRed(rgb), qGreen(rgb), qBlue(rgb));
    return text;
}

std::string SharpName(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name + "@2x";
    return name.substr(0, dot) + "@2x" + name.substr(dot);
}

}  // namespace bw::skinmaker
