#include "dialogs/ToolbarImages.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>
#include <initializer_list>

namespace bw {

namespace {

// Every image is drawn on a 24 by 24 grid and scaled to the size asked for.
constexpr qreal Grid = 24;

const QColor Ink(0x37, 0x47, 0x4F);
const QColor Blue(0x1E, 0x88, 0xE5);
const QColor DarkBlue(0x15, 0x65, 0xC0);
const QColor Green(0x43, 0xA0, 0x47);
const QColor Red(0xE5, 0x39, 0x35);
const QColor Amber(0xFF, 0xB3, 0x00);
const QColor Paper(0xFA, 0xFA, 0xFA);
const QColor FolderBack(0xF9, 0xA8, 0x25);
const QColor FolderFront(0xFF, 0xCA, 0x28);

QPen Line(const QColor& color, qreal width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Polygon(QPainter& p, std::initializer_list<QPointF> points, const QColor& fill,
             const QPen& pen = Qt::NoPen) {
    p.setPen(pen);
    p.setBrush(fill);
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

void Box(QPainter& p, const QRectF& r, const QColor& fill, const QPen& pen = Qt::NoPen,
         qreal radius = 0) {
    p.setPen(pen);
    p.setBrush(fill);
    if (radius > 0) p.drawRoundedRect(r, radius, radius);
    else p.drawRect(r);
}

void Stroke(QPainter& p, const QPainterPath& path, const QPen& pen) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Page(QPainter& p) {
    Polygon(p, {{5, 2.5}, {14, 2.5}, {19, 7.5}, {19, 21.5}, {5, 21.5}}, Paper, Line(Ink, 1.2));
    Polygon(p, {{14, 2.5}, {14, 7.5}, {19, 7.5}}, QColor(0xCF, 0xD8, 0xDC), Line(Ink, 1.2));
}

void TextLines(QPainter& p, qreal left, qreal right, std::initializer_list<qreal> ys) {
    p.setPen(Line(QColor(0x90, 0xA4, 0xAE), 1.4));
    for (qreal y : ys) p.drawLine(QPointF(left, y), QPointF(right, y));
}

void Floppy(QPainter& p, const QColor& body) {
    Box(p, QRectF(3, 3, 18, 18), body, Line(Ink, 1.2), 2);
    Box(p, QRectF(7, 3.6, 10, 6), Paper);
    Box(p, QRectF(13.5, 4.5, 2, 4), Ink);
    Box(p, QRectF(6, 13, 12, 7.5), Paper);
    TextLines(p, 8, 16, {15.5, 18});
}

void Plus(QPainter& p, QPointF c, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 5.2, 5.2);
    p.setPen(Line(color, 2.6));
    p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
    p.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
}

void Cross(QPainter& p, QPointF c, qreal r, const QColor& color, qreal width = 2.6) {
    p.setPen(Line(color, width));
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

// A curved arrow from the lower right up to the left, mirrored for redo.
void CurvedArrow(QPainter& p, bool mirrored) {
    if (mirrored) {
        p.translate(Grid, 0);
        p.scale(-1, 1);
    }
    QPainterPath path;
    path.moveTo(19, 19);
    path.cubicTo(20, 10, 15, 8.5, 8.5, 9.5);
    Stroke(p, path, Line(Blue, 2.8));
    Polygon(p, {{2.5, 10}, {10, 4.5}, {10, 15}}, Blue, Line(Blue, 1));
}

// A straight thick arrow pointing up, turned by the angle (degrees, clockwise).
void Arrow(QPainter& p, qreal angle, QPointF center = {12, 12}, qreal scale = 1,
           const QColor& color = Blue) {
    p.save();
    p.translate(center);
    p.rotate(angle);
    p.scale(scale, scale);
    Polygon(p, {{0, -9}, {7.5, -1}, {3, -1}, {3, 9}, {-3, 9}, {-3, -1}, {-7.5, -1}}, color,
            Line(color.darker(130), 1));
    p.restore();
}

void Tile(QPainter& p, const QColor& fill) {
    Box(p, QRectF(3, 3, 18, 18), fill, Line(Ink, 1.2), 2);
}

void Crate(QPainter& p, const QColor& fill) {
    Tile(p, fill);
    p.setPen(Line(fill.lighter(160), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(6.5, 6.5, 11, 11));
    p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
    p.drawLine(QPointF(6.5, 17.5), QPointF(17.5, 6.5));
}

void MoverOn(QPainter& p, const QColor& ground, const QColor& body) {
    Tile(p, ground);
    p.setPen(Line(body.darker(160), 1.2));
    p.setBrush(body);
    p.drawEllipse(QPointF(12, 12), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(10, 11), 1, 1);
    p.drawEllipse(QPointF(14, 11), 1, 1);
}

void Draw(QPainter& p, ToolbarImage image) {
    switch (image) {
    case ToolbarImage::ChangePlayer: {
        p.setPen(Line(DarkBlue, 1));
        p.setBrush(Blue);
        p.drawEllipse(QPointF(12, 7.5), 4.5, 4.5);
        QPainterPath body;
        body.moveTo(3.5, 21.5);
        body.cubicTo(3.5, 13, 20.5, 13, 20.5, 21.5);
        body.closeSubpath();
        p.drawPath(body);
        break;
    }
    case ToolbarImage::OpenLevelSet:
        Polygon(p, {{2, 5}, {9, 5}, {11, 7.5}, {21, 7.5}, {21, 19.5}, {2, 19.5}}, FolderBack,
                Line(Ink, 1.1));
        Polygon(p, {{2, 19.5}, {5.5, 11}, {23, 11}, {19.5, 19.5}}, FolderFront, Line(Ink, 1.1));
        break;
    case ToolbarImage::Previous:
        Box(p, QRectF(4, 5.5, 3, 13), Blue, Line(DarkBlue, 1), 1);
        Polygon(p, {{20, 5.5}, {20, 18.5}, {8.5, 12}}, Blue, Line(DarkBlue, 1));
        break;
    case ToolbarImage::Next:
        Box(p, QRectF(17, 5.5, 3, 13), Blue, Line(DarkBlue, 1), 1);
        Polygon(p, {{4, 5.5}, {4, 18.5}, {15.5, 12}}, Blue, Line(DarkBlue, 1));
        break;
    case ToolbarImage::Choose:
        for (qreal y : {4.5, 10.5, 16.5}) {
            Box(p, QRectF(3, y, 4, 4), y < 10 ? Amber : Blue, Line(Ink, 0.8), 0.8);
            p.setPen(Line(Ink, 1.8));
            p.drawLine(QPointF(10, y + 2), QPointF(21, y + 2));
        }
        break;
    case ToolbarImage::OpenPosition:
        Page(p);
        TextLines(p, 8, 16, {11, 14, 17});
        Arrow(p, 45, {17.5, 17.5}, 0.5, Green);
        break;
    case ToolbarImage::SavePosition: Floppy(p, Blue); break;
    case ToolbarImage::BackToStart:
        Box(p, QRectF(3, 5.5, 2.8, 13), Blue, Line(DarkBlue, 1), 1);
        Polygon(p, {{13.5, 5.5}, {13.5, 18.5}, {6.5, 12}}, Blue, Line(DarkBlue, 1));
        Polygon(p, {{21, 5.5}, {21, 18.5}, {14, 12}}, Blue, Line(DarkBlue, 1));
        break;
    case ToolbarImage::Undo: CurvedArrow(p, false); break;
    case ToolbarImage::Redo: CurvedArrow(p, true); break;
    case ToolbarImage::Play:
        Polygon(p, {{6.5, 4}, {6.5, 20}, {20, 12}}, Green, Line(Green.darker(130), 1.2));
        break;
    case ToolbarImage::Stop:
        Box(p, QRectF(5.5, 5.5, 13, 13), Red, Line(Red.darker(130), 1.2), 2);
        break;
    case ToolbarImage::ItemNone: {
        QPen dashed = Line(Ink, 1.2);
        dashed.setStyle(Qt::DashLine);
        Box(p, QRectF(3, 3, 18, 18), Qt::transparent, dashed, 2);
        break;
    }
    case ToolbarImage::ItemGround: Tile(p, QColor(160, 160, 164)); break;
    case ToolbarImage::ItemStore:
        Tile(p, Qt::white);
        p.setPen(Line(Amber.darker(120), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(12, 12), 4, 4);
        break;
    case ToolbarImage::ItemObject: Crate(p, QColor(0x1E, 0x5B, 0xE6)); break;
    case ToolbarImage::ItemObjectStore: Crate(p, QColor(0x0D, 0x1F, 0x80)); break;
    case ToolbarImage::ItemMover: MoverOn(p, QColor(160, 160, 164), QColor(255, 224, 0)); break;
    case ToolbarImage::ItemMoverStore: MoverOn(p, Qt::white, QColor(160, 160, 0)); break;
    case ToolbarImage::ItemWall:
        Tile(p, QColor(128, 128, 128));
        p.setPen(Line(QColor(0x5A, 0x5A, 0x5A), 1.1));
        for (qreal y : {9.0, 15.0}) p.drawLine(QPointF(3.6, y), QPointF(20.4, y));
        for (qreal x : {12.0}) {
            p.drawLine(QPointF(x, 3.6), QPointF(x, 9));
            p.drawLine(QPointF(x, 15), QPointF(x, 20.4));
        }
        p.drawLine(QPointF(7.5, 9), QPointF(7.5, 15));
        p.drawLine(QPointF(16.5, 9), QPointF(16.5, 15));
        break;
    case ToolbarImage::LevelNew:
        Page(p);
        TextLines(p, 8, 16, {11, 14});
        Plus(p, {17, 17}, Green);
        break;
    case ToolbarImage::LevelDelete:
        Page(p);
        TextLines(p, 8, 16, {11, 14});
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(17, 17), 5.2, 5.2);
        Cross(p, {17, 17}, 2.8, Red);
        break;
    case ToolbarImage::ApplyChanges: {
        QPainterPath tick;
        tick.moveTo(4, 12.5);
        tick.lineTo(9.5, 18);
        tick.lineTo(20, 6);
        Stroke(p, tick, Line(Green, 3.4));
        break;
    }
    case ToolbarImage::Resize: {
        QPen dashed = Line(Ink, 1.1);
        dashed.setStyle(Qt::DashLine);
        Box(p, QRectF(3, 3, 18, 18), Qt::transparent, dashed);
        Box(p, QRectF(3, 12, 9, 9), QColor(0xBB, 0xDE, 0xFB), Line(Ink, 1.1));
        Arrow(p, 45, {16, 8}, 0.55);
        break;
    }
    case ToolbarImage::Rotate: {
        QPainterPath arc;
        arc.arcMoveTo(QRectF(4, 4, 16, 16), 120);
        arc.arcTo(QRectF(4, 4, 16, 16), 120, -290);
        Stroke(p, arc, Line(Blue, 2.6));
        Polygon(p, {{2.5, 5}, {10.5, 4}, {6, 11}}, Blue, Line(Blue, 1));
        break;
    }
    case ToolbarImage::Flip: {
        Polygon(p, {{10, 5}, {10, 19}, {2.5, 19}}, Blue, Line(DarkBlue, 1.1));
        Polygon(p, {{14, 5}, {14, 19}, {21.5, 19}}, Qt::white, Line(DarkBlue, 1.1));
        QPen dashed = Line(Ink, 1.1);
        dashed.setStyle(Qt::DashLine);
        p.setPen(dashed);
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        break;
    }
    case ToolbarImage::ScrollUp: Arrow(p, 0); break;
    case ToolbarImage::ScrollRight: Arrow(p, 90); break;
    case ToolbarImage::ScrollDown: Arrow(p, 180); break;
    case ToolbarImage::ScrollLeft: Arrow(p, 270); break;
    case ToolbarImage::LevelMoveUp:
    case ToolbarImage::LevelMoveDown:
        for (qreal y : {5.0, 12.0, 19.0}) {
            p.setPen(Line(Ink, 1.8));
            p.drawLine(QPointF(3, y), QPointF(11, y));
        }
        Arrow(p, image == ToolbarImage::LevelMoveUp ? 0 : 180, {17, 12}, 0.8);
        break;
    case ToolbarImage::ToolPencil:
        p.translate(12, 12);
        p.rotate(-45);
        Box(p, QRectF(-7, -2.8, 12, 5.6), Amber, Line(Ink, 1));
        Box(p, QRectF(-10, -2.8, 3, 5.6), QColor(0xF4, 0x8F, 0xB1), Line(Ink, 1));
        Polygon(p, {{5, -2.8}, {5, 2.8}, {10, 0}}, QColor(0xFF, 0xE0, 0xB2), Line(Ink, 1));
        Polygon(p, {{8.4, -0.9}, {8.4, 0.9}, {10, 0}}, Ink);
        break;
    case ToolbarImage::ToolDropper:
        p.translate(12, 12);
        p.rotate(-45);
        p.setPen(Line(Ink, 1));
        p.setBrush(Ink);
        p.drawRoundedRect(QRectF(-10, -3, 5, 6), 2, 2);
        Box(p, QRectF(-5.5, -3.5, 1.5, 7), Ink);
        Box(p, QRectF(-4, -1.8, 10, 3.6), QColor(0xE3, 0xF2, 0xFD), Line(Ink, 1));
        Box(p, QRectF(0, -1, 6, 2), Blue);
        Polygon(p, {{6, -1.8}, {6, 1.8}, {10, 0}}, QColor(0xE3, 0xF2, 0xFD), Line(Ink, 1));
        break;
    case ToolbarImage::ToolFill: {
        Polygon(p, {{4, 10}, {15, 10}, {13.5, 21}, {5.5, 21}}, Blue, Line(DarkBlue, 1.1));
        QPainterPath handle;
        handle.moveTo(5.5, 10);
        handle.cubicTo(5.5, 3, 13.5, 3, 13.5, 10);
        Stroke(p, handle, Line(Ink, 1.4));
        QPainterPath drop;
        drop.moveTo(19.5, 9);
        drop.cubicTo(17, 13, 16.5, 15, 19.5, 16.5);
        drop.cubicTo(22.5, 15, 22, 13, 19.5, 9);
        p.setPen(Line(DarkBlue, 1));
        p.setBrush(Blue);
        p.drawPath(drop);
        break;
    }
    case ToolbarImage::ToolLine:
        p.setPen(Line(Ink, 2.4));
        p.drawLine(QPointF(4.5, 19.5), QPointF(19.5, 4.5));
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawEllipse(QPointF(4.5, 19.5), 2.4, 2.4);
        p.drawEllipse(QPointF(19.5, 4.5), 2.4, 2.4);
        break;
    case ToolbarImage::ToolRectangle:
        Box(p, QRectF(3.5, 5.5, 17, 13), Qt::transparent, Line(Ink, 2.2), 1);
        break;
    case ToolbarImage::ToolFilledRectangle:
        Box(p, QRectF(3.5, 5.5, 17, 13), Blue, Line(Ink, 2.2), 1);
        break;
    case ToolbarImage::QuicksaveSave: {
        Floppy(p, Green);
        QPainterPath bolt;
        bolt.moveTo(19, 1.5);
        bolt.lineTo(14.5, 9);
        bolt.lineTo(17.5, 9);
        bolt.lineTo(15, 15.5);
        bolt.lineTo(22, 6.5);
        bolt.lineTo(18.5, 6.5);
        bolt.lineTo(21, 1.5);
        bolt.closeSubpath();
        p.setPen(Line(Ink, 0.9));
        p.setBrush(Amber);
        p.drawPath(bolt);
        break;
    }
    case ToolbarImage::QuicksaveDelete:
        Floppy(p, QColor(0x90, 0xA4, 0xAE));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(17, 17), 5.2, 5.2);
        Cross(p, {17, 17}, 2.8, Red);
        break;
    case ToolbarImage::Help: {
        p.setPen(Line(DarkBlue, 1));
        p.setBrush(Blue);
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        QPainterPath mark;
        mark.moveTo(8.8, 9.5);
        mark.cubicTo(8.8, 5.5, 15.5, 5.5, 15.2, 9.5);
        mark.cubicTo(15, 12, 12, 12, 12, 14.5);
        Stroke(p, mark, Line(Qt::white, 2.4));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 17.8), 1.5, 1.5);
        break;
    }
    }
}

// Draws the image anew at each size and density; the disabled and selected looks come from
// the style, as they would for a bitmap.
class ToolbarIconEngine : public QIconEngine {
public:
    explicit ToolbarIconEngine(ToolbarImage image) : image_(image) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        const int side = std::min(rect.width(), rect.height());
        if (side <= 0) return;
        const QPixmap pm = Make(side, mode, ratio);
        painter->drawPixmap(QRect(rect.x() + (rect.width() - side) / 2,
                                  rect.y() + (rect.height() - side) / 2, side, side),
                            pm);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State,
                         qreal scale) override {
        if (!(scale > 0)) scale = 1;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // These versions ask with the size in device pixels.
        const int side = qRound(std::min(size.width(), size.height()) / scale);
#else
        const int side = std::min(size.width(), size.height());
#endif
        return Make(side, mode, scale);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }
    QString key() const override { return QStringLiteral("bw-toolbar"); }
    QIconEngine* clone() const override { return new ToolbarIconEngine(image_); }

private:
    // side by side pixels at scale device pixels per pixel.
    QPixmap Make(int side, QIcon::Mode mode, qreal scale) const {
        if (side <= 0) return {};
        QPixmap pm = RenderToolbarImage(image_, side, scale);
        if (mode != QIcon::Normal && mode != QIcon::Active && qobject_cast<QApplication*>(qApp)) {
            QStyleOption option;
            option.palette = QApplication::palette();
            QPixmap styled = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            if (!styled.isNull()) {
                styled.setDevicePixelRatio(pm.devicePixelRatio());
                pm = styled;
            }
        }
        return pm;
    }

    ToolbarImage image_;
};

}  // namespace

QPixmap RenderToolbarImage(ToolbarImage image, int size, qreal pixelRatio) {
    if (!(pixelRatio > 0)) pixelRatio = 1;
    const int device = std::max(1, qRound(size * pixelRatio));
    QPixmap pixmap(device, device);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter already counts in pixels of the ratio; the grid maps onto the whole pixmap.
    const qreal scale = qreal(device) / pixelRatio / Grid;
    painter.scale(scale, scale);
    Draw(painter, image);
    return pixmap;
}

QIcon ToolbarIcon(ToolbarImage image) { return QIcon(new ToolbarIconEngine(image)); }

}  // namespace bw
