// bw_animmaker STRIP.png: draws the solver dialog's animation, 34 frames of 50 x 50 pixels
// side by side. The mover pushes an object to the right while the corridor slides to the
// left, one pixel a frame over a pattern of 34 pixels, so the loop has no seam.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int FrameCount = 34;
constexpr int FrameSize = 50;
constexpr int Period = 34;      // pixels after which floor, walls and stores repeat
constexpr int TileWidth = 17;   // two floor tiles per period
constexpr double Pi = 3.14159265358979323846;

// The corridor between the walls.
constexpr int FloorTop = 10;
constexpr int FloorBottom = 40;

// Where the object stands; the store reaches its middle halfway through the loop.
constexpr double BoxLeft = 23, BoxTop = 17, BoxSize = 16;
constexpr double BoxMiddle = BoxLeft + BoxSize / 2;
constexpr double MoverX = 13, MoverY = 25, MoverRadius = 7;

QColor Mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Left edges of everything that repeats every `period` pixels and may show on the frame.
template <typename Draw>
void Repeated(double first, double period, Draw draw) {
    double x = std::fmod(first, period);
    if (x > 0) x -= period;
    for (; x < FrameSize + period; x += period) draw(x);
}

void DrawWalls(QPainter& p, int shift) {
    const QColor mortar(94, 59, 44);
    const QColor brick(150, 96, 70);
    const QColor light(178, 120, 90);
    p.fillRect(QRect(0, 0, FrameSize, FloorTop), mortar);
    p.fillRect(QRect(0, FloorBottom, FrameSize, FrameSize - FloorBottom), mortar);
    // Two rows of bricks in each wall, the second row half a brick along.
    for (const int top : {0, 5, FloorBottom, FloorBottom + 5}) {
        const double offset = ((top / 5) % 2) ? TileWidth / 2.0 : 0.0;
        Repeated(offset - shift, TileWidth, [&](double x) {
            const QRectF r(x + 0.5, top + 0.5, TileWidth - 1.0, 4.0);
            p.fillRect(r, brick);
            p.fillRect(QRectF(r.left(), r.top(), r.width(), 1.0), light);
        });
    }
    // The shadow the upper wall throws on the floor.
    p.fillRect(QRect(0, FloorTop, FrameSize, 2), QColor(0, 0, 0, 40));
}

void DrawFloor(QPainter& p, int shift) {
    const QColor floor(206, 198, 178);
    const QColor seam(176, 168, 148);
    p.fillRect(QRect(0, FloorTop, FrameSize, FloorBottom - FloorTop), floor);
    p.setPen(QPen(seam, 1.0));
    Repeated(-shift, TileWidth, [&](double x) {
        p.drawLine(QPointF(x + 0.5, FloorTop), QPointF(x + 0.5, FloorBottom));
    });
    p.drawLine(QPointF(0, 25.5), QPointF(FrameSize, 25.5));
    p.setPen(Qt::NoPen);
}

// The middles of the stores on this frame: one per period, under the object at frame 17.
template <typename Draw>
void ForEachStore(int shift, Draw draw) {
    Repeated(BoxMiddle + Period / 2.0 - shift, Period, draw);
}

void DrawStores(QPainter& p, int shift) {
    ForEachStore(shift, [&](double x) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(72, 140, 72), 2.0));
        p.drawEllipse(QPointF(x, 25), 5.0, 5.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 190, 110));
        p.drawEllipse(QPointF(x, 25), 2.0, 2.0);
    });
}

// 0 away from any store, 1 with a store right under the object's middle.
double StoreUnderBox(int shift) {
    double best = 0;
    ForEachStore(shift, [&](double x) {
        best = std::max(best, 1.0 - std::abs(x - BoxMiddle) / 9.0);
    });
    return std::clamp(best, 0.0, 1.0);
}

void DrawBox(QPainter& p, int shift) {
    const double onStore = StoreUnderBox(shift);
    const QColor body = Mix(QColor(214, 142, 52), QColor(92, 176, 80), onStore);
    const QColor edge = body.darker(150);
    const QRectF box(BoxLeft, BoxTop, BoxSize, BoxSize);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRoundedRect(box.translated(1.5, 1.5), 2.5, 2.5);
    p.setBrush(body);
    p.setPen(QPen(edge, 1.0));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    // Planks: a frame and a cross.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(edge, 1.0));
    p.drawRect(box.adjusted(3.5, 3.5, -3.5, -3.5));
    p.drawLine(box.topLeft() + QPointF(3.5, 3.5), box.bottomRight() - QPointF(3.5, 3.5));
    p.drawLine(QPointF(box.right() - 3.5, box.top() + 3.5),
               QPointF(box.left() + 3.5, box.bottom() - 3.5));
    p.setPen(Qt::NoPen);
}

void DrawMover(QPainter& p, int frame) {
    // Two steps a loop: the body bobs and the feet take turns.
    const double phase = 2 * Pi * frame / (FrameCount / 2.0);
    const double bob = -std::abs(std::sin(phase / 2)) * 1.5;
    const double stride = std::sin(phase) * 2.5;
    const QColor body(58, 111, 216);
    const QColor dark = body.darker(170);

    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(QPointF(MoverX + 1, MoverY + MoverRadius + 1), MoverRadius - 1, 2.0);
    p.setBrush(dark);
    p.drawEllipse(QPointF(MoverX - 2 + stride, MoverY + MoverRadius - 1), 2.5, 1.8);
    p.drawEllipse(QPointF(MoverX + 2 - stride, MoverY + MoverRadius - 1), 2.5, 1.8);

    const QPointF middle(MoverX, MoverY + bob);
    // The arms reach the object's face.
    p.setPen(QPen(dark, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(middle + QPointF(4, -2), QPointF(BoxLeft + 0.5, MoverY - 3 + bob / 2));
    p.drawLine(middle + QPointF(4, 3), QPointF(BoxLeft + 0.5, MoverY + 3 + bob / 2));
    p.setPen(QPen(dark, 1.0));
    QRadialGradient shade(middle + QPointF(-2, -3), MoverRadius * 1.6);
    shade.setColorAt(0, body.lighter(150));
    shade.setColorAt(1, body);
    p.setBrush(shade);
    p.drawEllipse(middle, MoverRadius, MoverRadius);
    p.setPen(Qt::NoPen);
    // Eyes on the object.
    p.setBrush(Qt::white);
    p.drawEllipse(middle + QPointF(3.0, -2.5), 1.8, 1.8);
    p.drawEllipse(middle + QPointF(3.0, 1.5), 1.8, 1.8);
    p.setBrush(QColor(20, 24, 40));
    p.drawEllipse(middle + QPointF(3.8, -2.5), 0.9, 0.9);
    p.drawEllipse(middle + QPointF(3.8, 1.5), 0.9, 0.9);
}

QImage Frame(int frame) {
    QImage image(FrameSize, FrameSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int shift = frame % Period;
    DrawFloor(p, shift);
    DrawStores(p, shift);
    DrawWalls(p, shift);
    DrawBox(p, shift);
    DrawMover(p, frame);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bw_animmaker STRIP.png\n");
        return 64;
    }
    QImage strip(FrameSize * FrameCount, FrameSize, QImage::Format_RGB32);
    strip.fill(Qt::black);
    {
        QPainter p(&strip);
        for (int frame = 0; frame < FrameCount; ++frame)
            p.drawImage(frame * FrameSize, 0, Frame(frame));
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!strip.save(path, "PNG")) {
        std::fprintf(stderr, "bw_animmaker: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
