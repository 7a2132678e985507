#include "StrokeFont.h"

#include <QPainterPath>

#include <cmath>

namespace bw::skinmaker {

namespace {

// Glyphs live in a box one unit high; the advance is their width in the same unit.
struct Glyph {
    double width = 0.6;
    QPainterPath path;
};

QPainterPath Lines(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (QPointF p : points) {
        if (first) path.moveTo(p);
        else path.lineTo(p);
        first = false;
    }
    return path;
}

// A point on the ellipse inscribed in the rectangle, at an angle counted as QPainterPath does
// (degrees, counter-clockwise from three o'clock).
QPointF OnEllipse(const QRectF& r, double degrees) {
    const double a = degrees * 3.14159265358979323846 / 180.0;
    return {r.center().x() + r.width() / 2 * std::cos(a),
            r.center().y() - r.height() / 2 * std::sin(a)};
}

QPainterPath Arc(const QRectF& r, double start, double sweep) {
    QPainterPath path;
    path.moveTo(OnEllipse(r, start));
    path.arcTo(r, start, sweep);
    return path;
}

Glyph MakeGlyph(char c) {
    Glyph g;
    QPainterPath& p = g.path;
    switch (c) {
    case '0': p.addRoundedRect(QRectF(0, 0, 0.6, 1), 0.3, 0.3); break;
    case '1':
        g.width = 0.45;
        p = Lines({{0.05, 0.22}, {0.3, 0}, {0.3, 1}});
        break;
    case '2': {
        p = Arc(QRectF(0.02, 0, 0.56, 0.56), 160, -205);
        p.lineTo(0.0, 1);
        p.lineTo(0.6, 1);
        break;
    }
    case '3':
        p = Arc(QRectF(0.05, 0, 0.5, 0.47), 155, -245);
        p.arcTo(QRectF(0.0, 0.47, 0.6, 0.53), 90, -255);
        break;
    case '4': p = Lines({{0.45, 1}, {0.45, 0}, {0.0, 0.68}, {0.6, 0.68}}); break;
    case '5':
        p = Lines({{0.56, 0}, {0.1, 0}, {0.05, 0.45}});
        p.arcTo(QRectF(0.0, 0.36, 0.6, 0.64), 145, -295);
        break;
    case '6':
        p.moveTo(0.52, 0.03);
        p.cubicTo(0.22, 0.08, 0.0, 0.32, 0.0, 0.69);
        p.addEllipse(QRectF(0, 0.38, 0.6, 0.62));
        break;
    case '7': p = Lines({{0.0, 0}, {0.6, 0}, {0.2, 1}}); break;
    case '8':
        p.addEllipse(QRectF(0.05, 0, 0.5, 0.46));
        p.addEllipse(QRectF(0.0, 0.46, 0.6, 0.54));
        break;
    case '9':
        p.addEllipse(QRectF(0, 0, 0.6, 0.62));
        p.moveTo(0.6, 0.31);
        p.cubicTo(0.6, 0.68, 0.38, 0.92, 0.08, 0.97);
        break;
    case 'A':
        p = Lines({{0, 1}, {0.3, 0}, {0.6, 1}});
        p.addPath(Lines({{0.1, 0.67}, {0.5, 0.67}}));
        break;
    case 'B':
        p = Lines({{0.3, 0}, {0, 0}, {0, 1}, {0.32, 1}});
        p.arcTo(QRectF(0.06, 0.48, 0.52, 0.52), -90, 180);
        p.lineTo(0, 0.48);
        p.moveTo(0.3, 0.48);
        p.arcTo(QRectF(0.06, 0, 0.48, 0.48), -90, 180);
        break;
    case 'C': g.width = 0.62; p = Arc(QRectF(0, 0, 0.62, 1), 45, 270); break;
    case 'D':
        p = Lines({{0.24, 1}, {0, 1}, {0, 0}, {0.24, 0}});
        p.arcTo(QRectF(-0.12, 0, 0.74, 1), 90, -180);
        break;
    case 'E':
        g.width = 0.52;
        p = Lines({{0.52, 0}, {0, 0}, {0, 1}, {0.52, 1}});
        p.addPath(Lines({{0, 0.5}, {0.42, 0.5}}));
        break;
    case 'G':
        g.width = 0.64;
        p = Arc(QRectF(0, 0, 0.64, 1), 48, 297);
        p.lineTo(0.63, 0.56);
        p.lineTo(0.36, 0.56);
        break;
    case 'H':
        p = Lines({{0, 0}, {0, 1}});
        p.addPath(Lines({{0.6, 0}, {0.6, 1}}));
        p.addPath(Lines({{0, 0.5}, {0.6, 0.5}}));
        break;
    case 'I': g.width = 0.0; p = Lines({{0, 0}, {0, 1}}); break;
    case 'L': g.width = 0.5; p = Lines({{0, 0}, {0, 1}, {0.5, 1}}); break;
    case 'M': g.width = 0.74; p = Lines({{0, 1}, {0, 0}, {0.37, 0.62}, {0.74, 0}, {0.74, 1}}); break;
    case 'N': p = Lines({{0, 1}, {0, 0}, {0.6, 1}, {0.6, 0}}); break;
    case 'O': g.width = 0.72; p.addEllipse(QRectF(0, 0, 0.72, 1)); break;
    case 'P':
        g.width = 0.56;
        p = Lines({{0, 1}, {0, 0}, {0.3, 0}});
        p.arcTo(QRectF(0.04, 0, 0.52, 0.52), 90, -180);
        p.lineTo(0, 0.52);
        break;
    case 'R':
        g.width = 0.58;
        p = Lines({{0, 1}, {0, 0}, {0.3, 0}});
        p.arcTo(QRectF(0.04, 0, 0.52, 0.52), 90, -180);
        p.lineTo(0, 0.52);
        p.addPath(Lines({{0.28, 0.52}, {0.58, 1}}));
        break;
    case 'S':
        g.width = 0.56;
        p = Arc(QRectF(0.02, 0, 0.52, 0.5), 35, 235);
        p.arcTo(QRectF(0.0, 0.5, 0.56, 0.5), 90, -245);
        break;
    case 'T': p = Lines({{0, 0}, {0.6, 0}}); p.addPath(Lines({{0.3, 0}, {0.3, 1}})); break;
    case 'U':
        p = Lines({{0, 0}, {0, 0.69}});
        p.arcTo(QRectF(0, 0.38, 0.6, 0.62), 180, 180);
        p.lineTo(0.6, 0);
        break;
    case 'V': g.width = 0.62; p = Lines({{0, 0}, {0.31, 1}, {0.62, 0}}); break;
    case 'X':
        p = Lines({{0, 0}, {0.6, 1}});
        p.addPath(Lines({{0.6, 0}, {0, 1}}));
        break;
    case 'Z': p = Lines({{0, 0}, {0.6, 0}, {0, 1}, {0.6, 1}}); break;
    case '/': g.width = 0.4; p = Lines({{0.4, 0}, {0, 1}}); break;
    case '*':  // the multiplication sign of "7 x 9"
        g.width = 0.44;
        p = Lines({{0.02, 0.38}, {0.42, 0.78}});
        p.addPath(Lines({{0.42, 0.38}, {0.02, 0.78}}));
        break;
    case ' ': g.width = 0.4; break;
    default: g.width = 0.4; break;
    }
    return g;
}

}  // namespace

double TextWidth(std::string_view text, const TextStyle& style) {
    const double scale = style.capHeight - style.stroke;
    double width = style.stroke;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += MakeGlyph(text[i]).width * scale;
        if (i + 1 < text.size()) width += style.spacing * style.capHeight;
    }
    return width;
}

void DrawText(QPainter& painter, QPointF topLeft, std::string_view text, const TextStyle& style) {
    painter.save();
    QPen pen(style.color, style.stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen reaches half its width beyond the glyph box; shift so the ink starts at topLeft.
    double x = topLeft.x() + style.stroke / 2;
    const double y = topLeft.y() + style.stroke / 2;
    const double scale = style.capHeight - style.stroke;
    for (char c : text) {
        Glyph g = MakeGlyph(c);
        painter.drawPath(QTransform(scale, 0, 0, scale, x, y).map(g.path));
        x += g.width * scale + style.spacing * style.capHeight;
    }
    painter.restore();
}

}  // namespace bw::skinmaker
