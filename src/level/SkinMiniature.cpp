#include "level/SkinMiniature.h"

namespace bw {

SkinMiniature::SkinMiniature(std::span<std::uint8_t, MiniatureColorBytes> color,
                             std::span<std::uint8_t, MiniatureMaskBytes> mask)
    : color_(color), mask_(mask) {}

MiniatureColor SkinMiniature::ColorOf(Square code) const {
    switch (code) {
    case Wall: return wall_;
    case Ground: return ground_;
    case Store: return store_;
    case Object: return object_;
    case ObjectStore: return objectStore_;
    case Mover: return mover_;
    case MoverStore: return moverStore_;
    default: return {};
    }
}

void SkinMiniature::DrawLevel(const Level& level) {
    for (int y = 0; y < MiniatureSquares; ++y) {
        for (int x = 0; x < MiniatureSquares; ++x) {
            const Square code = level.GetSquare(std::uint8_t(x), std::uint8_t(y));
            const MiniatureColor color = ColorOf(code);
            const std::uint8_t mask = code != None ? MiniatureMaskBlack : MiniatureMaskWhite;
            for (int dy = 0; dy < MiniaturePixelsPerSquare; ++dy) {
                for (int dx = 0; dx < MiniaturePixelsPerSquare; ++dx) {
                    const std::size_t pixel =
                        std::size_t(y * MiniaturePixelsPerSquare + dy) * MiniatureSize +
                        std::size_t(x * MiniaturePixelsPerSquare + dx);
                    mask_[pixel] = mask;
                    color_[pixel * 3] = color.red;
                    color_[pixel * 3 + 1] = color.green;
                    color_[pixel * 3 + 2] = color.blue;
                }
            }
        }
    }
}

}  // namespace bw
