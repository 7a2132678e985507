// The toolbar images are drawn from their paths at the size and density asked for, so a
// screen of two device pixels per pixel gets pixmaps of twice the pixels, not enlargements.
#include "dialogs/ToolbarImages.h"

#include <QIcon>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace bw {
namespace {

constexpr ToolbarImage Images[] = {ToolbarImage::OpenLevelSet, ToolbarImage::Undo,
                                   ToolbarImage::ItemWall, ToolbarImage::ToolFill,
                                   ToolbarImage::Help};

QImage Pixels(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(ToolbarImages, AtRatioTwoEachSizeIsDrawnWithTwiceThePixels) {
    for (ToolbarImage image : Images) {
        SCOPED_TRACE(int(image));
        const QIcon icon = ToolbarIcon(image);
        for (int size : {16, 24, 32}) {
            SCOPED_TRACE(size);
            const QPixmap sharp = icon.pixmap(QSize(size, size), 2.0);
            EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
            EXPECT_EQ(sharp.size(), QSize(2 * size, 2 * size));
            EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(size, size));
            // The same picture as one drawn at twice the size: made from the paths, not
            // from the pixels of the smaller one.
            const QImage drawn = Pixels(RenderToolbarImage(image, 2 * size));
            EXPECT_EQ(Pixels(sharp), drawn);
            const QImage enlarged =
                Pixels(icon.pixmap(QSize(size, size), 1.0))
                    .scaled(2 * size, 2 * size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_NE(enlarged, drawn);

            const QPixmap plain = icon.pixmap(QSize(size, size), 1.0);
            EXPECT_EQ(plain.devicePixelRatio(), 1.0);
            EXPECT_EQ(plain.size(), QSize(size, size));
            // Disabled images keep the ratio too.
            const QPixmap disabled = icon.pixmap(QSize(size, size), 2.0, QIcon::Disabled);
            EXPECT_EQ(disabled.size(), QSize(2 * size, 2 * size));
            EXPECT_NE(Pixels(disabled), drawn) << "the disabled look differs";
        }
    }
}

TEST(ToolbarImages, PaintedIntoADenseImageTheIconFillsItsRectangleSharply) {
    const QIcon icon = ToolbarIcon(ToolbarImage::Undo);
    QImage target(64, 64, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    icon.paint(&painter, QRect(4, 4, 24, 24));
    painter.end();
    QImage expected(64, 64, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    QPainter put(&expected);
    put.drawImage(8, 8, Pixels(RenderToolbarImage(ToolbarImage::Undo, 48)));
    put.end();
    target.setDevicePixelRatio(1);
    EXPECT_EQ(target, expected);
}

}  // namespace
}  // namespace bw
