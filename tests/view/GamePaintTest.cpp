#include "view/ViewTestSupport.h"

#include "config/Config.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

using test::Background;
using test::DigitColor;
using test::SolidImage;
using test::TileColor;

class GamePaintTest : public test::ViewFixture {};

TEST_F(GamePaintTest, EachSquareGetsItsTileAndTheMoverFacesHisLastStep) {
    MakeGame(StandardSkin({}, {TileWallTop}), {"x######",  //
                                               "x# .$*#",  //
                                               "x#@   #",  //
                                               "x######"});
    game_->Paint();
    EXPECT_EQ(SquarePixel(0, 1), Background) << "outside squares are not drawn";
    EXPECT_EQ(SquarePixel(2, 1), TileColor(TileGround));
    EXPECT_EQ(SquarePixel(3, 1), TileColor(TileStore));
    EXPECT_EQ(SquarePixel(4, 1), TileColor(TileObject));
    EXPECT_EQ(SquarePixel(5, 1), TileColor(TileObjectStore));
    EXPECT_EQ(SquarePixel(2, 2), TileColor(TileMoverUp)) << "a fresh skin has the Mover face up";

    struct Move {
        std::int32_t direction;
        int x, y, tile;
    } moves[] = {{MoveRight, 3, 2, TileMoverUp + 2},   {MoveLeft, 2, 2, TileMoverUp + 1},
                 {MoveRight, 3, 2, TileMoverUp + 2},   {MoveUp, 3, 1, TileMoverUpStore},
                 {MoveDown, 3, 2, TileMoverUp + 3},    {MoveUp, 3, 1, TileMoverUpStore},
                 {MoveLeft, 2, 1, TileMoverUp + 1},    {MoveRight, 3, 1, TileMoverUpStore + 2}};
    for (const Move& m : moves) {
        ASSERT_TRUE(game_->Step(m.direction) & MoveDone);
        game_->Paint();
        EXPECT_EQ(SquarePixel(m.x, m.y), TileColor(m.tile)) << m.direction;
    }
    // Undoing the step right leaves the Mover on the square he came from, still facing right.
    ASSERT_EQ(game_->UndoStep() & MoveDirectionMask, MoveRight);
    game_->Paint();
    EXPECT_EQ(SquarePixel(2, 1), TileColor(TileMoverUp + 2));
    EXPECT_EQ(SquarePixel(3, 1), TileColor(TileStore));
    ASSERT_EQ(game_->UndoStep() & MoveDirectionMask, MoveLeft);
    game_->Paint();
    EXPECT_EQ(SquarePixel(3, 1), TileColor(TileMoverUpStore + 1));
}

// Expected tile ids per square, -1 where nothing is drawn.
using TileGrid = std::vector<std::vector<int>>;

TEST_F(GamePaintTest, WallsTakeTheVariantOfTheirJoins) {
    struct Case {
        std::vector<std::string> rows;
        TileGrid tiles;
    } cases[] = {
        {{"##x##", "#xxx#", "#####"},
         {{21, 15, -1, 16, 20}, {17, -1, -1, -1, 17}, {19, 22, 22, 22, 18}}},
        {{"x#x#", "###x", "x#xx", "xxx#"},
         {{-1, 14, -1, 12}, {16, 27, 15, -1}, {-1, 13, -1, -1}, {-1, -1, -1, 12}}},
        {{"#x#", "###", "#x#"}, {{14, -1, 14}, {24, 22, 23}, {13, -1, 13}}},
        {{"###", "x#x", "###"}, {{16, 26, 15}, {-1, 17, -1}, {16, 25, 15}}},
    };
    for (const Case& c : cases) {
        MakeGame(StandardSkin({}, {TileWallTop}), c.rows);
        game_->Paint();
        for (std::size_t y = 0; y < c.tiles.size(); ++y) {
            for (std::size_t x = 0; x < c.tiles[y].size(); ++x) {
                const int tile = c.tiles[y][x];
                EXPECT_EQ(SquarePixel(int(x), int(y)), tile < 0 ? Background : TileColor(tile))
                    << c.rows[0] << " square " << x << "," << y;
            }
        }
    }
}

TEST_F(GamePaintTest, AbsentWallVariantsFallBackToThePlainWall) {
    std::set<int> variants;
    for (int id = 13; id <= 27; ++id) variants.insert(id);
    MakeGame(StandardSkin({}, variants), {"####", "#xx#", "####"});
    game_->Paint();
    for (int x = 0; x < 4; ++x) EXPECT_EQ(SquarePixel(x, 0), TileColor(TileWall)) << x;
    EXPECT_EQ(SquarePixel(0, 1), TileColor(TileWall));

    variants.erase(22);  // only "wall_l_r" beside "wall"
    MakeGame(StandardSkin({}, variants), {"####", "#xx#", "####"});
    game_->Paint();
    EXPECT_EQ(SquarePixel(0, 0), TileColor(TileWall));
    EXPECT_EQ(SquarePixel(1, 0), TileColor(22));
    EXPECT_EQ(SquarePixel(2, 0), TileColor(22));
    EXPECT_EQ(SquarePixel(3, 0), TileColor(TileWall));

    variants.insert(TileWall);  // no wall tile at all
    MakeGame(StandardSkin({}, variants), {"####", "#xx#", "####"});
    game_->Paint();
    EXPECT_EQ(SquarePixel(0, 0), Background);
    EXPECT_EQ(SquarePixel(1, 0), TileColor(22));
}

TEST_F(GamePaintTest, WallTopsCoverBlocksOfFourWallsAfterAllSquares) {
    MakeGame(StandardSkin("wall_top_x=4\nwall_top_y=4\n"), {"###x",  //
                                                        "###x",  //
                                                        "x#xx"});
    game_->Paint();
    EXPECT_EQ(PixelAt(5, 5), TileColor(TileWallTop)) << "top of (0,0)";
    EXPECT_EQ(PixelAt(9, 5), TileColor(TileWallTop)) << "over square (1,0), drawn later";
    EXPECT_EQ(PixelAt(13, 5), TileColor(TileWallTop)) << "top of (1,0)";
    EXPECT_EQ(PixelAt(3, 3), TileColor(21)) << "(0,0) itself, walls right and below";
    EXPECT_EQ(PixelAt(4, 12), TileColor(19)) << "(0,1) has no block of four below it";
    EXPECT_EQ(PixelAt(14, 14), TileColor(27)) << "(1,1): its lower right is not a wall";
    EXPECT_EQ(PixelAt(20, 13), TileColor(18));
    EXPECT_EQ(PixelAt(21, 5), TileColor(20)) << "(2,0): no wall to its right";
}

TEST_F(GamePaintTest, FiveFieldAlignments) {
    struct Case {
        const char* align;
        int ox, oy;
    } cases[] = {{"TOPLEFT", 10, 20},
                 {"TOPRIGHT", 801 - 30 - 40, 20},
                 {"BOTTOMLEFT", 10, 601 - 40 - 32},
                 {"BOTTOMRIGHT", 801 - 30 - 40, 601 - 40 - 32},
                 {"CENTER", (801 - 30 - 10 - 40) / 2 + 10, (601 - 40 - 20 - 32) / 2 + 20}};
    surface_.resize(801, 601);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        MakeGame(StandardSkin(std::string("[field]\nfield_left=10\nfield_top=20\nfield_right=30\n"
                                          "field_bottom=40\nfield_align=") +
                              c.align + "\n"),
                 {"     ", "     ", "     ", "     "});
        game_->Paint();
        const FieldGeometry g = game_->Geometry();
        EXPECT_EQ(g.originX, c.ox);
        EXPECT_EQ(g.originY, c.oy);
        EXPECT_EQ(g.fieldWidth, 40);
        EXPECT_EQ(g.fieldHeight, 32);
        const QRgb ground = TileColor(TileGround);
        EXPECT_EQ(PixelAt(c.ox, c.oy), ground);
        EXPECT_EQ(PixelAt(c.ox + 39, c.oy + 31), ground);
        EXPECT_EQ(PixelAt(c.ox - 1, c.oy), Background);
        EXPECT_EQ(PixelAt(c.ox, c.oy - 1), Background);
        EXPECT_EQ(PixelAt(c.ox + 40, c.oy + 31), Background);
        EXPECT_EQ(PixelAt(c.ox + 39, c.oy + 32), Background);
    }
    // Centring a field wider than its room halves toward zero. Only a board wider than
    // the surface at one pixel a square stays wider than its room: (21 - 254) / 2 = -116.
    surface_.resize(61, 601);
    MakeGame(StandardSkin("[field]\nfield_left=10\nfield_right=30\nfield_align=CENTER\n"),
             {std::string(254, ' '), std::string(254, ' ')});
    EXPECT_EQ(game_->Geometry().stepX, 1);
    EXPECT_EQ(game_->Geometry().originX, 10 - 116);
}

TEST_F(GamePaintTest, StatisticDigitsWithLeadingZerosCornersAndTextAlignment) {
    // Digits 4 wide with 2 between them: one digit every 6 pixels. A level 7 wide reads 007.
    struct Case {
        const char* align;
        const char* textAlign;
        int startX, y;
    } cases[] = {{"TOPLEFT", "LEFT", 100, 50},      {"TOPLEFT", "CENTER", 100 - 9, 50},
                 {"TOPLEFT", "RIGHT", 100 - 18, 50}, {"TOPRIGHT", "LEFT", 700, 50},
                 {"BOTTOMLEFT", "RIGHT", 82, 550},   {"BOTTOMRIGHT", "CENTER", 691, 550}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.align) + " " + c.textAlign);
        MakeGame(StandardSkin(test::DigitsSection(skinFolder_, 4, 6, 2) +
                              "[stats]\nxsize_x=100\nxsize_y=50\nxsize_width=3\nxsize_align=" +
                              c.align + "\nxsize_text_align=" + c.textAlign + "\n"),
                 {"#######", "#@    #", "#######"});
        game_->Paint();
        EXPECT_EQ(PixelAt(c.startX, c.y), DigitColor(0));
        EXPECT_EQ(PixelAt(c.startX + 3, c.y + 5), DigitColor(0));
        EXPECT_EQ(PixelAt(c.startX + 4, c.y), Background) << "spacing";
        EXPECT_EQ(PixelAt(c.startX + 6, c.y), DigitColor(0));
        EXPECT_EQ(PixelAt(c.startX + 12, c.y), DigitColor(7));
        EXPECT_EQ(PixelAt(c.startX + 15, c.y + 5), DigitColor(7));
        EXPECT_EQ(PixelAt(c.startX + 16, c.y), Background);
        EXPECT_EQ(PixelAt(c.startX - 1, c.y), Background);
        EXPECT_EQ(PixelAt(c.startX, c.y + 6), Background);
    }
}

TEST_F(GamePaintTest, StatisticValuesFollowThePlayAndLieUnderTheTiles) {
    auto skin = StandardSkin(test::DigitsSection(skinFolder_, 4, 6, 0) +
                             "[stats]\nlevel_x=200\nlevel_y=100\nmoves_x=200\nmoves_y=120\n"
                             "pushes_x=200\npushes_y=140\npushes_width=2\n"
                             "stores_x=4\nstores_y=4\nobjects_y=300\n");
    SetActiveSkin(WriteSkin(skin));
    game_ = std::make_unique<Game>(surface_, std::make_unique<test::RecordingSounds>(played_),
                                   [](const QString&) {});
    std::vector<std::unique_ptr<StoredLevel>> levels;
    for (std::uint16_t n = 0; n < 12; ++n)
        levels.push_back(test::MakeLevel({"#######", "#@ $ .#", "#######"}, n));
    game_->SetLevelSet(test::MakeSet(std::move(levels)));
    game_->OpenLevel(11);
    game_->Step(MoveRight);
    game_->Step(MoveRight);
    game_->Paint();
    EXPECT_EQ(PixelAt(201, 101), DigitColor(1)) << "level number 11 + 1";
    EXPECT_EQ(PixelAt(205, 101), DigitColor(2));
    EXPECT_EQ(PixelAt(201, 121), DigitColor(2)) << "two moves";
    EXPECT_EQ(PixelAt(205, 121), Background);
    EXPECT_EQ(PixelAt(201, 141), DigitColor(0)) << "one push, two digits";
    EXPECT_EQ(PixelAt(205, 141), DigitColor(1));
    EXPECT_EQ(PixelAt(5, 5), TileColor(21)) << "the stores count lies under the wall tile";
    EXPECT_EQ(PixelAt(1, 301), Background) << "objects has no _x key";
}

TEST_F(GamePaintTest, BackgroundImagePlacementsAndDecorations) {
    // 30 x 20, red with a green top left pixel.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    picture.setPixel(0, 0, qRgb(0, 255, 0));
    test::SaveImage(picture, skinFolder_ + "back.bmp");
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
    auto paint = [&](const std::string& options, const std::string& extra = "") {
        SetActiveSkin(WriteSkin("[background]\ncolor=000080\nimage=back.bmp\n" + options +
                                extra));
        game_ = std::make_unique<Game>(surface_, std::make_unique<test::RecordingSounds>(played_),
                                       [](const QString&) {});
        game_->Paint();
    };
    paint("image_options=NORMAL\n");
    EXPECT_EQ(PixelAt(0, 0), green);
    EXPECT_EQ(PixelAt(29, 19), red);
    EXPECT_EQ(PixelAt(30, 0), Background);
    paint("image_options=CENTER\n");
    EXPECT_EQ(PixelAt(385, 290), green);
    EXPECT_EQ(PixelAt(384, 290), Background);
    EXPECT_EQ(PixelAt(414, 309), red);
    EXPECT_EQ(PixelAt(415, 309), Background);
    paint("image_options=TILE\n");
    EXPECT_EQ(PixelAt(0, 0), green);
    EXPECT_EQ(PixelAt(30 * 26, 20 * 29), green);
    EXPECT_EQ(PixelAt(799, 599), red);
    EXPECT_EQ(PixelAt(30 * 26 + 1, 20 * 29), red);
    paint("");  // STRETCH is the default
    EXPECT_EQ(PixelAt(400, 300), red);
    EXPECT_EQ(PixelAt(799, 599), red);
    const QRgb corner = PixelAt(3, 3);
    EXPECT_GT(qGreen(corner), qRed(corner)) << "the green pixel grows to about 26 x 30";

    SolidImage(skinFolder_ + "deco.png", qRgb(1, 200, 3), 4, 3);
    const QRgb deco = qRgb(1, 200, 3);
    std::string decorations = "[bitmaps]\ncount=5\n";
    const char* aligns[] = {"TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "CENTER"};
    for (int n = 0; n < 5; ++n) {
        const std::string nr = std::to_string(n);
        decorations += "bmp_" + nr + "=deco.png\nx_" + nr + "=5\ny_" + nr + "=6\nalign_" + nr +
                       "=" + aligns[n] + "\n";
    }
    paint("image_options=NORMAL\n", decorations);
    EXPECT_EQ(PixelAt(5, 6), deco) << "over the background image";
    EXPECT_EQ(PixelAt(4, 6), red);
    EXPECT_EQ(PixelAt(791, 6), deco);
    EXPECT_EQ(PixelAt(794, 8), deco);
    EXPECT_EQ(PixelAt(795, 6), Background);
    EXPECT_EQ(PixelAt(5, 591), deco);
    EXPECT_EQ(PixelAt(5, 594), Background);
    EXPECT_EQ(PixelAt(791, 591), deco);
    EXPECT_EQ(PixelAt(403, 304), deco);
    EXPECT_EQ(PixelAt(402, 304), Background);
}

TEST_F(GamePaintTest, StretchScalingFillsTheFieldAndKeepsTheStepRatio) {
    // Tiles 8 x 8 stepping 8 x 4: every row overlaps the lower half of the one above.
    std::string skin = "[background]\ncolor=000080\n[field]\nfield_options=STRETCH\n" +
                       test::TilesSection(skinFolder_, 8, 8, 8, 4);
    MakeGame(skin, {". . . . . ", " . . . . .", ". . . . . ", " . . . . .", ". . . . . "});
    game_->Paint();
    // 800 wide: 80 per square; 600 high: 120, cut to 40 to keep 8 : 4.
    EXPECT_EQ(game_->GetSkin().GetStepX(), 80);
    EXPECT_EQ(game_->GetSkin().GetStepY(), 40);
    EXPECT_EQ(game_->GetSkin().GetImageSize(), QSize(80, 80));
    const QRgb store = TileColor(TileStore), ground = TileColor(TileGround);
    EXPECT_EQ(PixelAt(79, 20), store);
    EXPECT_EQ(PixelAt(80, 20), ground);
    EXPECT_EQ(PixelAt(10, 39), store);
    EXPECT_EQ(PixelAt(10, 40), ground) << "the next row covers the overlap";
    EXPECT_EQ(PixelAt(10, 4 * 40 + 79), store) << "the last row shows whole";
    EXPECT_EQ(PixelAt(10, 4 * 40 + 80), Background);

    surface_.resize(400, 600);
    game_->Paint();
    EXPECT_EQ(game_->GetSkin().GetStepX(), 40);
    EXPECT_EQ(game_->GetSkin().GetStepY(), 20);
    EXPECT_EQ(PixelAt(39, 5), store);
    EXPECT_EQ(PixelAt(40, 5), ground);
}

TEST_F(GamePaintTest, SelectedObjectAndPossibleTargets) {
    const std::vector<std::string> rows = {"#######", "#@ $ .#", "#######"};
    MakeGame(StandardSkin(), rows);
    const int ox = 3 * 8 + 4, oy = 1 * 8 + 4;
    EXPECT_FALSE(game_->Click(ox, oy, ox, oy));
    ASSERT_TRUE(game_->IsObjectSelected());
    game_->Paint();
    EXPECT_EQ(SquarePixel(3, 1), TileColor(TileObjectSelected));
    EXPECT_EQ(SquarePixel(4, 1), TileColor(TileReachable));
    EXPECT_EQ(SquarePixel(5, 1), TileColor(TileReachableStore));
    EXPECT_EQ(SquarePixel(2, 1), TileColor(TileGround)) << "the object cannot go left";

    SetShowPossibleTargets(false);
    game_->Paint();
    EXPECT_EQ(SquarePixel(3, 1), TileColor(TileObjectSelected));
    EXPECT_EQ(SquarePixel(4, 1), TileColor(TileGround));
    EXPECT_EQ(SquarePixel(5, 1), TileColor(TileStore));
    SetShowPossibleTargets(true);

    // Without highlight tiles the plain ones are drawn.
    MakeGame(StandardSkin({}, {TileReachable, TileObjectSelected}), rows);
    game_->Click(ox, oy, ox, oy);
    game_->Paint();
    EXPECT_EQ(SquarePixel(3, 1), TileColor(TileObject));
    EXPECT_EQ(SquarePixel(4, 1), TileColor(TileGround));
    EXPECT_EQ(SquarePixel(5, 1), TileColor(TileReachableStore));

    // A click on a target pushes and ends the selection.
    EXPECT_TRUE(game_->Click(5 * 8 + 4, oy, 5 * 8 + 4, oy));
    EXPECT_FALSE(game_->IsObjectSelected());
    game_->Paint();
    EXPECT_EQ(SquarePixel(5, 1), TileColor(TileStore));
}

TEST_F(GamePaintTest, TransparentTilesShowWhatLiesBelow) {
    QImage object(8, 8, QImage::Format_RGB32);
    object.fill(qRgb(255, 0, 255));
    object.setPixel(4, 4, qRgb(9, 8, 7));
    test::SaveImage(object, skinFolder_ + "object.bmp");
    MakeGame("[background]\ncolor=000080\n[tiles]\nreal_width=8\nreal_height=8\n"
             "transparent_color=FF00FF\nobject=object.bmp\n",
             {"$"});
    game_->Paint();
    EXPECT_EQ(PixelAt(4, 4), qRgb(9, 8, 7));
    EXPECT_EQ(PixelAt(1, 1), Background);
}

// The failure message comes from the language file, like every text the player sees.
void WriteSkinFailureText(const std::string& languageFile) {
    test::PutFile(languageFile, "[Translation]\r\nfrmMain_sSkinLoadFailed=Failed loading skin\r\n");
}

TEST_F(GamePaintTest, AFailedSkinLeavesTheBoardWithoutTiles) {
    WriteSkinFailureText(LanguageFile("English.txt"));
    MakeGame(StandardSkin(), {"#@ #"});
    const std::string good = GetActiveSkin();
    game_->Paint();
    ASSERT_EQ(SquarePixel(2, 0), TileColor(TileGround));
    EXPECT_FALSE(game_->LoadSkin(skinFolder_ + "gone.ini"));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "Failed loading skin");
    EXPECT_EQ(GetActiveSkin(), good);
    game_->Paint();
    EXPECT_EQ(SquarePixel(2, 0), Background);

    EXPECT_TRUE(game_->LoadSkin(good));
    EXPECT_EQ(messages_.size(), 1u);
    game_->Paint();
    EXPECT_EQ(SquarePixel(2, 0), TileColor(TileGround));
}

TEST_F(GamePaintTest, LoadingASkinRecordsItAsActiveAndRecent) {
    WriteSkinFailureText(LanguageFile("English.txt"));
    const std::string first = WriteSkin(StandardSkin(), "First.ini");
    const std::string second = WriteSkin(StandardSkin(), "Second.ini");
    SetActiveSkin(first);
    Game game(surface_, std::make_unique<test::RecordingSounds>(played_),
              [this](const QString& m) { messages_.push_back(m.toStdString()); });
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(game.GetSkin().GetPath(), first);
    EXPECT_EQ(game.GetEditorTool(), ToolPencil);
    ASSERT_TRUE(game.LoadSkin(second));
    EXPECT_EQ(GetActiveSkin(), second);
    EXPECT_EQ(GetRecentSkins(), (std::vector<std::string>{second, first}));

    SetActiveSkin(skinFolder_ + "nowhere.ini");
    Game without(surface_, std::make_unique<test::RecordingSounds>(played_),
                 [this](const QString& m) { messages_.push_back(m.toStdString()); });
    EXPECT_EQ(messages_, std::vector<std::string>{"Failed loading skin"});
    without.Paint();  // nothing to draw, nothing to fail
}

}  // namespace
}  // namespace bw
