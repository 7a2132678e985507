// "Circle", the default skin: a light tiled floor, slate walls with rounded outer corners,
// amber crates, ring-shaped stores and a round mover that looks where it goes. Every tile
// is its own PNG; magenta marks the pixels that let the backdrop show through.
#include "Skins.h"

#include "Art.h"
#include "Output.h"
#include "Sound.h"
#include "StrokeFont.h"

#include <QDir>
#include <QLinearGradient>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bw::skinmaker {

namespace {

constexpr int T = 40;                // tile size
constexpr QRgb Key = 0xFF00FF;       // transparent color of tiles and digits
const QPointF Mid(T / 2.0, T / 2.0);

const QColor Backdrop(0xC9, 0xD3, 0xDC);
const QColor SlabTop(0xF7, 0xF4, 0xEE), SlabBottom(0xEE, 0xEA, 0xE1);
const QColor WallBase(0x56, 0x6A, 0x84), WallLight(0x85, 0x99, 0xB2), WallDark(0x42, 0x52, 0x68);
const QColor StoreRing(0x2F, 0x9E, 0x94);
const QColor Shadow(28, 38, 52, 105);
const QColor Selection(0xFF, 0xC2, 0x1A);
const QColor Reach(0x4F, 0x86, 0xE8);
const QColor Panel(0xF8, 0xFA, 0xFB), PanelLabel(0x72, 0x84, 0x99), PanelDigit(0x2A, 0x38, 0x48);
const QColor Ink(0x27, 0x32, 0x3F);

struct CrateColors {
    QColor light, base, dark, emblem;
};
const CrateColors Amber{QColor(0xFB, 0xC2, 0x5C), QColor(0xEE, 0x9D, 0x32),
                        QColor(0xB9, 0x72, 0x1E), QColor(0xFF, 0xE2, 0xA6)};
const CrateColors Home{QColor(0x7A, 0xD6, 0x9B), QColor(0x3F, 0xAE, 0x6E),
                       QColor(0x2A, 0x7E, 0x4E), QColor(0xE4, 0xF8, 0xEA)};

// The wall outline: one pixel of backdrop on a free side, like the gaps between the floor
// slabs, and rounded outer corners.
const WallGeometry Walls{T, 1, 7.0, 1.0};
constexpr double WallHighlight = 2;  // lit band under a free top side
constexpr double WallShade = 3;      // darker band over a free bottom side

using Painting = std::function<void(QPainter&)>;

// Every picture is drawn at a scale of 1 and again of 2, for screens of twice the density;
// the drawing itself always counts in pixels of scale 1.
QImage Paint(int width, int height, const Painting& draw, QColor under, int scale) {
    QImage canvas = Canvas(width * scale, height * scale);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    draw(p);
    p.end();
    return KeyOut(canvas, under, Key);
}

QImage Tile(const Painting& draw, int scale) { return Paint(T, T, draw, Backdrop, scale); }

void Ground(QPainter& p) {
    p.fillRect(QRect(0, 0, T, T), Backdrop);
    QLinearGradient g(0, 1, 0, T - 1);
    g.setColorAt(0, SlabTop);
    g.setColorAt(1, SlabBottom);
    p.fillPath(RoundedBox(QRectF(1, 1, T - 2, T - 2), 5, 5, 5, 5), g);
}

void StoreMark(QPainter& p) {
    QColor tint = StoreRing;
    tint.setAlpha(28);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(Mid, 13.5, 13.5);
    p.setPen(QPen(StoreRing, 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(Mid, 13.5, 13.5);
}

void Store(QPainter& p) {
    Ground(p);
    StoreMark(p);
}

void ReachMark(QPainter& p) {
    QColor halo = Reach;
    halo.setAlpha(60);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(Mid, 7.5, 7.5);
    p.setBrush(Reach);
    p.drawEllipse(Mid, 4.5, 4.5);
}

void Crate(QPainter& p, const CrateColors& c, bool selected, bool home) {
    const QRectF box(6, 6, 28, 28);
    const QPainterPath body = RoundedBox(box, 7.5, 7.5, 7.5, 7.5);
    DrawSoftShadow(p, body, QPointF(0, selected ? 3.5 : 2.5), selected ? 3.5 : 2.5, Shadow);
    if (selected) {
        p.setPen(QPen(Selection, 3.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(RoundedBox(box.adjusted(-3.4, -3.4, 3.4, 3.4), 10.5, 10.5, 10.5, 10.5));
    }
    QLinearGradient g(0, box.top(), 0, box.bottom());
    g.setColorAt(0, c.light);
    g.setColorAt(0.55, c.base);
    g.setColorAt(1, Mix(c.base, c.dark, 0.5));
    p.fillPath(body, g);
    p.setPen(QPen(c.dark, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(RoundedBox(box.adjusted(0.7, 0.7, -0.7, -0.7), 6.8, 6.8, 6.8, 6.8));
    // Gloss along the top edge.
    QColor gloss(255, 255, 255, 70);
    p.fillPath(RoundedBox(QRectF(9.5, 8, 21, 4.5), 2.2, 2.2, 2.2, 2.2), gloss);

    p.setPen(QPen(c.emblem, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawEllipse(QPointF(20, 20.5), 7.5, 7.5);
    if (home) {
        QPainterPath check;
        check.moveTo(16.6, 20.8);
        check.lineTo(19.2, 23.3);
        check.lineTo(23.6, 18.0);
        p.drawPath(check);
    }
}

// up 0, left 1, right 2, down 3, in the order of the mover tiles.
QPointF Facing(int direction) {
    switch (direction) {
    case 1: return {-1, 0};
    case 2: return {1, 0};
    case 3: return {0, 1};
    default: return {0, -1};
    }
}

void Mover(QPainter& p, int direction) {
    QPainterPath body;
    body.addEllipse(Mid, 12, 12);
    DrawSoftShadow(p, body, QPointF(0, 2.5), 2.5, Shadow);
    QRadialGradient g(QPointF(16.5, 15.5), 15);
    g.setColorAt(0, QColor(0xFF, 0x9A, 0x8A));
    g.setColorAt(0.55, QColor(0xEC, 0x5D, 0x52));
    g.setColorAt(1, QColor(0xC8, 0x43, 0x3C));
    p.fillPath(body, g);
    p.setPen(QPen(QColor(0xA9, 0x34, 0x2F), 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(Mid, 11.4, 11.4);

    const QPointF d = Facing(direction);
    const QPointF n(-d.y(), d.x());
    for (int side : {-1, 1}) {
        const QPointF eye = Mid + d * 5.2 + n * (4.4 * side);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(eye, 3.3, 3.3);
        p.setBrush(Ink);
        p.drawEllipse(eye + d * 1.2, 1.8, 1.8);
    }
    // Cheeks under the eyes keep the face friendly from every side.
    QColor blush(255, 190, 180, 110);
    p.setBrush(blush);
    for (int side : {-1, 1}) p.drawEllipse(Mid + d * 0.6 + n * (7.0 * side), 2.2, 2.2);
}

QImage WallTile(int joins, int scale) {
    const QPainterPath area = WallArea(joins, Walls);
    QImage canvas = Canvas(3 * T * scale, 3 * T * scale);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.fillPath(area, WallBase);
    p.fillPath(area.subtracted(area.translated(0, WallHighlight)), WallLight);
    p.fillPath(area.subtracted(area.translated(0, -WallShade)), WallDark);
    p.end();
    return KeyOut(canvas.copy(T * scale, T * scale, T * scale, T * scale), Backdrop, Key);
}

// Laid over the meeting point of four wall squares (offset T/2), it closes the small notch
// each of them leaves in that corner.
QImage WallTop(int scale) {
    return Paint(T, T, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(WallBase);
        p.drawEllipse(Mid, 6.5, 6.5);
    }, WallBase, scale);
}

// Digits and labels of the statistics panels.
constexpr int DigitWidth = 12, DigitHeight = 18, DigitSpacing = 2;
const TextStyle DigitStyle{DigitHeight, 2.5, 0.3, PanelDigit};
const TextStyle LabelStyle{9, 1.7, 0.32, PanelLabel};

QImage Digit(int d, int scale) {
    const std::string text(1, char('0' + d));
    return Paint(DigitWidth, DigitHeight, [&](QPainter& p) {
        DrawText(p, QPointF((DigitWidth - TextWidth(text, DigitStyle)) / 2, 0), text, DigitStyle);
    }, Panel, scale);
}

// A statistic shown in a panel, placed at a horizontal offset inside it.
struct Stat {
    std::string name;
    int offset;
    std::string textAlign;
};

// A panel is built from labels, gaps, signs and number slots laid out from left to right.
class PanelLayout {
public:
    static constexpr int Height = 36, Pad = 13;
    void Label(const std::string& text) {
        Item(text, LabelStyle, (Height - LabelStyle.capHeight) / 2);
        x_ += 7;
    }
    void Sign(const std::string& text) {
        x_ += 2;
        Item(text, TextStyle{12, 1.8, 0.3, PanelLabel}, (Height - 12) / 2.0);
        x_ += 3;
    }
    void Gap(int width) { x_ += width; }
    // Room for `digits` digits; the number starts at the left or ends at the right of it.
    void Slot(const std::string& stat, int digits, bool alignRight) {
        const int width = digits * (DigitWidth + DigitSpacing) - DigitSpacing;
        stats_.push_back({stat, alignRight ? x_ + width + DigitSpacing : x_,
                          alignRight ? "RIGHT" : "LEFT"});
        x_ += width;
    }
    int Width() const { return x_ + Pad; }
    const std::vector<Stat>& Stats() const { return stats_; }

    QImage Draw(int scale) const {
        return Paint(Width(), Height, [this](QPainter& p) {
            p.fillRect(QRect(0, 0, Width(), Height), Backdrop);
            QPainterPath shape = RoundedBox(QRectF(1, 1, Width() - 2, Height - 3), 12, 12, 12, 12);
            DrawSoftShadow(p, shape, QPointF(0, 1), 1.5, QColor(40, 55, 70, 60), 3);
            p.fillPath(shape, Panel);
            for (const auto& [text, style, at] : texts_) DrawText(p, at, text, style);
        }, Backdrop, scale);
    }

private:
    struct Text {
        std::string text;
        TextStyle style;
        QPointF at;
    };
    void Item(const std::string& text, const TextStyle& style, double y) {
        texts_.push_back({text, style, QPointF(x_, y)});
        x_ += int(std::ceil(TextWidth(text, style)));
    }
    int x_ = Pad;
    std::vector<Text> texts_;
    std::vector<Stat> stats_;
};

void Save(const QString& folder, const std::string& name, const QImage& image) {
    WritePng(folder + "/" + QString::fromStdString(name), image);
}

// The picture under its name and, drawn at twice the density, under the name with "@2x".
void SaveBoth(const QString& folder, const std::string& name,
              const std::function<QImage(int scale)>& picture) {
    Save(folder, name, picture(1));
    Save(folder, SharpName(name), picture(2));
}

void SaveCursor(const QString& folder, const std::string& name, QPoint hot,
                const Painting& draw) {
    for (int scale : {1, 2}) {
        QImage canvas = Canvas(32 * scale, 32 * scale);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        draw(p);
        p.end();
        const std::string file = scale == 1 ? name : SharpName(name);
        WriteFile(folder + "/" + QString::fromStdString(file), CursorFile(canvas, hot * scale));
    }
}

// A shape in dark ink with a white rim, readable on light and dark boards.
void Outlined(QPainter& p, const QPainterPath& shape, QColor fill, double rim = 2.2) {
    p.save();
    p.setPen(QPen(Qt::white, rim * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(shape);
    p.setPen(QPen(Ink, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(shape);
    p.restore();
}

QPainterPath Stroke(const QPainterPath& line, double width) {
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(line).simplified();
}

QPainterPath Polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Four small arrowheads pointing away from the centre of a cursor.
QPainterPath Arrowheads(double distance, double size) {
    QPainterPath heads;
    const QPointF c(16, 16);
    for (int i = 0; i < 4; ++i) {
        const QPointF d = Facing(i), n(-d.y(), d.x());
        heads.addPath(Polygon({c + d * (distance + size), c + d * distance + n * size,
                               c + d * distance - n * size}));
    }
    return heads;
}

void MakeCursors(const QString& folder) {
    const QColor coral(0xEC, 0x5D, 0x52);
    SaveCursor(folder, "arrow.cur", {2, 2}, [&](QPainter& p) {
        Outlined(p, Polygon({{2, 2}, {2, 23}, {7, 18.5}, {10.5, 27}, {14, 25.5}, {10.5, 17.2},
                             {17, 17}}), Ink, 1.6);
    });
    SaveCursor(folder, "walk.cur", {16, 16}, [&](QPainter& p) {
        QPainterPath dot;
        dot.addEllipse(QPointF(16, 16), 6, 6);
        Outlined(p, dot, coral);
        Outlined(p, Arrowheads(9.5, 4.5), Ink, 1.6);
    });
    SaveCursor(folder, "select.cur", {16, 16}, [&](QPainter& p) {
        Outlined(p, RoundedBox(QRectF(9, 9, 14, 14), 4, 4, 4, 4), Amber.base);
        QPainterPath corners;
        for (int i = 0; i < 4; ++i) {
            const double sx = (i & 1) ? 1 : -1, sy = (i & 2) ? 1 : -1;
            QPainterPath l;
            l.moveTo(16 + sx * 13, 16 + sy * 7);
            l.lineTo(16 + sx * 13, 16 + sy * 13);
            l.lineTo(16 + sx * 7, 16 + sy * 13);
            corners.addPath(Stroke(l, 2.2));
        }
        Outlined(p, corners, Ink, 1.4);
    });
    SaveCursor(folder, "drag.cur", {16, 16}, [&](QPainter& p) {
        Outlined(p, RoundedBox(QRectF(10, 10, 12, 12), 3.5, 3.5, 3.5, 3.5), Amber.base);
        Outlined(p, Arrowheads(9, 4.5), Ink, 1.6);
    });
    SaveCursor(folder, "nodrag.cur", {16, 16}, [&](QPainter& p) {
        QPainterPath ring;
        ring.addEllipse(QPointF(16, 16), 11, 11);
        ring.addEllipse(QPointF(16, 16), 7.5, 7.5);
        QPainterPath bar;
        bar.moveTo(9, 9);
        bar.lineTo(23, 23);
        Outlined(p, ring.united(Stroke(bar, 3.6)), QColor(0xD9, 0x3A, 0x32));
    });
    SaveCursor(folder, "draw.cur", {16, 16}, [&](QPainter& p) {
        QPainterPath cross;
        for (auto [a, b] : {std::pair{QPointF(16, 3), QPointF(16, 11)},
                            {QPointF(16, 21), QPointF(16, 29)},
                            {QPointF(3, 16), QPointF(11, 16)},
                            {QPointF(21, 16), QPointF(29, 16)}}) {
            QPainterPath l;
            l.moveTo(a);
            l.lineTo(b);
            cross.addPath(Stroke(l, 2.0));
        }
        QPainterPath dot;
        dot.addEllipse(QPointF(16, 16), 1.6, 1.6);
        Outlined(p, cross.united(dot), Ink, 1.4);
    });
    SaveCursor(folder, "dropper.cur", {2, 29}, [&](QPainter& p) {
        // Drawn pointing up, then turned so the tip lies at the lower left.
        QTransform turn;
        turn.translate(2, 29);
        turn.rotate(45);
        QPainterPath glass = RoundedBox(QRectF(-2.6, -22, 5.2, 16), 1.5, 1.5, 1.5, 1.5);
        glass.addPath(Polygon({{-2.6, -6.5}, {2.6, -6.5}, {0.8, -1}, {-0.8, -1}}));
        QPainterPath bulb = RoundedBox(QRectF(-4.2, -31, 8.4, 9.5), 4, 4, 1.5, 1.5);
        Outlined(p, turn.map(glass.simplified()), QColor(0xE9, 0xF1, 0xF7), 1.8);
        Outlined(p, turn.map(bulb), coral, 1.8);
    });
    SaveCursor(folder, "fill.cur", {5, 29}, [&](QPainter& p) {
        QTransform turn;
        turn.translate(17, 15);
        turn.rotate(-35);
        QPainterPath bucket = Polygon({{-8, -6}, {8, -6}, {6.5, 9}, {-6.5, 9}});
        QPainterPath handle;
        handle.moveTo(-7, -6);
        handle.cubicTo(-7, -15, 7, -15, 7, -6);
        Outlined(p, turn.map(Stroke(handle, 1.8)), Ink, 1.2);
        Outlined(p, turn.map(bucket), QColor(0xE9, 0xF1, 0xF7), 1.8);
        // A drop falls from the lip; its lowest point is where the fill starts.
        QPainterPath stream;
        stream.moveTo(8, 11.5);
        stream.quadTo(4.8, 14, 5, 20);
        QPainterPath drop;
        drop.moveTo(5, 18.5);
        drop.cubicTo(5.8, 21.5, 8.6, 23.5, 8.6, 26.2);
        drop.cubicTo(8.6, 28.3, 6.9, 29.8, 5, 29.8);
        drop.cubicTo(3.1, 29.8, 1.4, 28.3, 1.4, 26.2);
        drop.cubicTo(1.4, 23.5, 4.2, 21.5, 5, 18.5);
        Outlined(p, Stroke(stream, 2.4).united(drop), QColor(0x3C, 0x86, 0xE0), 1.6);
    });
    SaveCursor(folder, "pencil.cur", {2, 29}, [&](QPainter& p) {
        QTransform turn;
        turn.translate(2, 29);
        turn.rotate(45);
        QPainterPath wood = Polygon({{0, 0}, {3.6, -8}, {-3.6, -8}});
        QPainterPath shaft = RoundedBox(QRectF(-3.6, -26, 7.2, 18), 0, 0, 0, 0);
        QPainterPath cap = RoundedBox(QRectF(-3.6, -31, 7.2, 5.5), 2.5, 2.5, 0, 0);
        Outlined(p, turn.map(shaft), Amber.base, 1.8);
        Outlined(p, turn.map(cap), coral, 1.8);
        Outlined(p, turn.map(wood), QColor(0xF3, 0xD9, 0xB1), 1.8);
        QPainterPath lead = Polygon({{0, 0}, {1.4, -3.1}, {-1.4, -3.1}});
        p.fillPath(turn.map(lead), Ink);
    });
}

void MakeSounds(const QString& folder) {
    auto save = [&](const char* name, const Sound& s, double peak) {
        WriteFile(folder + "/" + name, WaveFile(s.Finish(peak), SampleRate));
    };
    // A soft step: a puff of low noise with a hint of body.
    save("move.wav", Sound(0.07)
                         .Noise(0, 0.07, 0.03, 0.3, 1.0, 0.002, 0.015, 11)
                         .Tone(0, 0.07, 210, 150, 0.45, 0.002, 0.018), 0.30);
    // The push: a short low thud.
    save("push.wav", Sound(0.18)
                         .Tone(0, 0.18, 150, 55, 1.0, 0.003, 0.05)
                         .Tone(0, 0.09, 320, 130, 0.3, 0.002, 0.02)
                         .Noise(0, 0.05, 0.01, 0.2, 0.7, 0.001, 0.01, 23), 0.70);
    // Undo: a falling blip.
    save("undo.wav", Sound(0.12)
                         .Tone(0, 0.12, 900, 520, 1.0, 0.004, 0.05)
                         .Tone(0, 0.12, 1800, 1040, 0.18, 0.004, 0.03), 0.40);
    // Level finished: a rising arpeggio of bell tones, C E G C.
    Sound chime(0.48);
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.07 * i, f = notes[i];
        chime.Tone(start, 0.48 - start, f, f, 1.0, 0.003, 0.11 + 0.03 * i);
        chime.Tone(start, 0.48 - start, f * 2.76, f * 2.76, 0.12, 0.002, 0.035);
    }
    save("finish.wav", chime, 0.55);
}

}  // namespace

void MakeCircleSkin(const QString& skins) {
    const QString folder = skins + "/Circle";
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "bw_skinmaker: cannot create %s\n", qPrintable(folder));
        std::exit(1);
    }

    IniText ini;
    ini.Section("header");
    ini.Key("name", "Circle");
    ini.Key("author", "The Boxwright developers");
    ini.Key("copyright", "(c) The Boxwright developers");
    ini.Key("description",
            "The default skin of Boxwright: round crates, ring stores and a round mover on a "
            "light tiled floor.\\nDrawn by tools/skinmaker, which remakes every file of it.");

    ini.Section("background");
    ini.Key("color", HexColor(Backdrop.rgb()));

    constexpr int Margin = 10;
    ini.Section("field");
    ini.Key("field_left", Margin);
    ini.Key("field_top", Margin + PanelLayout::Height + 8);
    ini.Key("field_right", Margin);
    ini.Key("field_bottom", Margin);
    ini.Key("field_align", "CENTER");
    ini.Key("field_options", "NORMAL");

    ini.Section("tiles");
    ini.Key("real_width", T);
    ini.Key("real_height", T);
    ini.Key("width", T);
    ini.Key("height", T);
    ini.Key("transparent_color", HexColor(Key));
    auto picture = [&](const std::string& key, const std::function<QImage(int)>& image) {
        SaveBoth(folder, key + ".png", image);
        ini.Key(key, key + ".png");
    };
    auto tile = [&](const std::string& key, const Painting& draw) {
        picture(key, [&](int scale) { return Tile(draw, scale); });
    };
    tile("object", [](QPainter& p) { Ground(p); Crate(p, Amber, false, false); });
    tile("object_store", [](QPainter& p) { Store(p); Crate(p, Home, false, true); });
    tile("ground", Ground);
    tile("store", Store);
    const char* facing[] = {"up", "left", "right", "down"};
    for (int d = 0; d < 4; ++d)
        tile(std::string("mover_") + facing[d], [d](QPainter& p) { Ground(p); Mover(p, d); });
    for (int d = 0; d < 4; ++d)
        tile(std::string("mover_") + facing[d] + "_store",
             [d](QPainter& p) { Store(p); Mover(p, d); });
    for (int joins : WallJoinOrder)
        picture(WallKey(joins), [joins](int scale) { return WallTile(joins, scale); });
    picture("wall_top", WallTop);
    tile("reachable", [](QPainter& p) { Ground(p); ReachMark(p); });
    tile("reachable_store", [](QPainter& p) { Store(p); ReachMark(p); });
    tile("object_selected", [](QPainter& p) { Ground(p); Crate(p, Amber, true, false); });
    tile("object_selected_store", [](QPainter& p) { Store(p); Crate(p, Home, true, true); });
    ini.Key("wall_top_x", T / 2);
    ini.Key("wall_top_y", T / 2);

    // Two panels at the top corners: level and boxes home on the left, moves and pushes on
    // the right. The numbers are drawn into their slots by the program.
    PanelLayout left;
    left.Label("LEVEL");
    left.Slot("level", 3, false);
    left.Gap(14);
    left.Label("BOXES");
    left.Slot("storedobjects", 2, true);
    left.Sign("/");
    left.Slot("objects", 3, false);
    PanelLayout right;
    right.Label("MOVES");
    right.Slot("moves", 5, false);
    right.Gap(14);
    right.Label("PUSHES");
    right.Slot("pushes", 5, false);

    ini.Section("bitmaps");
    ini.Key("count", 2);
    SaveBoth(folder, "panel_left.png", [&](int scale) { return left.Draw(scale); });
    ini.Key("bmp_0", "panel_left.png");
    ini.Key("x_0", Margin);
    ini.Key("y_0", Margin);
    ini.Key("align_0", "TOPLEFT");
    SaveBoth(folder, "panel_right.png", [&](int scale) { return right.Draw(scale); });
    ini.Key("bmp_1", "panel_right.png");
    ini.Key("x_1", Margin);
    ini.Key("y_1", Margin);
    ini.Key("align_1", "TOPRIGHT");

    ini.Section("digits");
    ini.Key("width", DigitWidth);
    ini.Key("height", DigitHeight);
    ini.Key("transparent_color", HexColor(Key));
    for (int d = 0; d < 10; ++d) {
        const std::string name = "digit" + std::to_string(d) + ".png";
        SaveBoth(folder, name, [d](int scale) { return Digit(d, scale); });
        ini.Key("nr_" + std::to_string(d), name);
    }
    ini.Key("hspacing", DigitSpacing);

    ini.Section("stats");
    const int digitTop = Margin + (PanelLayout::Height - DigitHeight) / 2;
    for (const Stat& s : left.Stats()) {
        ini.Key(s.name + "_x", Margin + s.offset);
        ini.Key(s.name + "_y", digitTop);
        ini.Key(s.name + "_align", "TOPLEFT");
        ini.Key(s.name + "_text_align", s.textAlign);
        ini.Key(s.name + "_width", 1);
    }
    for (const Stat& s : right.Stats()) {
        // Anchored to the right edge: x counts from there to the slot.
        ini.Key(s.name + "_x", Margin + right.Width() - s.offset);
        ini.Key(s.name + "_y", digitTop);
        ini.Key(s.name + "_align", "TOPRIGHT");
        ini.Key(s.name + "_text_align", s.textAlign);
        ini.Key(s.name + "_width", 1);
    }

    MakeSounds(folder);
    ini.Section("sounds");
    ini.Key("move", "move.wav");
    ini.Key("move_object", "push.wav");
    ini.Key("finishlevel", "finish.wav");
    ini.Key("undo", "undo.wav");

    MakeCursors(folder);
    ini.Section("cursors");
    ini.Key("play_default", "arrow.cur");
    ini.Key("play_drag_mover", "walk.cur");
    ini.Key("play_select_object", "select.cur");
    ini.Key("play_drag_object", "drag.cur");
    ini.Key("play_drag_object_impossible", "nodrag.cur");
    ini.Key("edit_mode_draw", "draw.cur");
    ini.Key("edit_mode_dropper", "dropper.cur");
    ini.Key("edit_mode_floodfill", "fill.cur");
    ini.Key("edit_mode_pencil", "pencil.cur");

    WriteFile(folder + "/Circle.ini", ini.Bytes());
}

}  // namespace bw::skinmaker
