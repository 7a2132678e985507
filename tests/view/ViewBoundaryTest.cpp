#include "view/PaintSurface.h"
#include "view/QtText.h"

#include <QApplication>
#include <QPixmap>

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(ViewText, BytesBecomeTextAndComeBackTheSame) {
    struct Case {
        std::string bytes;
        QString text;
    } cases[] = {
        {"plain", "plain"},
        {"Gr\xFC\xDF" "e", QString::fromUtf8("Grüße")},          // Windows-1252
        {"Gr\xC3\xBC\xC3\x9F" "e", QString::fromUtf8("Grüße")},  // UTF-8
        {"\x80 \x9F", QString::fromUtf8("€ Ÿ")},
        {"\xE2\x82\xAC", QString::fromUtf8("€")},
    };
    for (const Case& c : cases) EXPECT_EQ(ToQString(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(FromQString(QString::fromUtf8("Grüße")), "Gr\xFC\xDF" "e");
    const QString wide = QString::fromUtf8("Живой €");
    EXPECT_EQ(FromQString(wide), wide.toStdString()) << "beyond Windows-1252: UTF-8";
    EXPECT_EQ(ToQString(FromQString(wide)), wide);
}

// Paths are the file system's bytes: a name with an umlaut must name the same file after
// a trip through Qt, where text conversion would turn it into a Windows-1252 byte.
TEST(ViewText, PathsKeepTheirFileSystemBytes) {
    const std::string path = "/tmp/M\xC3\xBCller/levels.txt";  // UTF-8 on disk
    const QString shown = PathToQString(path);
    EXPECT_EQ(shown, QString::fromUtf8("/tmp/M\xC3\xBCller/levels.txt"));
    EXPECT_EQ(PathFromQString(shown), path);
    EXPECT_NE(FromQString(shown), path) << "text conversion is the wrong tool for paths";
}

TEST(ViewSurface, ThePaintEventRedrawsOnlyAnImageThatIsOutOfDate) {
    PaintSurface surface;
    surface.resize(40, 30);
    int painted = 0;
    surface.SetPaintHandler([&] {
        ++painted;
        surface.Bitmap() = QImage(surface.size(), QImage::Format_RGB32);
        surface.Bitmap().fill(qRgb(10, 20, 30));
        surface.Present();
    });
    QImage shown = surface.grab().toImage();
    EXPECT_EQ(painted, 1) << "never drawn";
    EXPECT_EQ(shown.pixel(39, 29) | 0xFF000000u, qRgb(10, 20, 30));
    surface.grab();
    EXPECT_EQ(painted, 1) << "presented and not resized: only copied";
    surface.resize(50, 30);
    QApplication::processEvents();
    surface.grab();
    EXPECT_EQ(painted, 2) << "resized";
}

}  // namespace
}  // namespace bw
