// Boards of every size stay wholly on the surface and playable, the statistics keep to
// their panels, and a high-density surface is drawn at its own density.
#include "view/ViewTestSupport.h"

#include "config/Config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace bw {
namespace {

using test::Background;
using test::TileColor;

// Ground everywhere, the Mover in the middle and `corner` in the four corners.
std::unique_ptr<StoredLevel> OpenBoard(int width, int height, char corner,
                                       std::uint16_t number = 0) {
    std::vector<std::string> rows(std::size_t(height), std::string(std::size_t(width), ' '));
    rows[0][0] = rows[0][std::size_t(width - 1)] = corner;
    rows[std::size_t(height - 1)][0] = rows[std::size_t(height - 1)][std::size_t(width - 1)] =
        corner;
    rows[std::size_t(height / 2)][std::size_t(width / 2)] = '@';
    return test::MakeLevel(rows, number);
}

class GameFitTest : public test::ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        namespace fs = std::filesystem;
        for (const char* name : {"Circle", "Garden"})
            fs::copy(fs::path(BW_SOURCE_DIR) / "data" / "skins" / name,
                     Prog() + "skins/" + name, fs::copy_options::recursive);
        SetSound(false);
    }

    std::string Bundled(const std::string& name) const {
        return Prog() + "skins/" + name + "/" + name + ".ini";
    }

    // A view with the skin and these levels, level 0 open.
    void Open(const std::string& skin, std::vector<std::unique_ptr<StoredLevel>> levels) {
        SetActiveSkin(skin);
        game_ = std::make_unique<Game>(
            surface_, std::make_unique<test::RecordingSounds>(played_),
            [this](const QString& message) { messages_.push_back(message.toStdString()); });
        ASSERT_TRUE(messages_.empty()) << messages_[0];
        game_->SetLevelSet(test::MakeSet(std::move(levels)));
        game_->OpenLevel(0);
    }
    void Open(const std::string& skin, std::unique_ptr<StoredLevel> level) {
        std::vector<std::unique_ptr<StoredLevel>> levels;
        levels.push_back(std::move(level));
        Open(skin, std::move(levels));
    }

    // The middle of square (x, y), as the window's mouse code finds it.
    static QPoint Middle(const FieldGeometry& g, int x, int y) {
        return {g.originX + x * g.stepX + g.stepX / 2, g.originY + y * g.stepY + g.stepY / 2};
    }
};

TEST_F(GameFitTest, EveryBoardLiesWhollyOnTheSurfaceAndItsCornersAnswerClicks) {
    struct Size {
        int width, height;
    };
    const Size levels[] = {{10, 10}, {20, 12}, {40, 22}, {255, 255}};
    const Size surfaces[] = {{420, 300}, {750, 550}, {1920, 1080}};
    for (const char* skinName : {"Circle", "Garden"}) {
        for (const Size& surface : surfaces) {
            for (const Size& level : levels) {
                SCOPED_TRACE(testing::Message() << skinName << " " << level.width << "x"
                                                << level.height << " on " << surface.width
                                                << "x" << surface.height);
                surface_.resize(surface.width, surface.height);
                // The same board with ground in the corners, for the pixels to compare.
                Open(Bundled(skinName), OpenBoard(level.width, level.height, ' '));
                game_->Paint();
                const QImage plain = surface_.Bitmap().copy();
                Open(Bundled(skinName), OpenBoard(level.width, level.height, '$'));
                game_->Paint();
                const Skin& skin = game_->GetSkin();
                const FieldGeometry g = game_->Geometry();

                ASSERT_GE(g.stepX, 1);
                ASSERT_GE(g.stepY, 1);
                EXPECT_GE(g.originX, 0);
                EXPECT_GE(g.originY, 0);
                EXPECT_LE(g.originX + g.fieldWidth, surface.width);
                EXPECT_LE(g.originY + g.fieldHeight, surface.height);
                EXPECT_EQ(g.fieldWidth, g.imageWidth + g.stepX * (level.width - 1));
                EXPECT_EQ(g.fieldHeight, g.imageHeight + g.stepY * (level.height - 1));
                EXPECT_EQ(skin.GetStepX(), g.stepX) << "painted with the geometry's tiles";
                EXPECT_EQ(skin.GetImageSize(), QSize(g.imageWidth, g.imageHeight));

                const int roomW = surface.width - skin.GetFieldLeft() - skin.GetFieldRight();
                const int roomH = surface.height - skin.GetFieldTop() - skin.GetFieldBottom();
                if (skin.GetFieldScaling() == FieldScaling::Normal) {
                    EXPECT_LE(g.stepX, skin.GetWidth()) << "NORMAL never enlarges";
                    EXPECT_LE(g.imageWidth, skin.GetRealWidth());
                    const bool ownFits = skin.GetRealWidth() + skin.GetWidth() * (level.width - 1) <= roomW &&
                                         skin.GetRealHeight() + skin.GetHeight() * (level.height - 1) <= roomH;
                    if (ownFits) {
                        EXPECT_EQ(g.stepX, skin.GetWidth()) << "a board that fits keeps its size";
                        EXPECT_EQ(g.scale, 1.0);
                    } else if (g.fieldWidth <= roomW && g.fieldHeight <= roomH) {
                        // The largest step that fits: one more would not.
                        EXPECT_TRUE((g.stepX + 1) * level.width > roomW ||
                                    (g.stepY + 1) * level.height > roomH);
                        EXPECT_LT(g.scale, 1.0);
                    }
                }

                const std::pair<int, int> corners[] = {{0, 0},
                                                       {level.width - 1, 0},
                                                       {0, level.height - 1},
                                                       {level.width - 1, level.height - 1}};
                for (auto [x, y] : corners) {
                    SCOPED_TRACE(testing::Message() << "corner " << x << "," << y);
                    const QPoint at = Middle(g, x, y);
                    std::uint8_t hx = 0, hy = 0;
                    ASSERT_TRUE(game_->HitTest(at.x(), at.y(), hx, hy));
                    EXPECT_EQ(hx, x);
                    EXPECT_EQ(hy, y);
                    EXPECT_NE(surface_.Bitmap().pixel(at), plain.pixel(at))
                        << "the object in the corner is drawn where it is clicked";
                    EXPECT_EQ(game_->PointerStateAt(-1, -1, at.x(), at.y()),
                              PointerPlaySelectObject);
                }
                std::uint8_t hx = 0, hy = 0;
                EXPECT_FALSE(game_->HitTest(g.originX - 1, g.originY, hx, hy));
                EXPECT_FALSE(game_->HitTest(g.originX, g.originY + g.fieldHeight + g.stepY, hx, hy));
                const QPoint last = Middle(g, level.width - 1, level.height - 1);
                EXPECT_FALSE(game_->Click(last.x(), last.y(), last.x(), last.y()));
                EXPECT_TRUE(game_->IsObjectSelected());
                EXPECT_EQ(game_->GetSelectedX(), level.width - 1);
                EXPECT_EQ(game_->GetSelectedY(), level.height - 1);
            }
        }
    }
}

TEST_F(GameFitTest, TheDefaultSkinFitsEveryLevelSizeOnAFullHdScreenWithinItsField) {
    Skin skin;
    ASSERT_TRUE(skin.Load(Bundled("Circle")));
    const int roomW = 1920 - skin.GetFieldLeft() - skin.GetFieldRight();
    const int roomH = 1080 - skin.GetFieldTop() - skin.GetFieldBottom();
    int smallest = skin.GetWidth();
    for (int w = 3; w <= 255; ++w) {
        for (int h : {3, w / 2 + 3, w}) {
            const FieldGeometry g = ComputeFieldGeometry(skin, 1920, 1080, w, h);
            ASSERT_GE(g.originX, skin.GetFieldLeft()) << w << "x" << h;
            ASSERT_GE(g.originY, skin.GetFieldTop()) << w << "x" << h;
            ASSERT_LE(g.fieldWidth, roomW) << w << "x" << h;
            ASSERT_LE(g.fieldHeight, roomH) << w << "x" << h;
            ASSERT_EQ(g.stepX, g.stepY) << "square tiles stay square";
            smallest = std::min(smallest, g.stepX);
        }
    }
    EXPECT_EQ(smallest, (roomH / 255)) << "255 by 255 takes the largest whole step";
    EXPECT_GE(smallest, 3);
}

TEST_F(GameFitTest, ShrunkTilesAreTheSkinsTilesScaledDown) {
    // 16-pixel solid tiles on an 800 by 600 surface: 100 squares across need 8 pixels.
    MakeGame(StandardSkin({}, {}, 16, 16), {std::string(100, ' '), "@" + std::string(99, '$')});
    EXPECT_EQ(game_->Geometry().stepX, 8) << "clicks before the first paint meet the same board";
    game_->Paint();
    const FieldGeometry g = game_->Geometry();
    EXPECT_EQ(g.stepX, 8);
    EXPECT_EQ(g.imageWidth, 8);
    EXPECT_DOUBLE_EQ(g.scale, 0.5);
    EXPECT_EQ(SquarePixel(5, 0), TileColor(TileGround));
    EXPECT_EQ(SquarePixel(5, 1), TileColor(TileObject));
    EXPECT_EQ(g.fieldWidth, 800) << "the whole width, to the last pixel";
    EXPECT_EQ(PixelAt(8 * 100 - 1, 4), TileColor(TileGround));
    EXPECT_EQ(PixelAt(8 * 100 - 1, 12), TileColor(TileObject));
    EXPECT_EQ(PixelAt(4, 16), Background);
    // A resize that leaves the tiles' size alone keeps their images.
    const qint64 made = game_->GetSkin().GetTileImage(TileGround).cacheKey();
    surface_.resize(850, 500);
    game_->Paint();
    EXPECT_EQ(game_->GetSkin().GetTileImage(TileGround).cacheKey(), made);

    // A wider surface gives the tiles back their own size, and no more.
    surface_.resize(2000, 600);
    game_->Paint();
    EXPECT_EQ(game_->Geometry().stepX, 16);
    EXPECT_EQ(game_->GetSkin().GetTileImage(TileGround).size(), QSize(16, 16));
}

TEST_F(GameFitTest, OverlappingTilesShrinkWithTheirRatioAndStayInsideTheField) {
    // Tiles 12 x 24 stepping 10 x 20, in a field of 300 by 200 within 20-pixel margins.
    surface_.resize(340, 240);
    MakeGame("[background]\ncolor=000080\n[field]\nfield_left=20\nfield_top=20\n"
             "field_right=20\nfield_bottom=20\nfield_align=CENTER\n" +
                 test::TilesSection(skinFolder_, 12, 24, 10, 20),
             {std::string(60, ' '), std::string(60, ' '), "@" + std::string(59, ' ')});
    const FieldGeometry g = game_->Geometry();
    // Steps 5 by 10 would need 6 + 5 * 59 = 301 pixels across.
    EXPECT_EQ(g.stepX, 4);
    EXPECT_EQ(g.stepY, 8) << "the steps keep 10 : 20";
    EXPECT_EQ(g.imageWidth, 4 * 12 / 10);
    EXPECT_EQ(g.imageHeight, 8 * 24 / 20);
    EXPECT_EQ(g.fieldWidth, 4 + 4 * 59);
    EXPECT_LE(g.fieldWidth, 300);
    EXPECT_GE(g.originX, 20);
    EXPECT_LE(g.originX + g.fieldWidth, 320);
}

TEST_F(GameFitTest, ABoardTooLargeForTheFieldReachesIntoTheMarginsButNotOffTheSurface) {
    // 150 squares at one pixel each: too wide for the 100 between the margins, not for the
    // surface.
    surface_.resize(200, 100);
    MakeGame("[background]\ncolor=000080\n[field]\nfield_left=60\nfield_right=40\n"
             "field_align=TOPRIGHT\n" + test::TilesSection(skinFolder_, 8, 8),
             {std::string(150, ' '), "@" + std::string(149, '$')});
    FieldGeometry g = game_->Geometry();
    EXPECT_EQ(g.stepX, 1);
    EXPECT_EQ(g.originX, 10) << "the right margin holds; the left one gives way";
    std::uint8_t x = 0, y = 0;
    ASSERT_TRUE(game_->HitTest(159, 1, x, y));
    EXPECT_EQ(x, 149);
    EXPECT_EQ(y, 1);
}

TEST_F(GameFitTest, TheDefaultSkinsStatisticsKeepClearOfThePanelLabels) {
    surface_.resize(750, 550);
    struct Case {
        const char* what;
        int index;  // of the level played: the panel shows index + 1
        int moves;
        int width, height;  // of a board filled with objects on stores
    } cases[] = {
        {"level 1, no moves", 0, 0, 7, 3},
        {"level 65535, the most digits a level number has", 65535 - 1, 0, 7, 3},
        {"999999 moves", 0, 999999, 7, 3},
        {"boxes 29207 of 29207", 0, 0, 254, 115},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The panels as they show without numbers.
        Open(Bundled("Circle"), std::vector<std::unique_ptr<StoredLevel>>{});
        game_->Paint();
        const QImage labels = surface_.Bitmap().copy();

        std::vector<std::string> rows(std::size_t(c.height), std::string(std::size_t(c.width), '*'));
        rows[0] = "#@ " + std::string(std::size_t(c.width - 3), '*');
        std::vector<std::unique_ptr<StoredLevel>> levels;
        for (int i = 0; i <= c.index; ++i) levels.push_back(test::MakeLevel(rows, std::uint16_t(i)));
        Open(Bundled("Circle"), std::move(levels));
        game_->OpenLevel(c.index);
        PlayingLevel* playing = game_->GetPlayingLevel();
        ASSERT_NE(playing, nullptr);
        for (int m = 0; m < c.moves; ++m)
            ASSERT_TRUE(playing->DoMove(m % 2 == 0 ? MoveRight : MoveLeft, false) & MoveDone);
        game_->Paint();
        const QImage& shown = surface_.Bitmap();

        const std::vector<StatisticBox> boxes = game_->StatisticBoxes();
        ASSERT_EQ(boxes.size(), 5u) << "level, objects, moves, pushes and stored objects";
        for (const StatisticBox& box : boxes) {
            SCOPED_TRACE(box.text);
            EXPECT_GE(box.left, box.roomLeft - 1e-9);
            EXPECT_LE(box.left + box.width, box.roomRight + 1e-9);
            EXPECT_GE(box.scale, 0.4);
            if (box.text.size() <= 2) {
                EXPECT_EQ(box.scale, 1.0) << "short numbers keep their size";
            }
        }
        auto text = [&](int statistic) {
            for (const StatisticBox& box : boxes)
                if (box.statistic == statistic) return box.text;
            return std::string();
        };
        EXPECT_EQ(text(StatLevel), std::to_string(c.index + 1));
        EXPECT_EQ(text(StatMoves), std::to_string(c.moves));
        if (c.width > 100) {
            EXPECT_EQ(text(StatObjects), std::to_string(c.width * c.height - 3));
        }

        // Every dark pixel of a label (its letters, the slash, the panels' edges) shows as
        // it did without the numbers.
        int labelPixels = 0;
        for (const Decoration& d : game_->GetSkin().GetDecorations()) {
            const int dx = d.align == Alignment::TopRight ? 750 - d.image.width() - d.x : d.x;
            for (int y = 0; y < d.image.height(); ++y) {
                for (int x = 0; x < d.image.width(); ++x) {
                    const QRgb p = d.image.pixel(x, y);
                    if (qAlpha(p) < 255 || qGray(p) > 160) continue;
                    ++labelPixels;
                    ASSERT_EQ(shown.pixel(dx + x, d.y + y), labels.pixel(dx + x, d.y + y))
                        << "label pixel " << x << "," << y << " of a panel at " << dx;
                }
            }
        }
        EXPECT_GT(labelPixels, 200);
        // And the digits are there.
        for (const StatisticBox& box : boxes) {
            int changed = 0;
            for (int y = int(box.top); y < int(box.top + box.height); ++y)
                for (int x = int(box.left); x < int(box.left + box.width); ++x)
                    changed += shown.pixel(x, y) != labels.pixel(x, y);
            EXPECT_GT(changed, int(box.text.size()) * 10) << box.text;
        }
    }
}

TEST_F(GameFitTest, LongNumbersShrinkIntoThePlainStretchOfTheirDecoration) {
    // A white panel 200 wide with a black label at columns 120 to 139; digits 10 wide, 2
    // apart, so a gap of 5 pixels is kept to the label and to the panel's edges. Level 1
    // is shown with leading zeros to the digit count.
    QImage panel(200, 30, QImage::Format_RGB32);
    panel.fill(qRgb(255, 255, 255));
    for (int y = 8; y < 22; ++y)
        for (int x = 120; x < 140; ++x) panel.setPixel(x, y, qRgb(0, 0, 0));
    test::SaveImage(panel, skinFolder_ + "panel.png");
    struct Case {
        const char* textAlign;
        int anchor, digits;
        double roomLeft, roomRight;
        bool shrinks;
    } cases[] = {
        {"LEFT", 20, 2, 5, 115, false},
        {"LEFT", 20, 5, 5, 115, false},    // from 20 to 78
        {"LEFT", 70, 5, 5, 115, true},     // it would run to 128
        {"RIGHT", 110, 5, 5, 115, false},  // from 50 to 108
        {"RIGHT", 50, 5, 5, 115, true},    // it would start at -10
        {"CENTER", 60, 5, 5, 115, false},
        {"CENTER", 100, 5, 5, 115, true},  // from 70 to 128
        {"LEFT", 145, 5, 145, 195, true},  // behind the label, up to the panel's edge
        {"LEFT", 145, 9, 145, 195, true},
        {"LEFT", 145, 12, 145, 195, true},  // as small as digits go (0.4), and no smaller
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.textAlign << " at " << c.anchor << ", " << c.digits
                                        << " digits");
        Open(WriteSkin(StandardSkin("[bitmaps]\ncount=1\nbmp_0=panel.png\nx_0=0\ny_0=10\n" +
                                    test::DigitsSection(skinFolder_, 10, 14, 2) +
                                    "[stats]\nlevel_x=" + std::to_string(c.anchor) +
                                    "\nlevel_y=18\nlevel_text_align=" + c.textAlign +
                                    "\nlevel_width=" + std::to_string(c.digits) + "\n")),
             test::MakeLevel({"#@ #"}));
        game_->Paint();
        const std::vector<StatisticBox> boxes = game_->StatisticBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        const StatisticBox& box = boxes[0];
        EXPECT_EQ(box.text, std::string(std::size_t(c.digits - 1), '0') + "1");
        EXPECT_DOUBLE_EQ(box.roomLeft, c.roomLeft);
        EXPECT_DOUBLE_EQ(box.roomRight, c.roomRight);
        EXPECT_EQ(box.scale < 1.0, c.shrinks) << box.scale;
        EXPECT_GE(box.scale, 0.4);
        const double natural = double(c.digits) * 12 - 2;
        if (c.digits == 12) {
            EXPECT_DOUBLE_EQ(box.scale, 0.4);
        }
        if (box.scale == 1.0) {
            EXPECT_DOUBLE_EQ(box.width, natural);
            EXPECT_DOUBLE_EQ(box.top, 18);
        } else {
            EXPECT_DOUBLE_EQ(box.width, natural * box.scale);
            EXPECT_DOUBLE_EQ(box.height, 14 * box.scale);
            EXPECT_DOUBLE_EQ(box.top, 18 + (14 - box.height) / 2) << "centred on the row";
        }
        if (c.digits < 12) {
            EXPECT_GE(box.left, box.roomLeft - 1e-9);
            EXPECT_LE(box.left + box.width, box.roomRight + 1e-9);
            // The label keeps its pixels.
            for (int y = 18; y < 18 + 14; ++y)
                for (int x = 120; x < 140; ++x)
                    ASSERT_EQ(PixelAt(x, y), qRgb(0, 0, 0)) << x << "," << y;
        }
        // The first digit and the last are drawn where the box says.
        EXPECT_NE(PixelAt(int(box.left + 2), 25), qRgb(255, 255, 255));
        EXPECT_NE(PixelAt(int(box.left + box.width - 3), 25), qRgb(255, 255, 255));
    }
}

TEST_F(GameFitTest, AHighDensitySurfaceIsDrawnAtItsOwnDensity) {
    surface_.SetPixelRatio(2);
    // 16-pixel tiles, shrunk to 8 surface pixels for 100 squares across: 16 device pixels,
    // the tiles' own.
    MakeGame(StandardSkin({}, {}, 16, 16), {std::string(100, ' '), "@" + std::string(99, '$')});
    game_->Paint();
    const QImage& bitmap = surface_.Bitmap();
    EXPECT_EQ(bitmap.size(), QSize(1600, 1200));
    EXPECT_EQ(bitmap.devicePixelRatio(), 2.0);
    EXPECT_EQ(bitmap.deviceIndependentSize(), QSizeF(800, 600));
    const FieldGeometry g = game_->Geometry();
    EXPECT_EQ(g.stepX, 8) << "geometry stays in surface pixels";
    const QImage& object = game_->GetSkin().GetTileImage(TileObject);
    EXPECT_EQ(object.size(), QSize(16, 16));
    EXPECT_EQ(object.devicePixelRatio(), 2.0);
    // Square edges fall between device pixels: no blend of two tiles anywhere.
    for (int device = 0; device < 2 * 8 * 3; ++device) {
        const QRgb above = bitmap.pixel(device, 2 * 8 - 1) | 0xFF000000u;
        const QRgb below = bitmap.pixel(device, 2 * 8) | 0xFF000000u;
        EXPECT_EQ(above, TileColor(TileGround)) << device;
        EXPECT_EQ(below, device < 16 ? TileColor(TileMoverUp) : TileColor(TileObject)) << device;
    }
    // The window shows the image at its size in surface pixels.
    const QImage grabbed = surface_.grab().toImage();
    EXPECT_EQ(grabbed.pixel(12, 12) | 0xFF000000u, TileColor(TileObject));
    EXPECT_EQ(grabbed.pixel(4, 4) | 0xFF000000u, TileColor(TileGround));

    surface_.SetPixelRatio(1);
    game_->Paint();
    EXPECT_EQ(surface_.Bitmap().size(), QSize(800, 600));
    EXPECT_EQ(game_->GetSkin().GetTileImage(TileObject).size(), QSize(8, 8));
}

}  // namespace
}  // namespace bw
