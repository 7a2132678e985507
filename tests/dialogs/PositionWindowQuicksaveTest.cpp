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

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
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

// The picture shows every square of the board as a block of its miniature colour, the
// board as large as the cell allows with its proportions, centred; the rest is clear.
void ExpectPreviewShows(const QIcon& icon, const Level& board) {
    const QImage image = icon.pixmap(QSize(MiniatureSize, MiniatureSize))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(MiniatureSize, MiniatureSize));
    const int width = board.GetWidth();
    const int height = board.GetHeight();
    const double scale = double(MiniatureSize) / std::max(width, height);
    const double left = (MiniatureSize - width * scale) / 2;
    const double top = (MiniatureSize - height * scale) / 2;

    std::array<std::uint8_t, MiniatureColorBytes> color{};
    std::array<std::uint8_t, MiniatureMaskBytes> mask{};
    const SkinMiniature colours{std::span(color), std::span(mask)};
    int outside = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const QPoint centre(int(left + (x + 0.5) * scale), int(top + (y + 0.5) * scale));
            const QRgb shown = image.pixel(centre);
            const Square code = board.GetSquare(std::uint8_t(x), std::uint8_t(y));
            if (code == None) {
                ++outside;
                EXPECT_EQ(qAlpha(shown), 0) << x << "," << y;
                continue;
            }
            const MiniatureColor expected = colours.ColorOf(code);
            ASSERT_EQ(qAlpha(shown), 255) << x << "," << y;
            EXPECT_EQ(qRed(shown), expected.red) << x << "," << y;
            EXPECT_EQ(qGreen(shown), expected.green) << x << "," << y;
            EXPECT_EQ(qBlue(shown), expected.blue) << x << "," << y;
        }
    }
    EXPECT_GT(outside, 0);  // the fixture must have outside squares to mean anything

    // The drawn part spans the cell along the board's longer side.
    QRect drawn;
    for (int y = 0; y < MiniatureSize; ++y)
        for (int x = 0; x < MiniatureSize; ++x)
            if (qAlpha(image.pixel(x, y)) != 0) drawn |= QRect(x, y, 1, 1);
    const QSize full(int(std::lround(width * scale)), int(std::lround(height * scale)));
    EXPECT_NEAR(drawn.width(), full.width(), 1);
    EXPECT_NEAR(drawn.height(), full.height(), 1);
    EXPECT_TRUE(drawn.width() >= MiniatureSize - 1 || drawn.height() >= MiniatureSize - 1);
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
    EXPECT_EQ(window.tbQuicksave->actions(), (QList<QAction*>{&save, &remove, window.actLoad}));
    EXPECT_EQ(window.actLoad->text(), "Load");
    EXPECT_EQ(window.lvQuicksaves->viewMode(), QListView::IconMode);

    window.Refresh(&quicksaves);
    ASSERT_EQ(window.lvQuicksaves->count(), 2);
    EXPECT_EQ(window.lvQuicksaves->item(0)->text(), "0/0");
    EXPECT_EQ(window.lvQuicksaves->item(1)->text(), "2/1");
    ExpectPreviewShows(window.lvQuicksaves->item(0)->icon(), *level);
    // The copy's board as it stands, not the level's start.
    ExpectPreviewShows(window.lvQuicksaves->item(1)->icon(), *quicksaves.Item(1));
    EXPECT_NE(QuicksavePreview(*quicksaves.Item(1), MiniatureSize),
              QuicksavePreview(*level, MiniatureSize));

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

// Wide, tall and large boards (larger than the level list's miniatures show) fill the cell.
TEST_F(PositionWindowQuicksave, PreviewsFillTheirCellWithTheBoardsProportions) {
    std::vector<std::string> large(20, "#" + std::string(28, ' ') + "#");
    large.front() = "   " + std::string(27, '#');  // outside squares in the corner
    large[1] = "####" + std::string(25, ' ') + "#";
    large.back() = std::string(30, '#');
    large[10][5] = '@';
    large[10][7] = '$';
    large[10][29 - 1] = '.';
    const std::vector<std::vector<std::string>> boards = {
        {"  #####", "###@$.#", "#######"},
        {" ### ", "##.##", "# $ #", "# @ #", "#   #", "#####", "  #  "},
        large,
    };
    for (const auto& rows : boards) {
        SCOPED_TRACE(rows.front());
        std::vector<std::string_view> views(rows.begin(), rows.end());
        auto level = MakeLevel(views);
        ExpectPreviewShows(QIcon(QPixmap::fromImage(QuicksavePreview(*level, MiniatureSize))),
                           *level);
    }
}

TEST_F(PositionWindowQuicksave, LoadAndDoubleClickAskForTheEntry) {
    auto level = MakeLevel({"#####", "#@$.#", "#####"});
    PositionManager quicksaves;
    PlayingLevel playing(*level);
    quicksaves.Add(playing);
    quicksaves.Add(playing);
    TfrmQuicksave window(nullptr, nullptr);
    ASSERT_TRUE(test::ShowAndWait(&window));
    std::vector<int> requests;
    QObject::connect(&window, &TfrmQuicksave::loadRequested,
                     [&requests](int index) { requests.push_back(index); });
    window.Refresh(&quicksaves);
    EXPECT_FALSE(window.actLoad->isEnabled());
    window.actLoad->trigger();  // nothing selected: nothing to load
    EXPECT_TRUE(requests.empty());

    window.lvQuicksaves->item(1)->setSelected(true);
    EXPECT_TRUE(window.actLoad->isEnabled());
    window.actLoad->trigger();
    EXPECT_EQ(requests, (std::vector<int>{1}));

    const QRect first = window.lvQuicksaves->visualItemRect(window.lvQuicksaves->item(0));
    test::DoubleClick(window.lvQuicksaves->viewport(), first.center());
    EXPECT_EQ(requests, (std::vector<int>{1, 0}));
    // Loading changes nothing in the list itself.
    EXPECT_EQ(window.lvQuicksaves->count(), 2);

    window.Refresh(&quicksaves);
    EXPECT_FALSE(window.actLoad->isEnabled());
}

TEST_F(PositionWindowQuicksave, TextsComeFromTheLanguageFile) {
    SetLanguageName("Deutsch");
    QAction save("Speichern");
    TfrmQuicksave window(&save, nullptr);
    EXPECT_EQ(window.windowTitle(), "Schnellspeicher");
    EXPECT_EQ(window.actLoad->text(), "Laden");
    // The main window's command keeps its own text.
    EXPECT_EQ(save.text(), "Speichern");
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
