#include "Art.h"

#include <cmath>

namespace bw::skinmaker {

std::uint64_t Random::Next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::Unit() { return double(Next() >> 11) / double(1ull << 53); }

QColor Mix(const QColor& a, const QColor& b, double t) {
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QPainterPath RoundedBox(const QRectF& r, double tl, double tr, double br, double bl) {
    QPainterPath p;
    const double x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    p.moveTo(x0 + tl, y0);
    p.lineTo(x1 - tr, y0);
    if (tr > 0) p.arcTo(QRectF(x1 - 2 * tr, y0, 2 * tr, 2 * tr), 90, -90);
    p.lineTo(x1, y1 - br);
    if (br > 0) p.arcTo(QRectF(x1 - 2 * br, y1 - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(x0 + bl, y1);
    if (bl > 0) p.arcTo(QRectF(x0, y1 - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(x0, y0 + tl);
    if (tl > 0) p.arcTo(QRectF(x0, y0, 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}

const int WallJoinOrder[16] = {
    0,
    JoinUp,
    JoinDown,
    JoinLeft,
    JoinRight,
    JoinUp | JoinDown,
    JoinUp | JoinLeft,
    JoinUp | JoinRight,
    JoinDown | JoinLeft,
    JoinDown | JoinRight,
    JoinLeft | JoinRight,
    JoinUp | JoinDown | JoinLeft,
    JoinUp | JoinDown | JoinRight,
    JoinUp | JoinLeft | JoinRight,
    JoinDown | JoinLeft | JoinRight,
    JoinUp | JoinDown | JoinLeft | JoinRight,
};

std::string WallKey(int joins) {
    std::string key = "wall";
    if (joins & JoinUp) key += "_u";
    if (joins & JoinDown) key += "_d";
    if (joins & JoinLeft) key += "_l";
    if (joins & JoinRight) key += "_r";
    return key;
}

QPainterPath WallArea(int joins, const WallGeometry& g) {
    bool wall[3][3] = {};
    wall[1][1] = true;
    wall[1][0] = joins & JoinUp;
    wall[1][2] = joins & JoinDown;
    wall[0][1] = joins & JoinLeft;
    wall[2][1] = joins & JoinRight;
    auto isWall = [&](int x, int y) {
        return x >= 0 && x < 3 && y >= 0 && y < 3 && wall[x][y];
    };

    const double t = g.tile, m = g.inset;
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (!wall[x][y]) continue;
            const bool up = isWall(x, y - 1), down = isWall(x, y + 1);
            const bool left = isWall(x - 1, y), right = isWall(x + 1, y);
            QRectF r(x * t + (left ? 0 : m), y * t + (up ? 0 : m), 0, 0);
            r.setRight((x + 1) * t - (right ? 0 : m));
            r.setBottom((y + 1) * t - (down ? 0 : m));
            const double R = g.convexRadius;
            QPainterPath cell = RoundedBox(r, !up && !left ? R : 0, !up && !right ? R : 0,
                                           !down && !right ? R : 0, !down && !left ? R : 0);
            if (g.concaveRadius > 0) {
                const double c = g.concaveRadius;
                auto notch = [&](bool a, bool b, double cx, double cy) {
                    if (!a || !b) return;
                    QPainterPath hole;
                    hole.addEllipse(QPointF(cx, cy), c, c);
                    cell = cell.subtracted(hole);
                };
                notch(up, left, x * t, y * t);
                notch(up, right, (x + 1) * t, y * t);
                notch(down, left, x * t, (y + 1) * t);
                notch(down, right, (x + 1) * t, (y + 1) * t);
            }
            area = area.united(cell);
        }
    }
    return area.simplified();
}

void DrawSoftShadow(QPainter& p, const QPainterPath& shape, QPointF offset, double blur,
                    QColor color, int layers) {
    p.save();
    QColor layer = color;
    layer.setAlphaF(color.alphaF() / layers);
    const QPainterPath moved = shape.translated(offset);
    for (int i = 0; i < layers; ++i) {
        const double width = blur * 2 * (layers - i) / layers;
        p.setPen(QPen(layer, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(layer);
        p.drawPath(moved);
    }
    p.restore();
}

void Wrapped(double period, const std::function<void(QPointF)>& draw) {
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) draw(QPointF(dx * period, dy * period));
}

QImage Canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage KeyOut(const QImage& painted, QColor under, QRgb key) {
    const QImage source = painted.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int a = qAlpha(in[x]);
            if (a == 0) {
                line[x] = key | 0xFF000000u;
                continue;
            }
            QColor c = Mix(under, QColor(qRed(in[x]), qGreen(in[x]), qBlue(in[x])), a / 255.0);
            QRgb rgb = c.rgb();
            // A blend must never land on the key itself.
            if ((rgb & 0xFFFFFF) == (key & 0xFFFFFF)) rgb ^= 0x000100;
            line[x] = rgb | 0xFF000000u;
        }
    }
    return out;
}

QImage Flatten(const QImage& painted, QColor under) {
    QImage out(painted.size(), QImage::Format_RGB32);
    out.fill(under);
    QPainter p(&out);
    p.drawImage(0, 0, painted);
    p.end();
    return out;
}

}  // namespace bw::skinmaker
