// On a surface of two device pixels per pixel the board keeps its size in pixels and takes
// its device pixels from the pictures a skin draws at twice the density ("@2x" files), and
// the cursors carry that ratio.
#include "view/ViewTestSupport.h"

#include "view/SkinFile.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include <filesystem>
#include <functional>

namespace bw {
namespace {

using test::SaveImage;
using test::TileColor;

// The sharp pictures are a checkerboard of device pixels that no scaling of the plain,
// solid pictures can make.
QRgb Other(QRgb color) { return (color ^ 0x00FFFFFFu) | 0xFF000000u; }
QRgb CheckerColor(QRgb color, int x, int y) { return (x + y) % 2 ? Other(color) : color; }

QImage Checker(QRgb color, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, CheckerColor(color, x, y));
    return image;
}

QImage Solid(QRgb color, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

constexpr int Side = 8;

const std::vector<std::string> Board = {
    "#####",
    "#@$.#",
    "#####",
};

// Squares of the board and the tile drawn on each (no wall joins: the skin has only "wall").
struct SquareTile {
    int x, y, tile;
};
const SquareTile Squares[] = {
    {1, 1, TileMoverUp}, {2, 1, TileObject}, {3, 1, TileStore}, {0, 0, TileWall},
};

enum class Sharp { Beside, BesideWrongSize, None };

class HighDensityTest : public test::ViewFixture {
protected:
    // A skin of plain tiles of Side pixels; with separate files or all in one picture, and
    // with or without the pictures at twice the size.
    std::string TileSkin(bool combined, Sharp sharp) {
        const int sharpSide = sharp == Sharp::BesideWrongSize ? 3 * Side : 2 * Side;
        std::string text = "[background]\ncolor=000080\n[tiles]\nreal_width=8\nreal_height=8\n";
        const int ids[] = {TileObject, TileStore, TileMoverUp, TileWall};
        if (combined) {
            QImage plain(Side * TileKeyCount, Side, QImage::Format_RGB32);
            QImage twice(sharpSide * TileKeyCount, sharpSide, QImage::Format_RGB32);
            for (int id : ids) {
                for (int y = 0; y < Side; ++y)
                    for (int x = 0; x < Side; ++x) plain.setPixel(id * Side + x, y, TileColor(id));
                for (int y = 0; y < sharpSide; ++y)
                    for (int x = 0; x < sharpSide; ++x)
                        twice.setPixel(id * sharpSide + x, y, CheckerColor(TileColor(id), x, y));
            }
            SaveImage(plain, skinFolder_ + "all.png");
            if (sharp != Sharp::None) SaveImage(twice, skinFolder_ + "all@2x.png");
            text += "combined_file=all.png\n";
        }
        const char* keys[] = {"object", "store", "mover_up", "wall"};
        for (int k = 0; k < 4; ++k) {
            const int id = ids[k];
            const std::string name = "t" + std::to_string(id);
            if (combined) {
                text += std::string(keys[k]) + "=" + std::to_string(id * Side) + " 0\n";
                continue;
            }
            SaveImage(Solid(TileColor(id), Side, Side), skinFolder_ + name + ".png");
            if (sharp != Sharp::None)
                SaveImage(Checker(TileColor(id), sharpSide, sharpSide),
                          skinFolder_ + name + "@2x.png");
            text += std::string(keys[k]) + "=" + name + ".png\n";
        }
        return text;
    }

    QRgb DevicePixel(int x, int y) const { return surface_.Bitmap().pixel(x, y) | 0xFF000000u; }

    // The view with the skin the configuration names, on the last of `count` levels.
    void MakeGameWithActiveSkin(const std::vector<std::string>& rows, int count = 1) {
        game_ = std::make_unique<Game>(
            surface_, std::make_unique<test::RecordingSounds>(played_),
            [this](const QString& message) { messages_.push_back(message.toStdString()); });
        std::vector<std::unique_ptr<StoredLevel>> levels;
        for (int n = 0; n < count; ++n) levels.push_back(test::MakeLevel(rows, std::uint16_t(n)));
        game_->SetLevelSet(test::MakeSet(std::move(levels)));
        game_->OpenLevel(count - 1);
    }
};

TEST_F(HighDensityTest, TheBoardTakesItsDevicePixelsFromTheSharpTilesAndKeepsItsSize) {
    struct Case {
        const char* name;
        bool combined;
        Sharp sharp;
    };
    const Case cases[] = {
        {"separate files with @2x", false, Sharp::Beside},
        {"one picture with @2x", true, Sharp::Beside},
        {"@2x of the wrong size", false, Sharp::BesideWrongSize},
        {"one picture, @2x of the wrong size", true, Sharp::BesideWrongSize},
        {"no @2x", false, Sharp::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(skinFolder_);
        std::filesystem::create_directories(skinFolder_);
        surface_.SetPixelRatio(1);
        MakeGame(TileSkin(c.combined, c.sharp), Board);
        game_->Paint();
        const FieldGeometry plain = game_->Geometry();
        ASSERT_EQ(plain.stepX, Side);
        for (const SquareTile& s : Squares)
            EXPECT_EQ(DevicePixel(plain.originX + s.x * Side + 3, plain.originY + s.y * Side + 3),
                      TileColor(s.tile));

        surface_.SetPixelRatio(2);
        game_->Paint();
        const FieldGeometry dense = game_->Geometry();
        EXPECT_EQ(surface_.Bitmap().deviceIndependentSize(), QSizeF(800, 600));
        EXPECT_EQ(surface_.Bitmap().size(), QSize(1600, 1200));
        EXPECT_EQ(dense.originX, plain.originX);
        EXPECT_EQ(dense.originY, plain.originY);
        EXPECT_EQ(dense.stepX, Side) << "a square keeps its size in pixels";
        EXPECT_EQ(dense.imageWidth, plain.imageWidth);
        const bool sharp = c.sharp == Sharp::Beside;
        for (const SquareTile& s : Squares) {
            const QImage& tile = game_->GetSkin().GetTileImage(s.tile);
            EXPECT_EQ(tile.size(), QSize(2 * Side, 2 * Side));
            EXPECT_EQ(tile.devicePixelRatio(), 2.0);
            // Every device pixel of the square, not only one of them.
            const int left = 2 * (dense.originX + s.x * Side), top = 2 * (dense.originY + s.y * Side);
            int wrong = 0;
            for (int y = 0; y < 2 * Side; ++y)
                for (int x = 0; x < 2 * Side; ++x) {
                    const QRgb want = sharp ? CheckerColor(TileColor(s.tile), x, y) : TileColor(s.tile);
                    if (DevicePixel(left + x, top + y) != want) ++wrong;
                }
            EXPECT_EQ(wrong, 0) << "tile " << s.tile;
        }
    }
}

TEST_F(HighDensityTest, DigitsAndDecorationsComeFromTheirSharpPictures) {
    // Digit 7 and one decoration have a sharp picture; digit 1 has none.
    std::string extra = test::DigitsSection(skinFolder_, 4, 6, 1);
    SaveImage(Checker(test::DigitColor(7), 8, 12), skinFolder_ + "digit7@2x.png");
    const QRgb deco = qRgb(30, 200, 90);
    SaveImage(Solid(deco, 10, 6), skinFolder_ + "deco.png");
    SaveImage(Checker(deco, 20, 12), skinFolder_ + "deco@2x.png");
    extra += "[bitmaps]\ncount=1\nbmp_0=deco.png\nx_0=100\ny_0=200\n"
             "[stats]\nlevel_x=40\nlevel_y=300\nlevel_width=1\nxsize_x=60\nxsize_y=300\n";
    surface_.SetPixelRatio(2);
    // Level number 7 and a board 11 squares wide ("11" in digits without a sharp picture).
    SetActiveSkin(WriteSkin(StandardSkin(extra)));
    MakeGameWithActiveSkin({"###########", "#@        #", "###########"}, 7);
    game_->Paint();

    ASSERT_EQ(game_->GetSkin().GetSharpDigitImages().size(), 10u);
    EXPECT_TRUE(game_->GetSkin().GetSharpDigitImages()[1].isNull());
    int wrong = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x) {
            if (DevicePixel(2 * 40 + x, 2 * 300 + y) != CheckerColor(test::DigitColor(7), x, y)) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "digit 7";
    // Inside its edges, where enlarging blends nothing in.
    for (int y = 1; y < 11; ++y)
        for (int x = 1; x < 7; ++x)
            ASSERT_EQ(DevicePixel(2 * 60 + x, 2 * 300 + y), test::DigitColor(1) | 0xFF000000u)
                << "a digit without a sharp picture is the plain one enlarged";
    wrong = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            if (DevicePixel(2 * 100 + x, 2 * 200 + y) != CheckerColor(deco, x, y)) ++wrong;
    EXPECT_EQ(wrong, 0) << "decoration";
    // The decoration covers its own size in pixels, no more.
    EXPECT_EQ(DevicePixel(2 * 110, 2 * 200), test::Background);
    EXPECT_EQ(DevicePixel(2 * 100, 2 * 206), test::Background);
}

TEST_F(HighDensityTest, SharpBackgroundImagesInEveryPlacement) {
    const QRgb back = qRgb(120, 60, 200);
    SaveImage(Solid(back, 5, 4), skinFolder_ + "back.png");
    SaveImage(Checker(back, 10, 8), skinFolder_ + "back@2x.png");
    surface_.SetPixelRatio(2);
    for (const char* placement : {"NORMAL", "CENTER", "TILE"}) {
        SCOPED_TRACE(placement);
        MakeGame("[background]\ncolor=000080\nimage=back.png\nimage_options=" +
                     std::string(placement) + "\n[field]\nfield_left=200\nfield_top=100\n" +
                     test::TilesSection(skinFolder_, 8, 8),
                 {"@"});
        game_->Paint();
        const QPoint at = std::string(placement) == "CENTER" ? QPoint(400 - 2, 300 - 2) : QPoint(0, 0);
        int wrong = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                if (DevicePixel(2 * at.x() + x, 2 * at.y() + y) != CheckerColor(back, x, y)) ++wrong;
        EXPECT_EQ(wrong, 0);
        if (std::string(placement) == "TILE") {
            // The next copy starts five pixels on, with the pattern's own first pixel.
            EXPECT_EQ(DevicePixel(2 * 505 + 0, 2 * 400 + 0), back | 0xFF000000u);
            EXPECT_EQ(DevicePixel(2 * 505 + 1, 2 * 400 + 0), Other(back));
        }
    }
    // Stretched over the surface, the sharp picture is the source: its checkerboard blends
    // into colours that the solid plain picture, stretched, would never give.
    MakeGame("[background]\ncolor=000080\nimage=back.png\nimage_options=STRETCH\n" +
                 test::TilesSection(skinFolder_, 8, 8),
             {"@"});
    game_->Paint();
    EXPECT_NE(DevicePixel(700, 500), back | 0xFF000000u);
}

TEST_F(HighDensityTest, CursorsCarryTheRatioOfTheirFile) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(BW_SOURCE_DIR) / "data" / "skins" / "Circle", Prog() + "skins/Circle",
             fs::copy_options::recursive);
    Skin skin;
    ASSERT_TRUE(skin.Load(Prog() + "skins/Circle/Circle.ini"));
    for (int state = 0; state < PointerStateCount; ++state) {
        SCOPED_TRACE(state);
        const CursorId id = skin.GetCursor(state);
        ASSERT_GE(id, CursorFileFirst) << "every Circle cursor is a file";
        const QCursor plain = skin.CursorShape(id, 1);
        const QCursor sharp = skin.CursorShape(id, 2);
        EXPECT_EQ(plain.pixmap().devicePixelRatio(), 1.0);
        EXPECT_EQ(plain.pixmap().size(), QSize(32, 32));
        EXPECT_EQ(sharp.pixmap().devicePixelRatio(), 2.0);
        EXPECT_EQ(sharp.pixmap().size(), QSize(64, 64));
        // The hot spot is counted in pixels of the screen, the same point either way.
        EXPECT_EQ(sharp.hotSpot(), plain.hotSpot());
    }
    EXPECT_EQ(skin.CursorShape(CursorHand, 2).shape(), Qt::PointingHandCursor);

    // A variant that is not twice the size, or none at all, leaves the plain cursor.
    fs::path folder = Prog() + "skins/Circle/";
    fs::remove(folder / "walk@2x.cur");
    fs::copy_file(folder / "arrow.cur", folder / "select@2x.cur",
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(skin.Load(Prog() + "skins/Circle/Circle.ini"));
    for (int state : {PointerPlayDragMover, PointerPlaySelectObject}) {
        const QCursor c = skin.CursorShape(skin.GetCursor(state), 2);
        EXPECT_EQ(c.pixmap().devicePixelRatio(), 1.0) << state;
        EXPECT_EQ(c.pixmap().size(), QSize(32, 32)) << state;
    }
}

// The bundled skins: every picture that has a sharp variant gets it, and a board painted
// at ratio 2 shows the sharp pictures' own pixels.
TEST_F(HighDensityTest, TheDefaultSkinIsDrawnFromItsSharpPictures) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(BW_SOURCE_DIR) / "data" / "skins" / "Circle", Prog() + "skins/Circle",
             fs::copy_options::recursive);
    const std::string ini = Prog() + "skins/Circle/Circle.ini";
    Skin skin;
    ASSERT_TRUE(skin.Load(ini));
    for (int id = 0; id < TileKeyCount; ++id) {
        if (skin.GetTileBitmap(id).isNull()) continue;
        EXPECT_EQ(skin.GetSharpTileBitmap(id).size(), skin.GetTileBitmap(id).size() * 2) << id;
    }
    ASSERT_EQ(skin.GetSharpDigitImages().size(), 10u);
    for (const QImage& digit : skin.GetSharpDigitImages()) EXPECT_FALSE(digit.isNull());
    for (const Decoration& d : skin.GetDecorations()) EXPECT_EQ(d.sharp.size(), d.image.size() * 2);

    surface_.SetPixelRatio(2);
    SetActiveSkin(ini);
    MakeGameWithActiveSkin({"######", "#@ $.#", "######"});
    game_->Paint();
    const FieldGeometry g = game_->Geometry();
    EXPECT_EQ(g.stepX, 40) << "40-pixel tiles stay 40 pixels";
    const Skin& painted = game_->GetSkin();
    // Where a sharp tile is opaque, the square shows exactly its pixels.
    for (const SquareTile& s : {SquareTile{2, 1, TileGround}, SquareTile{3, 1, TileObject},
                                SquareTile{4, 1, TileStore}, SquareTile{1, 1, TileMoverUp}}) {
        const QImage sharp = painted.GetSharpTileBitmap(s.tile).convertToFormat(QImage::Format_ARGB32);
        const int left = 2 * (g.originX + s.x * g.stepX), top = 2 * (g.originY + s.y * g.stepY);
        int compared = 0, wrong = 0;
        for (int y = 0; y < sharp.height(); ++y)
            for (int x = 0; x < sharp.width(); ++x) {
                if (qAlpha(sharp.pixel(x, y)) != 255) continue;
                ++compared;
                if (DevicePixel(left + x, top + y) != sharp.pixel(x, y)) ++wrong;
            }
        EXPECT_GT(compared, 80 * 80 / 2) << s.tile;
        EXPECT_EQ(wrong, 0) << s.tile;
    }
}

}  // namespace
}  // namespace bw
