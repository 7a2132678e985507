// A small fixed-colour picture of a level for lists of levels: the top-left 24 by 24
// squares, two by two pixels each, into a 48 by 48 colour buffer and a mask that makes
// the squares outside the level transparent. The view turns the buffers into images.
#pragma once

#include "level/Level.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace bw {

inline constexpr int MiniatureSquares = 24;
inline constexpr int MiniaturePixelsPerSquare = 2;
inline constexpr int MiniatureSize = MiniatureSquares * MiniaturePixelsPerSquare;  // 48
// Colour pixels are red, green, blue; rows top to bottom, pixels left to right.
inline constexpr std::size_t MiniatureColorBytes = std::size_t(MiniatureSize) * MiniatureSize * 3;
// One byte per mask pixel, same order.
inline constexpr std::size_t MiniatureMaskBytes = std::size_t(MiniatureSize) * MiniatureSize;
// Mask values: black where a square of the level is drawn, white where it is outside.
inline constexpr std::uint8_t MiniatureMaskBlack = 0x00;
inline constexpr std::uint8_t MiniatureMaskWhite = 0xFF;

struct MiniatureColor {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const MiniatureColor&, const MiniatureColor&) = default;
};

class SkinMiniature {
public:
    // The buffers belong to the caller and must outlive the miniature.
    SkinMiniature(std::span<std::uint8_t, MiniatureColorBytes> color,
                  std::span<std::uint8_t, MiniatureMaskBytes> mask);

    // Draws the level into both buffers. Outside squares are black in the colour buffer
    // (the mask hides them).
    void DrawLevel(const Level& level);

    // The colour of a square kind; Object and Object on Store look alike, as do Mover and
    // Mover on Store.
    MiniatureColor ColorOf(Square code) const;

private:
    std::span<std::uint8_t, MiniatureColorBytes> color_;
    std::span<std::uint8_t, MiniatureMaskBytes> mask_;
    MiniatureColor wall_{169, 122, 98};
    MiniatureColor ground_{255, 255, 255};
    MiniatureColor store_{0, 255, 0};
    MiniatureColor object_{255, 0, 0};
    MiniatureColor objectStore_{255, 0, 0};
    MiniatureColor mover_{255, 255, 0};
    MiniatureColor moverStore_{255, 255, 0};
};

}  // namespace bw
