#include "view/Skin.h"
#include "view/SkinFile.h"
#include "view/ViewTestSupport.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

namespace bw {
namespace {

using test::PutFile;
using test::SolidImage;
using test::TileColor;

class SkinTest : public test::ViewFixture {
protected:
    Skin skin_;
};

TEST(SkinValues, IntegersAndColours) {
    struct IntCase {
        const char* text;
        std::optional<int> value;
    } ints[] = {{"12", 12}, {"-3", -3}, {"+4", 4}, {" 7 ", 7}, {"", std::nullopt},
                {"1x", std::nullopt}, {"0x10", std::nullopt}, {"99999999999", std::nullopt}};
    for (const IntCase& c : ints) EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;

    constexpr std::uint32_t Silver = 0xC0C0C0;
    struct ColorCase {
        const char* text;
        std::optional<std::uint32_t> value;
    } colors[] = {{"FF0000", 0xFF0000}, {"00ff00", 0x00FF00}, {"80", 0x80}, {"", std::nullopt},
                  {"red", Silver},      {"#FF0000", Silver},  {"-1", Silver},
                  {"123456789", Silver}, {"FF00ZZ", Silver}};
    for (const ColorCase& c : colors) EXPECT_EQ(ParseColor(c.text), c.value) << c.text;

    int x = 0, y = 0;
    EXPECT_TRUE(ParseTilePosition("32 0", x, y));
    EXPECT_EQ(x, 32);
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(ParseTilePosition("8\t 16", x, y));
    EXPECT_EQ(y, 16);
    EXPECT_FALSE(ParseTilePosition("32", x, y));
    EXPECT_FALSE(ParseTilePosition("a b", x, y));
}

TEST_F(SkinTest, HeaderDefaultsAndDescriptionLines) {
    ASSERT_TRUE(skin_.Load(WriteSkin("[tiles]\nreal_width=8\n")));
    EXPECT_EQ(skin_.GetName(), "Unnamed");
    EXPECT_EQ(skin_.GetAuthor(), "Unknown");
    EXPECT_EQ(skin_.GetCopyright(), "Unknown");
    EXPECT_EQ(skin_.GetWebsite(), "Unknown");
    EXPECT_EQ(skin_.GetEmail(), "Unknown");
    EXPECT_EQ(skin_.GetDescription(), "Unnamed");

    ASSERT_TRUE(skin_.Load(WriteSkin("[Header]\nname=Pebbles\n")));
    EXPECT_EQ(skin_.GetDescription(), "Pebbles") << "the name stands in for the description";

    ASSERT_TRUE(skin_.Load(WriteSkin("[header]\ndescription=Line one\\nLine two\\n\\x\n")));
    EXPECT_EQ(skin_.GetDescription(), "Line one\r\nLine two\r\n\\x");
}

TEST_F(SkinTest, AMissingFileFailsAndOnlyEmptiesTheTiles) {
    ASSERT_TRUE(skin_.Load(WriteSkin("[header]\nname=First\n[field]\nfield_left=5\n" +
                                     test::TilesSection(skinFolder_, 8, 8))));
    ASSERT_TRUE(skin_.HasTile(TileGround));
    EXPECT_FALSE(skin_.Load(skinFolder_ + "missing.ini"));
    EXPECT_FALSE(skin_.Load(skinFolder_)) << "a folder is not a skin file";
    for (int id = 0; id < TileKeyCount; ++id) {
        EXPECT_FALSE(skin_.HasTile(id)) << id;
        EXPECT_TRUE(skin_.GetTileBitmap(id).isNull()) << id;
    }
    EXPECT_EQ(skin_.GetName(), "First");
    EXPECT_EQ(skin_.GetFieldLeft(), 5);
    EXPECT_EQ(skin_.GetPath(), skinFolder_ + "Test.ini");
}

TEST_F(SkinTest, UnknownKeywordsKeepTheSettingAndMissingOnesTakeTheDefault) {
    ASSERT_TRUE(skin_.Load(WriteSkin("[field]\nfield_align=CENTER\nfield_options=STRETCH\n"
                                     "[stats]\nmoves_x=1\nmoves_text_align=RIGHT\n")));
    EXPECT_EQ(skin_.GetFieldAlign(), Alignment::Center);
    EXPECT_EQ(skin_.GetFieldScaling(), FieldScaling::Stretch);
    EXPECT_EQ(skin_.GetStatistic(StatMoves).textAlign, TextAlignment::Right);

    ASSERT_TRUE(skin_.Load(WriteSkin("[field]\nfield_align=center\nfield_options=Stretchy\n"
                                     "[stats]\nmoves_text_align=left\n")));
    EXPECT_EQ(skin_.GetFieldAlign(), Alignment::Center) << "case matters";
    EXPECT_EQ(skin_.GetFieldScaling(), FieldScaling::Stretch);
    EXPECT_EQ(skin_.GetStatistic(StatMoves).textAlign, TextAlignment::Right);

    ASSERT_TRUE(skin_.Load(WriteSkin("[field]\n")));
    EXPECT_EQ(skin_.GetFieldAlign(), Alignment::TopLeft);
    EXPECT_EQ(skin_.GetFieldScaling(), FieldScaling::Normal);
    EXPECT_EQ(skin_.GetStatistic(StatMoves).textAlign, TextAlignment::Left);
}

TEST_F(SkinTest, TileSizesStepsAndWallTopDefaults) {
    ASSERT_TRUE(skin_.Load(WriteSkin("[tiles]\nreal_width=20\nreal_height=30\n")));
    EXPECT_EQ(skin_.GetWidth(), 20);
    EXPECT_EQ(skin_.GetHeight(), 30);
    EXPECT_EQ(skin_.GetStepX(), 20);
    EXPECT_EQ(skin_.GetImageSize(), QSize(20, 30));
    EXPECT_EQ(skin_.GetWallTopX(), 8);
    EXPECT_EQ(skin_.GetWallTopY(), 8);

    ASSERT_TRUE(skin_.Load(
        WriteSkin("[tiles]\nreal_width=20\nreal_height=30\nwidth=16\nheight=x\n"
                  "wall_top_x=-4\nwall_top_y=3\n")));
    EXPECT_EQ(skin_.GetWidth(), 16);
    EXPECT_EQ(skin_.GetHeight(), 30) << "a malformed integer gives the default";
    EXPECT_EQ(skin_.GetWallTopX(), -4);
    EXPECT_EQ(skin_.GetWallTopY(), 3);
}

TEST_F(SkinTest, SeparateTileFilesFillTheirSlotsInIdOrder) {
    ASSERT_TRUE(skin_.Load(WriteSkin(test::TilesSection(skinFolder_, 8, 8, {TileStore, 20}))));
    int expectedIndex = 0;
    for (int id = 0; id < TileKeyCount; ++id) {
        if (id == TileStore || id == 20) {
            EXPECT_EQ(skin_.GetTileIndex(id), -1) << id;
            continue;
        }
        EXPECT_EQ(skin_.GetTileIndex(id), expectedIndex++) << id;
        EXPECT_EQ(skin_.GetTileImage(id).pixel(3, 3) | 0xFF000000u, TileColor(id)) << id;
    }
}

TEST_F(SkinTest, CombinedFileRectangles) {
    // 64 x 16: four 16-pixel squares of red, green, blue, yellow.
    QImage sheet(64, 16, QImage::Format_RGB32);
    const QRgb colors[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) sheet.setPixel(i * 16 + x, y, colors[i]);
    test::SaveImage(sheet, skinFolder_ + "Sheet.bmp");

    ASSERT_TRUE(skin_.Load(WriteSkin(
        "[tiles]\nreal_width=16\nreal_height=16\ncombined_file=sheet.BMP\n"
        "object=32 0\nground=0 0\nstore=56 0\nwall=200 0\nwall_u=0 -20\nmover_up=16\n"
        "mover_left=a b\n")));
    ASSERT_TRUE(skin_.HasTile(TileObject));
    EXPECT_EQ(skin_.GetTileImage(TileObject).pixel(0, 0), colors[2]);
    EXPECT_EQ(skin_.GetTileImage(TileObject).pixel(15, 15), colors[2]);
    EXPECT_EQ(skin_.GetTileImage(TileGround).pixel(8, 8), colors[0]);
    // Half inside: the inside half is taken, the rest is transparent.
    const QImage& store = skin_.GetTileImage(TileStore);
    ASSERT_FALSE(store.isNull());
    EXPECT_EQ(store.pixel(0, 0), colors[3]);
    EXPECT_EQ(qAlpha(store.pixel(12, 0)), 0);
    EXPECT_FALSE(skin_.HasTile(TileWall)) << "wholly outside the sheet";
    EXPECT_FALSE(skin_.HasTile(13)) << "wholly above the sheet";
    EXPECT_FALSE(skin_.HasTile(TileMoverUp)) << "one number is no position";
    EXPECT_FALSE(skin_.HasTile(TileMoverUp + 1));

    ASSERT_TRUE(skin_.Load(WriteSkin("[tiles]\nreal_width=16\nreal_height=16\n"
                                     "combined_file=nothing.bmp\nobject=0 0\n")));
    EXPECT_FALSE(skin_.HasTile(TileObject)) << "without the sheet there are no tiles";
}

TEST_F(SkinTest, TransparentColourMasksTilesAndDigits) {
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(qRgb(255, 0, 255));
    tile.setPixel(4, 4, qRgb(1, 2, 3));
    test::SaveImage(tile, skinFolder_ + "object.bmp");
    test::SaveImage(tile, skinFolder_ + "d.bmp");
    ASSERT_TRUE(skin_.Load(WriteSkin("[tiles]\nreal_width=8\nreal_height=8\n"
                                     "transparent_color=FF00FF\nobject=object.bmp\n"
                                     "[digits]\nwidth=8\nheight=8\ntransparent_color=ff00ff\n"
                                     "nr_0=d.bmp\n")));
    const QImage& image = skin_.GetTileImage(TileObject);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(4, 4), qRgb(1, 2, 3));
    ASSERT_EQ(skin_.GetDigitImages().size(), 1u);
    EXPECT_EQ(qAlpha(skin_.GetDigitImages()[0].pixel(0, 0)), 0);

    ASSERT_TRUE(skin_.Load(WriteSkin("[tiles]\nreal_width=8\nreal_height=8\n"
                                     "object=object.bmp\n")));
    EXPECT_EQ(skin_.GetTileImage(TileObject).pixel(0, 0), qRgb(255, 0, 255)) << "opaque";
}

TEST_F(SkinTest, FileNamesAreRelativeToTheSkinWithBackslashesAndAnyCase) {
    SolidImage(skinFolder_ + "Images/Ground Tile.png", TileColor(2), 8, 8);
    ASSERT_TRUE(skin_.Load(WriteSkin("[tiles]\nreal_width=8\nreal_height=8\n"
                                     "ground=images\\GROUND tile.PNG\n"
                                     "[sounds]\nmove=Sounds\\step.wav\nundo=\n")));
    EXPECT_TRUE(skin_.HasTile(TileGround));
    EXPECT_TRUE(skin_.GetSound(SoundMove).enabled);
    EXPECT_EQ(skin_.GetSound(SoundMove).path, skinFolder_ + "Sounds/step.wav");
    EXPECT_FALSE(skin_.GetSound(SoundUndo).enabled);
    EXPECT_FALSE(skin_.GetSound(SoundMoveObject).enabled);
    EXPECT_TRUE(skin_.GetSound(SoundFinishLevel).path.empty());
}

TEST_F(SkinTest, DecorationsReadAtMostTenSlots) {
    SolidImage(skinFolder_ + "deco.png", qRgb(9, 9, 9), 4, 3);
    std::string text = "[bitmaps]\ncount=12\n";
    for (int n = 0; n < 12; ++n)
        text += "bmp_" + std::to_string(n) + (n == 3 ? "=missing.png" : "=deco.png") + "\nx_" +
                std::to_string(n) + "=" + std::to_string(n) + "\n";
    text += "align_0=BOTTOMRIGHT\nalign_1=CENTER\nalign_2=nowhere\n";
    ASSERT_TRUE(skin_.Load(WriteSkin(text)));
    const std::vector<Decoration>& d = skin_.GetDecorations();
    ASSERT_EQ(d.size(), 10u);
    EXPECT_EQ(d[9].x, 9);
    EXPECT_EQ(d[0].align, Alignment::BottomRight);
    EXPECT_EQ(d[1].align, Alignment::Center);
    EXPECT_EQ(d[2].align, Alignment::TopLeft);
    EXPECT_TRUE(d[3].image.isNull()) << "a missing file leaves the decoration empty";
    EXPECT_EQ(d[4].image.size(), QSize(4, 3));

    ASSERT_TRUE(skin_.Load(WriteSkin("[bitmaps]\ncount=-3\n")));
    EXPECT_TRUE(skin_.GetDecorations().empty());
}

TEST_F(SkinTest, DigitsAreReadOnlyWithTheirSectionAndAppendedInOrder) {
    ASSERT_TRUE(skin_.Load(WriteSkin(test::DigitsSection(skinFolder_, 5, 7, 2))));
    ASSERT_EQ(skin_.GetDigitImages().size(), 10u);
    EXPECT_EQ(skin_.GetDigitImages()[7].pixel(2, 2), test::DigitColor(7));
    EXPECT_EQ(skin_.GetDigitSpacing(), 2);

    // With one image missing the later ones move up a place.
    std::string text = test::DigitsSection(skinFolder_, 5, 7, 2);
    text.replace(text.find("nr_3=digit3.png"), std::strlen("nr_3=digit3.png"), "nr_3=none.png");
    ASSERT_TRUE(skin_.Load(WriteSkin(text)));
    ASSERT_EQ(skin_.GetDigitImages().size(), 9u);
    EXPECT_EQ(skin_.GetDigitImages()[3].pixel(2, 2), test::DigitColor(4));

    ASSERT_TRUE(skin_.Load(WriteSkin("[tiles]\nnr_0=digit0.png\nwidth=5\n")));
    EXPECT_TRUE(skin_.GetDigitImages().empty());
    EXPECT_EQ(skin_.GetDigitSpacing(), 1);
}

TEST_F(SkinTest, AStatisticIsShownOnlyWithItsXKey) {
    ASSERT_TRUE(skin_.Load(WriteSkin("[stats]\nmoves_x=10\nmoves_y=-5\nmoves_align=BOTTOMRIGHT\n"
                                     "moves_width=3\npushes_y=4\npushes_width=2\n"
                                     "pushes_align=TOPRIGHT\nlevel_x=\nobjects_align=CENTER\n")));
    const StatisticLayout& moves = skin_.GetStatistic(StatMoves);
    EXPECT_TRUE(moves.shown);
    EXPECT_EQ(moves.x, 10);
    EXPECT_EQ(moves.y, -5);
    EXPECT_EQ(moves.align, Alignment::BottomRight);
    EXPECT_EQ(moves.minDigits, 3);
    EXPECT_FALSE(skin_.GetStatistic(StatPushes).shown);
    EXPECT_TRUE(skin_.GetStatistic(StatLevel).shown) << "an empty _x key exists";
    EXPECT_EQ(skin_.GetStatistic(StatObjects).align, Alignment::TopLeft)
        << "statistics have no CENTER corner";
}

// A cursor file with one 32-bit 16 x 16 image and the given hot spot.
std::string CursorBytes(int hotX, int hotY, std::uint16_t type = 2) {
    std::string out;
    auto u8 = [&](int v) { out += char(v & 0xFF); };
    auto u16 = [&](int v) { u8(v); u8(v >> 8); };
    auto u32 = [&](std::uint32_t v) { u16(int(v & 0xFFFF)); u16(int(v >> 16)); };
    const int size = 16;
    const std::uint32_t imageBytes = 40 + size * size * 4 + size * 4;
    u16(0); u16(type); u16(1);
    u8(size); u8(size); u8(0); u8(0); u16(hotX); u16(hotY); u32(imageBytes); u32(22);
    u32(40); u32(size); u32(size * 2); u16(1); u16(32); u32(0); u32(size * size * 4);
    u32(0); u32(0); u32(0); u32(0);
    for (int i = 0; i < size * size; ++i) u32(0xFF00FF00u);  // opaque green
    for (int i = 0; i < size * 4; ++i) u8(0);                 // AND mask: all shown
    return out;
}

TEST_F(SkinTest, CursorsFromKeywordsAndCursorFiles) {
    PutFile(skinFolder_ + "grab.cur", CursorBytes(3, 11));
    PutFile(skinFolder_ + "pen.ico", CursorBytes(0, 0, 1));
    PutFile(skinFolder_ + "broken.cur", "not a cursor");
    ASSERT_TRUE(skin_.Load(WriteSkin("[cursors]\nplay_default=\nplay_drag_mover=HAND\n"
                                     "play_select_object=CROSS\nplay_drag_object=grab.cur\n"
                                     "play_drag_object_impossible=hand\n"
                                     "edit_mode_draw=broken.cur\nedit_mode_dropper=DEFAULT\n"
                                     "edit_mode_pencil=pen.ico\n")));
    EXPECT_EQ(skin_.GetCursor(PointerPlayDefault), CursorDefault);
    EXPECT_EQ(skin_.GetCursor(PointerPlayDragMover), CursorHand);
    EXPECT_EQ(skin_.GetCursor(PointerPlaySelectObject), CursorCross);
    EXPECT_EQ(skin_.GetCursor(PointerPlayDragObject), CursorFileFirst + PointerPlayDragObject);
    EXPECT_EQ(skin_.GetCursor(PointerPlayDragObjectImpossible), CursorDefault)
        << "keywords are case sensitive, and there is no file named hand";
    EXPECT_EQ(skin_.GetCursor(PointerEditDraw), CursorDefault);
    EXPECT_EQ(skin_.GetCursor(PointerEditDropper), CursorDefault);
    EXPECT_EQ(skin_.GetCursor(PointerEditFloodFill), CursorDefault) << "missing key";
    EXPECT_EQ(skin_.GetCursor(PointerEditPencil), CursorFileFirst + PointerEditPencil);

    QCursor grab = skin_.CursorShape(skin_.GetCursor(PointerPlayDragObject));
    EXPECT_EQ(grab.shape(), Qt::BitmapCursor);
    EXPECT_EQ(grab.hotSpot(), QPoint(3, 11));
    EXPECT_EQ(grab.pixmap().toImage().pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_EQ(skin_.CursorShape(skin_.GetCursor(PointerEditPencil)).hotSpot(), QPoint(8, 8))
        << "an icon's hot spot is its centre";
    EXPECT_EQ(skin_.CursorShape(CursorHand).shape(), Qt::PointingHandCursor);
    EXPECT_EQ(skin_.CursorShape(CursorCross).shape(), Qt::CrossCursor);
    EXPECT_EQ(skin_.CursorShape(CursorDefault).shape(), Qt::ArrowCursor);

    // A keyword replaces a file cursor of an earlier skin.
    ASSERT_TRUE(skin_.Load(WriteSkin("[cursors]\nplay_drag_object=CROSS\n")));
    EXPECT_EQ(skin_.GetCursor(PointerPlayDragObject), CursorCross);
    EXPECT_EQ(skin_.CursorShape(CursorFileFirst + PointerPlayDragObject).shape(),
              Qt::ArrowCursor);
}

TEST(SkinCursorHeader, HotSpotComesFromTheDirectoryEntry) {
    EXPECT_EQ(CursorHotSpot(CursorBytes(300, 2), QSize(16, 16)), QPoint(15, 2))
        << "kept inside the image";
    EXPECT_EQ(CursorHotSpot(CursorBytes(0, 0, 1), QSize(32, 16)), QPoint(16, 8));
    EXPECT_EQ(CursorHotSpot(CursorBytes(1, 1, 3), QSize(16, 16)), std::nullopt);
    EXPECT_EQ(CursorHotSpot(std::string_view("\0\0\2\0\1\0", 6), QSize(16, 16)), std::nullopt);
}

TEST_F(SkinTest, BadInputLoadsWhatItCan) {
    PutFile(skinFolder_ + "garbage.png", std::string(5000, '\x89'));
    std::filesystem::create_directories(skinFolder_ + "folder.png");
    SolidImage(skinFolder_ + "ok.png", TileColor(2), 8, 8);
    // A header claiming a picture far beyond any tile.
    QImage wide(MaxImageSide + 1, 1, QImage::Format_RGB32);
    wide.fill(Qt::red);
    test::SaveImage(wide, skinFolder_ + "wide.png");

    const char* cases[] = {
        "[tiles]\nreal_width=100000\nreal_height=100000\nground=ok.png\n",
        "[tiles]\nreal_width=-8\nreal_height=-8\nwidth=-3\nground=ok.png\n",
        "[tiles]\nreal_width=8\nreal_height=8\nground=garbage.png\nstore=folder.png\n"
        "object=wide.png\nwall=..\n",
        "[tiles]\nreal_width=100000\nreal_height=8\ncombined_file=ok.png\nground=0 0\n"
        "store=2147483647 2147483647\nobject=-2147483648 0\n",
        "[background]\ncolor=nonsense\nimage=garbage.png\nimage_options=TILE\n"
        "[field]\nfield_left=2147483647\nfield_right=-2147483648\n",
        "[bitmaps]\ncount=2147483647\nbmp_0=folder.png\n[digits]\nwidth=100000\n"
        "height=-1\nnr_0=ok.png\nhspacing=99999999\n[stats]\nmoves_x=1\nmoves_width=100000\n",
        "[cursors]\nplay_default=garbage.png\nplay_drag_mover=folder.png\n",
        "\x01\x02[\n[[]]]\n=\n==\n[tiles\nreal_width=8\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(skin_.Load(WriteSkin(text)));
        EXPECT_LE(skin_.GetImageSize().width(), MaxTileSide);
        EXPECT_LE(skin_.GetImageSize().height(), MaxTileSide);
        EXPECT_GE(skin_.GetStepX(), 0);
        EXPECT_GE(skin_.GetStepY(), 0);
        EXPECT_LE(skin_.GetDecorations().size(), std::size_t(MaxDecorations));
        for (int id = 0; id < TileKeyCount; ++id) {
            const QImage& image = skin_.GetTileImage(id);
            if (!image.isNull()) {
                EXPECT_EQ(image.size(), skin_.GetImageSize()) << id;
            }
        }
    }
    // What each of them kept.
    ASSERT_TRUE(skin_.Load(WriteSkin(cases[0])));
    EXPECT_EQ(skin_.GetImageSize(), QSize(MaxTileSide, MaxTileSide));
    EXPECT_EQ(skin_.GetTileImage(TileGround).pixel(2, 2), TileColor(2));
    EXPECT_EQ(qAlpha(skin_.GetTileImage(TileGround).pixel(100, 100)), 0);
    ASSERT_TRUE(skin_.Load(WriteSkin(cases[1])));
    EXPECT_FALSE(skin_.HasTile(TileGround)) << "no size, no image";
    ASSERT_TRUE(skin_.Load(WriteSkin(cases[2])));
    EXPECT_FALSE(skin_.HasTile(TileGround));
    EXPECT_FALSE(skin_.HasTile(TileStore));
    EXPECT_FALSE(skin_.HasTile(TileObject));
    EXPECT_FALSE(skin_.HasTile(TileWall));
    ASSERT_TRUE(skin_.Load(WriteSkin(cases[3])));
    EXPECT_TRUE(skin_.HasTile(TileGround));
    EXPECT_FALSE(skin_.HasTile(TileStore));
    EXPECT_FALSE(skin_.HasTile(TileObject));
    ASSERT_TRUE(skin_.Load(WriteSkin(cases[4])));
    EXPECT_EQ(skin_.GetBackgroundColor(), 0xC0C0C0u);
    EXPECT_TRUE(skin_.GetBackgroundImage().isNull());
    EXPECT_EQ(skin_.GetFieldLeft(), MaxOffset);
    EXPECT_EQ(skin_.GetFieldRight(), -MaxOffset);
    ASSERT_TRUE(skin_.Load(WriteSkin(cases[5])));
    EXPECT_EQ(skin_.GetDecorations().size(), 10u);
    EXPECT_TRUE(skin_.GetDigitImages().empty()) << "a digit of no height cannot be drawn";
    EXPECT_EQ(skin_.GetStatistic(StatMoves).minDigits, 255);
}

TEST_F(SkinTest, StretchScalingFollowsTheFormulaAndKeepsTheStepRatio) {
    ASSERT_TRUE(skin_.Load(WriteSkin("[field]\nfield_options=STRETCH\nfield_left=10\n"
                                     "field_right=30\nfield_top=5\nfield_bottom=15\n" +
                                     test::TilesSection(skinFolder_, 24, 24, 20, 10))));
    // Read before the level is known: the tiles keep their own size.
    EXPECT_EQ(skin_.GetImageSize(), QSize(24, 24));
    EXPECT_EQ(skin_.GetStepX(), 20);
    EXPECT_EQ(skin_.GetStepY(), 10);

    struct Case {
        int paintW, paintH, levelW, levelH;
    } cases[] = {{800, 600, 10, 8}, {800, 600, 40, 5}, {300, 900, 7, 7}, {1000, 100, 3, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paintW << "x" << c.paintH << " " << c.levelW << "x"
                                        << c.levelH);
        ASSERT_TRUE(skin_.NeedsRescale(c.paintW, c.paintH, c.levelW, c.levelH));
        skin_.BuildTileImages(c.paintW, c.paintH, c.levelW, c.levelH);
        EXPECT_FALSE(skin_.NeedsRescale(c.paintW, c.paintH, c.levelW, c.levelH));
        const std::int64_t aw = c.paintW - 40, ah = c.paintH - 20;
        std::int64_t sx = aw * (c.levelW * 20 - 4) / (c.levelW * 20) / c.levelW;
        std::int64_t sy = ah * (c.levelH * 10 - 14) / (c.levelH * 10) / c.levelH;
        if (sx * 10 > sy * 20) {
            sx = sy * 20 / 10;
        } else if (sx * 10 < sy * 20) {
            sy = sx * 10 / 20;
        }
        EXPECT_EQ(skin_.GetStepX(), sx);
        EXPECT_EQ(skin_.GetStepY(), sy);
        EXPECT_EQ(skin_.GetStepX(), 2 * skin_.GetStepY()) << "the step keeps 20 : 10";
        EXPECT_EQ(skin_.GetImageSize(), QSize(int(sx * 24 / 20), int(sy * 24 / 10)));
        EXPECT_EQ(skin_.GetTileImage(TileObject).size(), skin_.GetImageSize());
        EXPECT_EQ(skin_.GetTileImage(TileObject).pixel(1, 1), TileColor(TileObject));
    }
    EXPECT_TRUE(skin_.NeedsRescale(801, 100, 3, 30));
}

TEST_F(SkinTest, StretchNeverMakesTilesBeyondTheLimit) {
    ASSERT_TRUE(skin_.Load(WriteSkin("[field]\nfield_options=STRETCH\n" +
                                     test::TilesSection(skinFolder_, 8, 8, {}))));
    skin_.BuildTileImages(30000, 20000, 3, 3);
    EXPECT_LE(skin_.GetImageSize().width(), MaxTileSide);
    EXPECT_EQ(skin_.GetStepX(), skin_.GetStepY());
    EXPECT_GT(skin_.GetStepX(), 0);
    skin_.BuildTileImages(20, 20, 200, 200);
    EXPECT_EQ(skin_.GetStepX(), 0) << "a field too small for the board";
    EXPECT_FALSE(skin_.HasTile(TileGround));
}

}  // namespace
}  // namespace bw
