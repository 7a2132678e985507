// Writing the files of a skin so that a second run yields the same bytes: no time stamps,
// fixed line ends, and encoders of our own for the formats whose headers we must control.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>

#include <string>
#include <vector>

namespace bw::skinmaker {

// The lines of a skin's INI file, written with CR LF line ends.
class IniText {
public:
    void Section(const std::string& name);
    void Key(const std::string& key, const std::string& value);
    void Key(const std::string& key, int value);
    QByteArray Bytes() const { return text_; }

private:
    QByteArray text_;
};

// Aborts the program when the file cannot be written: a half-written skin is worse than none.
void WriteFile(const QString& path, const QByteArray& bytes);
// Opaque RGB PNG; the images must not carry an alpha channel.
void WritePng(const QString& path, const QImage& image);

// A Windows cursor file holding one 32-bit image with its AND mask; the hot spot lives in the
// directory entry where icon files keep planes and bit count.
QByteArray CursorFile(const QImage& image, QPoint hotSpot);

// Mono 16-bit PCM in a RIFF WAVE container.
QByteArray WaveFile(const std::vector<float>& samples, int sampleRate);

// The name of a file's variant drawn at twice the density: "ground.png" gives "ground@2x.png".
// The game looks for it beside the file the skin names.
std::string SharpName(const std::string& name);

// "RRGGBB" as skin files spell colours.
std::string HexColor(QRgb rgb);

}  // namespace bw::skinmaker
