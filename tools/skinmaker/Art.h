// Drawing helpers shared by the skins: a seeded random source, rounded shapes, the outline of
// a wall among its neighbours, soft shadows, and turning painted images into tile pixels.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>
#include <functional>
#include <string>

namespace bw::skinmaker {

// Own generator, so the pictures come out the same with every compiler and library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    double Unit();  // [0, 1)
    double Range(double low, double high) { return low + (high - low) * Unit(); }

private:
    std::uint64_t state_;
};

QColor Mix(const QColor& a, const QColor& b, double t);

// A rectangle whose four corners each have their own radius (0: square corner).
QPainterPath RoundedBox(const QRectF& r, double topLeft, double topRight, double bottomRight,
                        double bottomLeft);

// Wall neighbours of a wall square.
enum Join { JoinUp = 1, JoinDown = 2, JoinLeft = 4, JoinRight = 8 };
// The join masks of the tiles "wall" ... "wall_u_d_l_r" in the order of their tile ids.
extern const int WallJoinOrder[16];
std::string WallKey(int joins);

struct WallGeometry {
    int tile = 40;              // square size in pixels
    int inset = 0;              // gap on a side without a wall neighbour
    double convexRadius = 0;    // rounding of an outer corner (two free sides)
    double concaveRadius = 0;   // notch where two joined sides meet (diagonal taken as free)
};

// The wall area of a 3 x 3 block of squares: the middle square with the given joins and the
// neighbours it joins, each drawn by the same rule; diagonal squares count as free. Cropping
// the middle square out of a picture of this area gives a tile that meets its neighbours'
// tiles without a seam. The middle square spans [tile, 2 tile) on both axes.
QPainterPath WallArea(int joins, const WallGeometry& g);

// Paints a soft, blurred copy of the shape: several growing layers of a faint color.
void DrawSoftShadow(QPainter& p, const QPainterPath& shape, QPointF offset, double blur,
                    QColor color, int layers = 6);

// Calls draw with the offsets that repeat a motif across the edges of a square of the given
// size, for pictures that must tile without a seam.
void Wrapped(double period, const std::function<void(QPointF)>& draw);

// A transparent ARGB canvas to paint on.
QImage Canvas(int width, int height);
// Pixels with no coverage become the key color; the others are laid over `under`, the color
// the tile will cover when it is drawn with the key as transparent color.
QImage KeyOut(const QImage& painted, QColor under, QRgb key);
// Everything laid over one color: an opaque image.
QImage Flatten(const QImage& painted, QColor under);

}  // namespace bw::skinmaker
