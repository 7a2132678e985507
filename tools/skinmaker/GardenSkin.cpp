// "Garden": clay pots pushed along a gravel path between clipped hedges, onto soil beds
// where they bloom; a ladybug does the pushing. The tiles share one picture, the board is
// stretched to fill the window, a lawn is tiled behind it, and a wooden sign and a planter
// stand beside it. No color is keyed out: stretched tiles would blur a key into fringes.
#include "Skins.h"

#include "Art.h"
#include "Output.h"
#include "Sound.h"
#include "StrokeFont.h"

#include <QDir>
#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bw::skinmaker {

namespace {

constexpr int T = 64;          // tile size
constexpr int Columns = 8;     // tiles per row of the combined picture
const QPointF Mid(T / 2.0, T / 2.0);

const QColor Lawn(0x7D, 0xB1, 0x52);
const QColor Sand(0xE2, 0xCD, 0x9C);
const QColor Soil(0x6A, 0x47, 0x2B), SoilDark(0x4E, 0x33, 0x1F);
const QColor HedgeBase(0x2F, 0x6C, 0x35), HedgeLight(0x6B, 0xAE, 0x58);
const QColor HedgeFaceTop(0x2A, 0x5C, 0x2E), HedgeFaceBottom(0x19, 0x3E, 0x1F);
const QColor Clay(0xC9, 0x69, 0x3B), ClayLight(0xE3, 0x91, 0x61), ClayDark(0x97, 0x47, 0x24);
const QColor PotSoil(0x57, 0x38, 0x21);
const QColor Glow(0xFF, 0xE7, 0x5E);
const QColor Shadow(40, 30, 10, 95);
const QColor WoodLight(0xD9, 0xAA, 0x6E), WoodMid(0xC0, 0x8D, 0x52), WoodDark(0x8A, 0x5C, 0x31);
const QColor Burnt(0x4A, 0x2C, 0x17), SlotWood(0x4B, 0x2F, 0x1C), Cream(0xF6, 0xE7, 0xC6);

using Painting = std::function<void(QPainter&)>;

QImage Painted(int width, int height, QColor under, const Painting& draw) {
    QImage canvas = Canvas(width, height);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    return Flatten(canvas, under);
}

// Adds a little grain to every pixel; the same seed gives the same grain.
void Grain(QImage& image, int amount, std::uint64_t seed) {
    Random random(seed);
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = int(std::lround(random.Range(-amount, amount)));
            auto c = [d](int v) { return std::clamp(v + d, 0, 255); };
            line[x] = qRgb(c(qRed(line[x])), c(qGreen(line[x])), c(qBlue(line[x])));
        }
    }
}

// Gravel: sand with pebbles that wrap around the edges, so path tiles join seamlessly.
const QImage& Gravel() {
    static const QImage gravel = [] {
        QImage image(T, T, QImage::Format_RGB32);
        image.fill(Sand);
        Grain(image, 6, 101);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor stones[] = {QColor(0xD2, 0xBA, 0x86), QColor(0xEF, 0xE1, 0xBE),
                                 QColor(0xC4, 0xAA, 0x7A), QColor(0xB8, 0xA8, 0x8E),
                                 QColor(0xDD, 0xD3, 0xC0)};
        Random random(7);
        for (int i = 0; i < 70; ++i) {
            const QPointF at(random.Range(0, T), random.Range(0, T));
            const double rx = random.Range(1.0, 2.6), ry = rx * random.Range(0.6, 1.0);
            const QColor c = stones[random.Next() % 5];
            Wrapped(T, [&](QPointF o) {
                p.setPen(Qt::NoPen);
                p.setBrush(Mix(c, QColor(0x7A, 0x66, 0x44), 0.35));
                p.drawEllipse(at + o + QPointF(0.4, 0.6), rx, ry);
                p.setBrush(c);
                p.drawEllipse(at + o, rx, ry);
            });
        }
        p.end();
        return image;
    }();
    return gravel;
}

void Ground(QPainter& p) { p.drawImage(0, 0, Gravel()); }

void Bed(QPainter& p) {
    Ground(p);
    QPainterPath bed;
    bed.addEllipse(Mid, 21, 21);
    DrawSoftShadow(p, bed, QPointF(0, -1), 2, QColor(60, 40, 20, 70), 4);
    QRadialGradient g(Mid, 21);
    g.setColorAt(0, Soil);
    g.setColorAt(1, SoilDark);
    p.fillPath(bed, g);
    Random random(31);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        const double a = random.Range(0, 6.2832), r = std::sqrt(random.Unit()) * 18;
        p.setBrush(random.Unit() < 0.5 ? QColor(0x7E, 0x58, 0x38) : QColor(0x3E, 0x28, 0x18));
        p.drawEllipse(Mid + QPointF(r * std::cos(a), r * std::sin(a)), 1.1, 1.1);
    }
    // A ring of pebbles edges the bed.
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2 * 3.14159265358979 / 14 + 0.2;
        const QPointF at = Mid + QPointF(23 * std::cos(a), 23 * std::sin(a));
        const double r = 3.1 + 0.5 * std::sin(i * 2.3);
        p.setBrush(QColor(0x8E, 0x86, 0x7A));
        p.drawEllipse(at + QPointF(0.5, 0.8), r, r * 0.85);
        p.setBrush(i % 3 ? QColor(0xE2, 0xDE, 0xD6) : QColor(0xCF, 0xC8, 0xBB));
        p.drawEllipse(at, r, r * 0.85);
    }
}

void Flower(QPainter& p, QPointF c, double size, QColor petal) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4C, 0x9A, 0x3F));
    for (double a : {35.0, 215.0}) {
        p.save();
        p.translate(c);
        p.rotate(a);
        p.drawEllipse(QPointF(size * 1.25, 0), size * 0.95, size * 0.42);
        p.restore();
    }
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 72 - 90);
        p.setBrush(Mix(petal, Qt::black, 0.15));
        p.drawEllipse(QPointF(size * 0.62, 0.35), size * 0.55, size * 0.42);
        p.setBrush(petal);
        p.drawEllipse(QPointF(size * 0.6, 0), size * 0.55, size * 0.42);
        p.restore();
    }
    p.setBrush(QColor(0xFF, 0xD5, 0x4A));
    p.drawEllipse(c, size * 0.32, size * 0.32);
}

void Pot(QPainter& p, bool selected, bool blooming) {
    QPainterPath rim;
    rim.addEllipse(Mid, 23, 23);
    DrawSoftShadow(p, rim, QPointF(2, 3.5), 4, Shadow);
    if (selected) {
        QColor halo = Glow;
        halo.setAlpha(120);
        p.setPen(QPen(halo, 7));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(Mid, 27, 27);
        p.setPen(QPen(Glow, 3));
        p.drawEllipse(Mid, 27, 27);
    }
    QRadialGradient g(Mid + QPointF(-6, -7), 30);
    g.setColorAt(0, ClayLight);
    g.setColorAt(0.6, Clay);
    g.setColorAt(1, ClayDark);
    p.fillPath(rim, g);
    p.setPen(QPen(ClayDark, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(Mid, 22.4, 22.4);
    p.drawEllipse(Mid, 17.6, 17.6);
    QRadialGradient s(Mid + QPointF(3, 4), 18);
    s.setColorAt(0, Mix(PotSoil, Qt::white, 0.1));
    s.setColorAt(1, Mix(PotSoil, Qt::black, 0.3));
    p.setPen(Qt::NoPen);
    p.setBrush(s);
    p.drawEllipse(Mid, 17, 17);
    if (blooming) {
        Flower(p, Mid + QPointF(-5, -4), 7.5, QColor(0xF0, 0x5F, 0x87));
        Flower(p, Mid + QPointF(6, 5), 6.2, QColor(0xFF, 0xF4, 0xF0));
        Flower(p, Mid + QPointF(7, -8), 4.6, QColor(0xF7, 0x9E, 0x3B));
    } else {
        p.setBrush(QColor(0x6E, 0x4B, 0x2E));
        Random random(53);
        for (int i = 0; i < 22; ++i) {
            const double a = random.Range(0, 6.2832), r = std::sqrt(random.Unit()) * 14;
            p.drawEllipse(Mid + QPointF(r * std::cos(a), r * std::sin(a)), 1.2, 1.0);
        }
        // A little sprout says what the pot is waiting for.
        p.setBrush(QColor(0x6D, 0xB6, 0x4E));
        p.save();
        p.translate(Mid);
        for (double a : {-40.0, 220.0}) {
            p.save();
            p.rotate(a);
            p.drawEllipse(QPointF(3.6, 0), 3.8, 1.8);
            p.restore();
        }
        p.restore();
    }
}

// up 0, left 1, right 2, down 3: the turn that makes an upward picture face that way.
double Turn(int direction) {
    switch (direction) {
    case 1: return -90;
    case 2: return 90;
    case 3: return 180;
    default: return 0;
    }
}

void Ladybug(QPainter& p, int direction) {
    QPainterPath shell;
    shell.addEllipse(Mid + QPointF(0, 3), 16, 17);
    QTransform turn;
    turn.translate(Mid.x(), Mid.y());
    turn.rotate(Turn(direction));
    turn.translate(-Mid.x(), -Mid.y());
    DrawSoftShadow(p, turn.map(shell), QPointF(2, 3), 3.5, Shadow);

    p.save();
    p.setTransform(turn, true);
    const QColor black(0x1E, 0x1B, 0x1A);
    p.setPen(Qt::NoPen);
    p.setBrush(black);
    // Legs first, so the shell covers their roots.
    p.setPen(QPen(black, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int side : {-1, 1})
        for (double y : {-4.0, 3.0, 10.0}) p.drawLine(Mid + QPointF(side * 12, y),
                                                     Mid + QPointF(side * 19, y + 2.5));
    p.setPen(Qt::NoPen);
    p.drawEllipse(Mid + QPointF(0, -13), 9, 7.5);  // head
    p.setBrush(Qt::white);
    p.drawEllipse(Mid + QPointF(-4, -16), 2.0, 2.0);
    p.drawEllipse(Mid + QPointF(4, -16), 2.0, 2.0);
    QRadialGradient g(Mid + QPointF(-5, -3), 22);
    g.setColorAt(0, QColor(0xF2, 0x5A, 0x45));
    g.setColorAt(0.7, QColor(0xD4, 0x32, 0x27));
    g.setColorAt(1, QColor(0xA4, 0x22, 0x1B));
    p.setBrush(g);
    p.drawPath(shell);
    p.setPen(QPen(black, 1.4));
    p.drawLine(Mid + QPointF(0, -12.5), Mid + QPointF(0, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(black);
    for (QPointF s : {QPointF(-8, -3), QPointF(8, -3), QPointF(-9.5, 8), QPointF(9.5, 8),
                      QPointF(-4.5, 14), QPointF(4.5, 14)})
        p.drawEllipse(Mid + s, 2.9, 2.9);
    p.restore();
    // The light always comes from the upper left, whichever way the bug looks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(Mid + QPointF(-6, -4) + (direction == 3 ? QPointF(0, 6) : QPointF()), 4, 2.6);
}

void Daisy(QPainter& p) {
    QColor halo = Glow;
    halo.setAlpha(110);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(Mid, 14, 14);
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(Mid);
        p.rotate(i * 45);
        p.setBrush(QColor(0xC8, 0xBE, 0xA8));
        p.drawEllipse(QPointF(6.6, 0.7), 4.4, 2.4);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(6.4, 0), 4.4, 2.4);
        p.restore();
    }
    p.setBrush(QColor(0xF5, 0xB7, 0x2E));
    p.drawEllipse(Mid, 3.6, 3.6);
}

// Leaves of the clipped hedges: one patch that repeats every tile.
struct Leaf {
    QPointF at;
    double length, width, angle;
    QColor color;
};

const std::vector<Leaf>& HedgeLeaves() {
    static const std::vector<Leaf> leaves = [] {
        std::vector<Leaf> out;
        Random random(2024);
        const QColor tones[] = {QColor(0x2A, 0x62, 0x30), QColor(0x3A, 0x7E, 0x3F),
                                QColor(0x48, 0x8F, 0x45), QColor(0x25, 0x56, 0x2A),
                                QColor(0x5A, 0x9E, 0x4F)};
        for (int i = 0; i < 230; ++i)
            out.push_back({QPointF(random.Range(0, T), random.Range(0, T)),
                           random.Range(2.4, 4.2), random.Range(1.4, 2.2),
                           random.Range(0, 180), tones[random.Next() % 5]});
        return out;
    }();
    return leaves;
}

constexpr double HedgeFace = 16;  // height of the hedge's front seen under a free bottom side

QImage HedgeTile(int joins) {
    const QPainterPath area = WallArea(joins, WallGeometry{T, 0, 0, 0});
    QImage canvas = Canvas(3 * T, 3 * T);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(area);
    p.fillRect(canvas.rect(), HedgeBase);
    p.setPen(Qt::NoPen);
    for (int i = -1; i <= 3; ++i)
        for (int j = -1; j <= 3; ++j)
            for (const Leaf& leaf : HedgeLeaves()) {
                p.save();
                p.translate(leaf.at + QPointF(i * T, j * T));
                p.rotate(leaf.angle);
                p.setBrush(leaf.color);
                p.drawEllipse(QPointF(0, 0), leaf.length, leaf.width);
                p.restore();
            }

    const QPainterPath face = area.subtracted(area.translated(0, -HedgeFace));
    const QPainterPath top = area.subtracted(area.translated(0, 3)).subtracted(face);
    const QPainterPath sides = area.subtracted(area.translated(2.5, 0))
                                   .united(area.subtracted(area.translated(-2.5, 0)));
    p.setClipping(false);
    p.fillPath(top, HedgeLight);
    p.fillPath(sides, QColor(0x1F, 0x4A, 0x25, 160));

    // The front: darker leaves in upright streaks, fading into the ground contact.
    p.save();
    p.setClipPath(face);
    for (int row = 0; row < 3; ++row) {
        const double y0 = row * T + T - HedgeFace;
        QLinearGradient g(0, y0, 0, y0 + HedgeFace);
        g.setColorAt(0, HedgeFaceTop);
        g.setColorAt(1, HedgeFaceBottom);
        p.fillRect(QRectF(0, y0, 3 * T, HedgeFace), g);
        Random random(77);
        for (int k = 0; k < 26; ++k) {
            const double x = random.Range(0, T), h = random.Range(5, 12);
            const QColor c = random.Unit() < 0.5 ? QColor(0x33, 0x6E, 0x37)
                                                 : QColor(0x15, 0x33, 0x19);
            for (int i = -1; i <= 3; ++i) {
                const double start = y0 + random.Range(0, 4);
                p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(x + i * T, start), QPointF(x + i * T + 1, start + h));
            }
        }
        p.fillRect(QRectF(0, y0 + HedgeFace - 2, 3 * T, 2), QColor(0x10, 0x28, 0x13));
    }
    p.restore();
    p.end();
    return Flatten(canvas.copy(T, T, T, T), HedgeBase);
}

QImage LawnTile() {
    constexpr int Size = 96;
    QImage image(Size, Size, QImage::Format_RGB32);
    image.fill(Lawn);
    Grain(image, 5, 313);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blades[] = {QColor(0x6D, 0xA0, 0x45), QColor(0x8F, 0xC2, 0x62),
                             QColor(0x64, 0x95, 0x3E), QColor(0x9D, 0xCC, 0x6E),
                             QColor(0x76, 0xAA, 0x4B)};
    Random random(99);
    for (int i = 0; i < 420; ++i) {
        const QPointF at(random.Range(0, Size), random.Range(0, Size));
        const double len = random.Range(3, 7), lean = random.Range(-2.2, 2.2);
        const QColor c = blades[random.Next() % 5];
        Wrapped(Size, [&](QPointF o) {
            p.setPen(QPen(c, 1.3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at + o, at + o + QPointF(lean, -len));
        });
    }
    for (int i = 0; i < 5; ++i) {  // a few clover leaves
        const QPointF at(random.Range(0, Size), random.Range(0, Size));
        Wrapped(Size, [&](QPointF o) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x5E, 0x98, 0x3C));
            for (int k = 0; k < 3; ++k)
                p.drawEllipse(at + o + QPointF(2.2 * std::cos(k * 2.094), 2.2 * std::sin(k * 2.094)),
                              2.0, 2.0);
        });
    }
    p.end();
    return image;
}

// Wooden boards: planks with grain, a darker frame and a nail in each corner.
void Boards(QPainter& p, QRectF r, bool vertical, std::uint64_t seed) {
    Random random(seed);
    p.fillRect(r, WoodMid);
    const double plank = 30;
    const double extent = vertical ? r.width() : r.height();
    for (double o = 0; o < extent; o += plank) {
        QRectF board = vertical ? QRectF(r.left() + o, r.top(), plank, r.height())
                                : QRectF(r.left(), r.top() + o, r.width(), plank);
        board = board.intersected(r);
        const QColor tone = Mix(WoodLight, WoodMid, random.Range(0, 0.5));
        p.fillRect(board, tone);
        p.save();
        p.setClipRect(board);
        for (int k = 0; k < 9; ++k) {
            const double off = random.Range(2, plank - 2), phase = random.Range(0, 6.28);
            const double amp = random.Range(0.4, 1.6), freq = random.Range(0.02, 0.06);
            QPainterPath grain;
            const double length = vertical ? board.height() : board.width();
            for (double s = 0; s <= length; s += 3) {
                const double w = off + amp * std::sin(phase + s * freq);
                const QPointF pt = vertical ? QPointF(board.left() + w, board.top() + s)
                                            : QPointF(board.left() + s, board.top() + w);
                if (s == 0) grain.moveTo(pt);
                else grain.lineTo(pt);
            }
            QColor line = WoodDark;
            line.setAlpha(int(random.Range(40, 90)));
            p.setPen(QPen(line, random.Range(0.6, 1.2)));
            p.drawPath(grain);
        }
        p.restore();
        p.setPen(QPen(Mix(WoodDark, Qt::black, 0.2), 1.2));
        if (o > 0) {
            if (vertical) p.drawLine(QPointF(board.left(), r.top()), QPointF(board.left(), r.bottom()));
            else p.drawLine(QPointF(r.left(), board.top()), QPointF(r.right(), board.top()));
        }
    }
}

void Frame(QPainter& p, QRectF r) {
    p.setPen(QPen(WoodDark, 6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(3, 3, -3, -3));
    p.setPen(QPen(Mix(WoodDark, Qt::black, 0.35), 1));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.drawRect(r.adjusted(6.5, 6.5, -6.5, -6.5));
    p.setPen(Qt::NoPen);
    for (QPointF c : {r.topLeft() + QPointF(3, 3), r.topRight() + QPointF(-3, 3),
                      r.bottomLeft() + QPointF(3, -3), r.bottomRight() + QPointF(-3, -3)}) {
        p.setBrush(QColor(0x5A, 0x5A, 0x5E));
        p.drawEllipse(c, 2, 2);
        p.setBrush(QColor(0xB8, 0xB8, 0xBE));
        p.drawEllipse(c + QPointF(-0.5, -0.5), 0.9, 0.9);
    }
}

constexpr int DigitWidth = 12, DigitHeight = 18, DigitSpacing = 1;
const TextStyle DigitStyle{DigitHeight, 2.4, 0.3, Cream};
const TextStyle LabelStyle{10, 1.9, 0.3, Burnt};

QImage Digit(int d) {
    const std::string text(1, char('0' + d));
    return Painted(DigitWidth, DigitHeight, SlotWood, [&](QPainter& p) {
        DrawText(p, QPointF((DigitWidth - TextWidth(text, DigitStyle)) / 2, 0), text, DigitStyle);
    });
}

struct Stat {
    std::string name;
    int x, y;
    std::string textAlign;
    int width;
};

// The signboard beside the board with one row per statistic.
class Sign {
public:
    static constexpr int Width = 232, Row = 28, SlotWidth = 92, SlotHeight = 24, SlotPad = 6;
    static constexpr int Top = 42;  // below the title

    struct Entry {
        std::string label;
        std::vector<Stat> stats;
        bool times = false;
    };

    void Add(const std::string& label, const std::string& stat, const std::string& align,
             int width = 0) {
        Entry e{label, {}, false};
        const int y = RowTop(int(entries_.size())) + (Row - DigitHeight) / 2;
        int x = SlotLeft() + SlotPad;
        if (align == "RIGHT") x = SlotLeft() + SlotWidth - SlotPad + DigitSpacing;
        if (align == "CENTER") x = SlotLeft() + SlotWidth / 2;
        e.stats.push_back({stat, x, y, align, width});
        entries_.push_back(e);
    }
    // Two numbers around a multiplication sign: "7 x 9".
    void AddPair(const std::string& label, const std::string& first, const std::string& second) {
        Entry e{label, {}, true};
        const int y = RowTop(int(entries_.size())) + (Row - DigitHeight) / 2;
        const int middle = SlotLeft() + SlotWidth / 2;
        e.stats.push_back({first, middle - 7 + DigitSpacing, y, "RIGHT", 0});
        e.stats.push_back({second, middle + 7, y, "LEFT", 0});
        entries_.push_back(e);
    }

    int Height() const { return RowTop(int(entries_.size())) + 14; }

    std::vector<Stat> Stats() const {
        std::vector<Stat> out;
        for (const Entry& e : entries_) out.insert(out.end(), e.stats.begin(), e.stats.end());
        return out;
    }

    QImage Draw() const {
        return Painted(Width, Height(), WoodMid, [this](QPainter& p) {
            const QRectF all(0, 0, Width, Height());
            Boards(p, all, false, 5);
            Frame(p, all);
            const TextStyle title{15, 2.6, 0.32, Burnt};
            const std::string name = "GARDEN";
            DrawText(p, QPointF((Width - TextWidth(name, title)) / 2, 15), name, title);
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                const int top = RowTop(int(i));
                DrawText(p, QPointF(16, top + (Row - LabelStyle.capHeight) / 2.0),
                         entries_[i].label, LabelStyle);
                const QRectF slot(SlotLeft(), top + (Row - SlotHeight) / 2.0, SlotWidth,
                                  SlotHeight);
                // A groove cut into the board; the digits are painted on its flat floor.
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xE8, 0xC4, 0x8E));
                p.drawRoundedRect(slot.adjusted(-1, -1, 1, 1.5), 4, 4);
                p.setBrush(QColor(0x2E, 0x1C, 0x10));
                p.drawRoundedRect(slot.adjusted(-1, -1.5, 1, 0), 4, 4);
                p.setBrush(SlotWood);
                p.drawRoundedRect(slot, 3.5, 3.5);
                if (entries_[i].times) {
                    const TextStyle times{DigitHeight, 1.8, 0, Cream};
                    DrawText(p, QPointF(SlotLeft() + SlotWidth / 2.0 - 4.5, slot.top() + 3),
                             "*", times);
                }
            }
        });
    }

private:
    static int SlotLeft() { return Width - 16 - SlotWidth; }
    static int RowTop(int row) { return Top + row * Row; }
    std::vector<Entry> entries_;
};

QImage Planter(int width, int height) {
    return Painted(width, height, WoodMid, [&](QPainter& p) {
        const QRectF all(0, 0, width, height);
        Boards(p, all, true, 17);
        Frame(p, all);
        const QRectF earth = all.adjusted(10, 10, -10, -10);
        QLinearGradient g(0, earth.top(), 0, earth.bottom());
        g.setColorAt(0, SoilDark);
        g.setColorAt(1, Soil);
        p.fillRect(earth, g);
        p.save();
        p.setClipRect(earth);
        Random random(61);
        const QColor petals[] = {QColor(0xF0, 0x5F, 0x87), QColor(0xFF, 0xF4, 0xF0),
                                 QColor(0xF7, 0x9E, 0x3B), QColor(0xB7, 0x8C, 0xE8),
                                 QColor(0xFF, 0xD0, 0x4A)};
        for (int i = 0; i < 60; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(random.Unit() < 0.5 ? QColor(0x7E, 0x58, 0x38) : QColor(0x3E, 0x28, 0x18));
            p.drawEllipse(QPointF(random.Range(earth.left(), earth.right()),
                                  random.Range(earth.top(), earth.bottom())), 1.2, 1.2);
        }
        const int count = int(earth.width() / 26);
        for (int i = 0; i < count; ++i) {
            const QPointF c(earth.left() + 14 + i * (earth.width() - 28) / std::max(1, count - 1),
                            earth.center().y() + ((i % 2) ? 12 : -11) + random.Range(-3, 3));
            Flower(p, c, random.Range(7, 9.5), petals[random.Next() % 5]);
        }
        p.restore();
    });
}

void SaveCursor(const QString& folder, const std::string& name, QPoint hot,
                const Painting& draw) {
    QImage canvas = Canvas(32, 32);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    WriteFile(folder + "/" + QString::fromStdString(name), CursorFile(canvas, hot));
}

void Rimmed(QPainter& p, const QPainterPath& shape, QColor fill) {
    p.save();
    p.setPen(QPen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(shape);
    p.setPen(QPen(Burnt, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(shape);
    p.restore();
}

void MakeCursors(const QString& folder) {
    // A gardening glove, grabbing.
    SaveCursor(folder, "glove.cur", {16, 15}, [](QPainter& p) {
        QPainterPath hand = RoundedBox(QRectF(8, 8, 16, 15), 6, 6, 5, 5);
        QPainterPath thumb;
        thumb.addEllipse(QRectF(3.5, 12, 8, 6.5));
        QPainterPath cuff = RoundedBox(QRectF(9, 22, 14, 7), 1.5, 1.5, 2.5, 2.5);
        Rimmed(p, hand.united(thumb), QColor(0x7C, 0xB8, 0x4A));
        Rimmed(p, cuff, QColor(0xF2, 0xC2, 0x4A));
        p.setPen(QPen(QColor(0x3F, 0x6E, 0x25), 1.1, Qt::SolidLine, Qt::RoundCap));
        for (double x : {12.5, 16.0, 19.5}) p.drawLine(QPointF(x, 9.5), QPointF(x, 14));
    });
    // A watering can; the water falls where the fill starts.
    SaveCursor(folder, "wateringcan.cur", {4, 29}, [](QPainter& p) {
        QPainterPath body = RoundedBox(QRectF(13, 10, 15, 13), 3, 3, 3, 3);
        QPainterPath spout;
        spout.moveTo(14, 19);
        spout.lineTo(5, 11);
        spout.lineTo(3.5, 13.5);
        spout.lineTo(13, 22.5);
        spout.closeSubpath();
        QPainterPath handle;
        handle.addEllipse(QRectF(18, 4.5, 10, 9));
        handle.addEllipse(QRectF(20.5, 7, 5, 4));
        Rimmed(p, handle.united(body).united(spout), QColor(0x4F, 0x9C, 0xD6));
        p.setPen(Qt::NoPen);
        for (QPointF d : {QPointF(3, 18), QPointF(6, 22), QPointF(2.5, 25), QPointF(4, 29)}) {
            p.setBrush(Qt::white);
            p.drawEllipse(d, 2.3, 2.3);
            p.setBrush(QColor(0x3C, 0x86, 0xE0));
            p.drawEllipse(d, 1.3, 1.3);
        }
    });
}

void MakeSounds(const QString& folder) {
    auto save = [&](const char* name, const Sound& s, double peak) {
        WriteFile(folder + "/" + name, WaveFile(s.Finish(peak), SampleRate));
    };
    // A clay pot knocking on gravel.
    save("clonk.wav", Sound(0.17)
                          .Tone(0, 0.17, 430, 390, 1.0, 0.002, 0.035)
                          .Tone(0, 0.17, 690, 650, 0.45, 0.002, 0.025)
                          .Noise(0, 0.17, 0.05, 0.5, 0.8, 0.004, 0.05, 5), 0.60);
    // Undo: a soft rising whoop.
    save("whoop.wav", Sound(0.14)
                          .Tone(0, 0.14, 380, 720, 1.0, 0.02, 0.06)
                          .Tone(0, 0.14, 760, 1440, 0.15, 0.02, 0.04), 0.40);
    // Level finished: three chirps and a falling trill, like a small bird.
    Sound birds(0.47);
    for (int i = 0; i < 3; ++i) birds.Tone(0.08 * i, 0.055, 2300, 3400, 1.0, 0.006, 0.03);
    for (int i = 0; i < 5; ++i)
        birds.Tone(0.27 + 0.038 * i, 0.035, 3200 - 150 * i, 2500 - 120 * i, 0.7, 0.004, 0.015);
    save("birds.wav", birds, 0.45);
}

}  // namespace

void MakeGardenSkin(const QString& skins) {
    const QString folder = skins + "/Garden";
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "bw_skinmaker: cannot create %s\n", qPrintable(folder));
        std::exit(1);
    }

    IniText ini;
    ini.Section("header");
    ini.Key("name", "Garden");
    ini.Key("author", "The Boxwright developers");
    ini.Key("copyright", "(c) The Boxwright developers");
    ini.Key("description",
            "A ladybug pushes clay pots along gravel paths between clipped hedges; a pot that "
            "reaches its bed blooms.\\nThe board is stretched to fill the window. Drawn by "
            "tools/skinmaker, which remakes every file of it.");

    ini.Section("background");
    ini.Key("color", HexColor(Lawn.rgb()));
    WritePng(folder + "/lawn.png", LawnTile());
    ini.Key("image", "lawn.png");
    ini.Key("image_options", "TILE");

    Sign sign;
    sign.Add("LEVEL", "level", "CENTER");
    sign.AddPair("SIZE", "xsize", "ysize");
    sign.Add("STORES", "stores", "RIGHT");
    sign.Add("MOVES", "moves", "RIGHT", 4);
    sign.Add("PUSHES", "pushes", "RIGHT", 4);
    sign.Add("LINE PUSHES", "linepushes", "RIGHT");
    sign.Add("BOX CHANGES", "boxchanges", "RIGHT");
    sign.Add("SESSIONS", "pushingsessions", "RIGHT");

    constexpr int Margin = 12;
    ini.Section("field");
    ini.Key("field_left", Margin + Sign::Width + Margin);
    ini.Key("field_top", Margin);
    ini.Key("field_right", Margin);
    ini.Key("field_bottom", Margin);
    ini.Key("field_align", "CENTER");
    ini.Key("field_options", "STRETCH");

    // All tiles in one picture, in id order, eight to a row. The wall-top slot stays empty:
    // the hedges are drawn whole, and its offset would not follow the stretching.
    const char* keys[] = {"object", "object_store", "ground", "store", "mover_up",
                          "mover_left", "mover_right", "mover_down", "mover_up_store",
                          "mover_left_store", "mover_right_store", "mover_down_store"};
    std::vector<std::pair<std::string, QImage>> tiles;
    auto tile = [](const Painting& draw) { return Painted(T, T, Sand, draw); };
    tiles.push_back({keys[0], tile([](QPainter& p) { Ground(p); Pot(p, false, false); })});
    tiles.push_back({keys[1], tile([](QPainter& p) { Bed(p); Pot(p, false, true); })});
    tiles.push_back({keys[2], tile(Ground)});
    tiles.push_back({keys[3], tile(Bed)});
    for (int d = 0; d < 4; ++d)
        tiles.push_back({keys[4 + d], tile([d](QPainter& p) { Ground(p); Ladybug(p, d); })});
    for (int d = 0; d < 4; ++d)
        tiles.push_back({keys[8 + d], tile([d](QPainter& p) { Bed(p); Ladybug(p, d); })});
    for (int joins : WallJoinOrder) tiles.push_back({WallKey(joins), HedgeTile(joins)});
    tiles.push_back({"", QImage()});  // wall_top
    tiles.push_back({"reachable", tile([](QPainter& p) { Ground(p); Daisy(p); })});
    tiles.push_back({"reachable_store", tile([](QPainter& p) { Bed(p); Daisy(p); })});
    tiles.push_back({"object_selected", tile([](QPainter& p) { Ground(p); Pot(p, true, false); })});
    tiles.push_back({"object_selected_store",
                     tile([](QPainter& p) { Bed(p); Pot(p, true, true); })});

    const int rows = int(tiles.size() + Columns - 1) / Columns;
    QImage combined(Columns * T, rows * T, QImage::Format_RGB32);
    combined.fill(QColor(0x80, 0x80, 0x80));
    ini.Section("tiles");
    ini.Key("real_width", T);
    ini.Key("real_height", T);
    ini.Key("width", T);
    ini.Key("height", T);
    ini.Key("combined_file", "tiles.png");
    QPainter sheet(&combined);
    for (std::size_t id = 0; id < tiles.size(); ++id) {
        if (tiles[id].first.empty()) continue;
        const int x = int(id % Columns) * T, y = int(id / Columns) * T;
        sheet.drawImage(x, y, tiles[id].second);
        ini.Key(tiles[id].first, std::to_string(x) + " " + std::to_string(y));
    }
    sheet.end();
    WritePng(folder + "/tiles.png", combined);

    ini.Section("bitmaps");
    ini.Key("count", 2);
    WritePng(folder + "/sign.png", sign.Draw());
    ini.Key("bmp_0", "sign.png");
    ini.Key("x_0", Margin);
    ini.Key("y_0", Margin);
    ini.Key("align_0", "TOPLEFT");
    WritePng(folder + "/planter.png", Planter(Sign::Width, 104));
    ini.Key("bmp_1", "planter.png");
    ini.Key("x_1", Margin);
    ini.Key("y_1", Margin);
    ini.Key("align_1", "BOTTOMLEFT");

    ini.Section("digits");
    ini.Key("width", DigitWidth);
    ini.Key("height", DigitHeight);
    for (int d = 0; d < 10; ++d) {
        const std::string name = "nr" + std::to_string(d) + ".png";
        WritePng(folder + "/" + QString::fromStdString(name), Digit(d));
        ini.Key("nr_" + std::to_string(d), name);
    }
    ini.Key("hspacing", DigitSpacing);

    ini.Section("stats");
    for (const Stat& s : sign.Stats()) {
        ini.Key(s.name + "_x", Margin + s.x);
        ini.Key(s.name + "_y", Margin + s.y);
        ini.Key(s.name + "_align", "TOPLEFT");
        ini.Key(s.name + "_text_align", s.textAlign);
        ini.Key(s.name + "_width", s.width);
    }

    // Steps are silent in the garden.
    MakeSounds(folder);
    ini.Section("sounds");
    ini.Key("move", "");
    ini.Key("move_object", "clonk.wav");
    ini.Key("finishlevel", "birds.wav");
    ini.Key("undo", "whoop.wav");

    MakeCursors(folder);
    ini.Section("cursors");
    ini.Key("play_default", "DEFAULT");
    ini.Key("play_drag_mover", "HAND");
    ini.Key("play_select_object", "HAND");
    ini.Key("play_drag_object", "glove.cur");
    ini.Key("play_drag_object_impossible", "DEFAULT");
    ini.Key("edit_mode_draw", "CROSS");
    ini.Key("edit_mode_dropper", "");
    ini.Key("edit_mode_floodfill", "wateringcan.cur");
    ini.Key("edit_mode_pencil", "CROSS");

    WriteFile(folder + "/Garden.ini", ini.Bytes());
}

}  // namespace bw::skinmaker
