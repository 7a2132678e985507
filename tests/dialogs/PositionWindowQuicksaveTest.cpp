// The quick-save window: one item per quicksave, with the miniature of the copy's board.
#include "dialogs/TfrmQuicksave.h"

#include "PositionWindowTestSupport.h"
#include "dialogs/TranslateWindow.h"
#include "level/SkinMiniature.h"
#include "positions/PositionStore.h"

#include <QAction>
#include <QIcon>
#include <QListWidget>
#include <QToolBar>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace bw {
namespace {

std::unique_ptr<StoredLevel> MakeLevel(std::vector<std::string_view> rows) {
    auto level = std::make_unique<StoredLevel>();
    EXPECT_TRUE(level->ParseBoardLines(std::span<const std::string_view>(rows)));
    return level;
}

// The miniature buffers of the board as it stands now.
struct Miniature {
    std::array<std::uint8_t, MiniatureColorBytes> color{};
    std::array<std::uint8_t, MiniatureMaskBytes> mask{};
    explicit Miniature(const Level& level) {
        SkinMiniature(std::span(color), std::span(mask)).DrawLevel(level);
    }
};

// Every pixel of the icon: transparent exactly where the mask is white, else opaque in the
// miniature's colour.
void ExpectIconShows(const QIcon& icon, const Level& board) {
    const QImage image = icon.pixmap(QSize(MiniatureSize, MiniatureSize))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(MiniatureSize, MiniatureSize));
    const Miniature expected(board);
    int transparent = 0;
    for (int y = 0; y < MiniatureSize; ++y) {
        for (int x = 0; x < MiniatureSize; ++x) {
            const std::size_t pixel = std::size_t(y) * MiniatureSize + std::size_t(x);
            const QRgb shown = image.pixel(x, y);
            if (expected.mask[pixel] == MiniatureMaskWhite) {
                ++transparent;
                EXPECT_EQ(qAlpha(shown), 0) << x << "," << y;
            } else {
                ASSERT_EQ(qAlpha(shown), 255) << x << "," << y;
                EXPECT_EQ(qRed(shown), expected.color[pixel * 3]) << x << "," << y;
                EXPECT_EQ(qGreen(shown), expected.color[pixel * 3 + 1]) << x << "," << y;
                EXPECT_EQ(qBlue(shown), expected.color[pixel * 3 + 2]) << x << "," << y;
            }
        }
    }
    EXPECT_GT(transparent, 0);  // the fixture must have outside squares to mean anything
}

class PositionWindowQuicksave : public test::PositionWindowFixture {};

TEST_F(PositionWindowQuicksave, ListsEachEntryWithItsMiniatureAndSteps) {
    // Outside squares on the left of the first row and beyond the right edge.
    auto level = MakeLevel({
        "  #####",
        "###   #",
        "#@ $ .#",
        "#######",
    });
    PositionManager quicksaves;
    PlayingLevel playing(*level);
    quicksaves.Add(playing);
    playing.DoMove(std::uint16_t(MoveRight), false);
    playing.DoMove(std::uint16_t(MoveRight), false);  // pushes the object one square
    quicksaves.Add(playing);

    QAction save("Save");
    QAction remove("Delete");
    TfrmQuicksave window(&save, &remove);
    EXPECT_EQ(window.windowTitle(), "Quicksave");
    EXPECT_TRUE(window.windowFlags() & Qt::Tool);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.tbQuicksave->actions(), (QList<QAction*>{&save, &remove}));
    EXPECT_EQ(window.lvQuicksaves->viewMode(), QListView::IconMode);
    // Not translated: no component asks for a text of the language files.
    EXPECT_EQ(Tag(&window), TagNone);
    for (QObject* child : window.findChildren<QObject*>()) EXPECT_EQ(Tag(child), TagNone);

    window.Refresh(&quicksaves);
    ASSERT_EQ(window.lvQuicksaves->count(), 2);
    EXPECT_EQ(window.lvQuicksaves->item(0)->text(), "0/0");
    EXPECT_EQ(window.lvQuicksaves->item(1)->text(), "2/1");
    ExpectIconShows(window.lvQuicksaves->item(0)->icon(), *level);
    // The copy's board as it stands, not the level's start.
    ExpectIconShows(window.lvQuicksaves->item(1)->icon(), *quicksaves.Item(1));
    EXPECT_NE(LevelMiniatureImage(*quicksaves.Item(1)), LevelMiniatureImage(*level));

    EXPECT_EQ(window.SelectedIndex(), -1);
    window.lvQuicksaves->item(1)->setSelected(true);
    EXPECT_EQ(window.SelectedIndex(), 1);

    // After a delete the list is built again; the later entries move up.
    quicksaves.Delete(0);
    window.Refresh(&quicksaves);
    ASSERT_EQ(window.lvQuicksaves->count(), 1);
    EXPECT_EQ(window.lvQuicksaves->item(0)->text(), "2/1");
    EXPECT_EQ(window.SelectedIndex(), -1);

    // No level open: nothing to list.
    window.Refresh(nullptr);
    EXPECT_EQ(window.lvQuicksaves->count(), 0);
}

TEST_F(PositionWindowQuicksave, TheCloseBoxAsksTheMainWindow) {
    TfrmQuicksave window(nullptr, nullptr);
    ASSERT_TRUE(test::ShowAndWait(&window));
    int requests = 0;
    QObject::connect(&window, &TfrmQuicksave::closeRequested, [&requests] { ++requests; });
    window.close();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace bw
