// A small stroked font of capitals, digits and a few signs. The skins draw their own letters
// so that the pictures do not depend on the fonts installed on the machine that makes them.
#pragma once

#include <QPainter>
#include <QPointF>

#include <string_view>

namespace bw::skinmaker {

struct TextStyle {
    double capHeight = 10;  // pixels from the top to the bottom of a capital
    double stroke = 1.6;    // pen width in pixels
    double spacing = 0.3;   // gap between letters, in cap heights
    QColor color;
};

double TextWidth(std::string_view text, const TextStyle& style);
// Draws with the top left corner of the first letter at the given point.
void DrawText(QPainter& painter, QPointF topLeft, std::string_view text, const TextStyle& style);

}  // namespace bw::skinmaker
