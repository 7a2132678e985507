// Level miniatures: the top-left 24 by 24 squares, two by two pixels each.
#include "level/SkinMiniature.h"

#include "level/LevelSet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace bw {
namespace {

struct Buffers {
    std::array<std::uint8_t, MiniatureColorBytes> color;
    std::array<std::uint8_t, MiniatureMaskBytes> mask;
    Buffers() {
        color.fill(0x5A);  // what was there before must not show through
        mask.fill(0x5A);
    }
    MiniatureColor ColorAt(int px, int py) const {
        const std::size_t i = (std::size_t(py) * MiniatureSize + px) * 3;
        return {color[i], color[i + 1], color[i + 2]};
    }
    std::uint8_t MaskAt(int px, int py) const { return mask[std::size_t(py) * MiniatureSize + px]; }
};

// Every pixel of the square's 2 by 2 block.
void ExpectSquare(const Buffers& b, int x, int y, std::uint8_t mask, MiniatureColor color,
                  bool checkColor) {
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(b.MaskAt(2 * x + dx, 2 * y + dy), mask) << x << "," << y;
            if (checkColor) {
                const MiniatureColor c = b.ColorAt(2 * x + dx, 2 * y + dy);
                EXPECT_TRUE(c == color) << x << "," << y << ": " << int(c.red) << " "
                                        << int(c.green) << " " << int(c.blue);
            }
        }
}

TEST(SkinMiniatureTest, EachSquareKindHasItsColour) {
    struct Case {
        Square code;
        MiniatureColor color;
    };
    const Case cases[] = {
        {Wall, {169, 122, 98}},   {Ground, {255, 255, 255}}, {Store, {0, 255, 0}},
        {Object, {255, 0, 0}},    {ObjectStore, {255, 0, 0}}, {Mover, {255, 255, 0}},
        {MoverStore, {255, 255, 0}},
    };
    StoredLevel level(7, 1);
    for (int x = 0; x < 7; ++x) level.SetSquare(std::uint8_t(x), 0, cases[x].code);
    Buffers b;
    SkinMiniature miniature(b.color, b.mask);
    miniature.DrawLevel(level);
    for (int x = 0; x < 7; ++x) ExpectSquare(b, x, 0, MiniatureMaskBlack, cases[x].color, true);
    // A store shows green only while it is empty.
    EXPECT_FALSE(miniature.ColorOf(ObjectStore) == miniature.ColorOf(Store));
    EXPECT_FALSE(miniature.ColorOf(MoverStore) == miniature.ColorOf(Store));
}

TEST(SkinMiniatureTest, ASmallLevelFillsTheCornerAndTheRestIsMaskedOut) {
    StoredLevel level(5, 5);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) level.SetSquare(std::uint8_t(x), std::uint8_t(y), Wall);
    level.SetSquare(2, 2, None);  // a hole inside is outside too
    Buffers b;
    SkinMiniature(b.color, b.mask).DrawLevel(level);
    for (int py = 0; py < MiniatureSize; ++py)
        for (int px = 0; px < MiniatureSize; ++px) {
            const bool inside = px < 10 && py < 10 && !(px / 2 == 2 && py / 2 == 2);
            ASSERT_EQ(b.MaskAt(px, py), inside ? MiniatureMaskBlack : MiniatureMaskWhite)
                << px << "," << py;
        }
}

TEST(SkinMiniatureTest, ALargeLevelIsCutAtTheTwentyFourthColumnAndRow) {
    StoredLevel level(30, 30);
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 30; ++y)
            level.SetSquare(std::uint8_t(x), std::uint8_t(y), (x + y) % 2 ? Store : Wall);
    Buffers b;
    SkinMiniature miniature(b.color, b.mask);
    miniature.DrawLevel(level);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            ExpectSquare(b, x, y, MiniatureMaskBlack,
                         miniature.ColorOf((x + y) % 2 ? Store : Wall), true);

    // Drawing another level over it leaves nothing of the first.
    StoredLevel small(1, 1);
    small.SetSquare(0, 0, Mover);
    miniature.DrawLevel(small);
    ExpectSquare(b, 0, 0, MiniatureMaskBlack, {255, 255, 0}, true);
    ExpectSquare(b, 23, 23, MiniatureMaskWhite, {}, false);
    ExpectSquare(b, 1, 0, MiniatureMaskWhite, {}, false);
}

}  // namespace
}  // namespace bw
