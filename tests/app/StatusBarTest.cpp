#include "app/StatusBar.h"

#include "support/ShellTestSupport.h"
#include "view/StatusPanels.h"
#include "config/Config.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace bw {
namespace {

class StatusBarTest : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        bar_ = window_.statusBar();
        statusBar_ = std::make_unique<StatusBar>(bar_);
    }

    QStringList Texts() const {
        QStringList texts;
        for (int j = 0; j < statusBar_->PanelCount(); ++j)
            texts << statusBar_->Panel(j)->text();
        return texts;
    }
    int LabelsOnBar() const {
        return int(bar_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size());
    }

    QMainWindow window_;
    QStatusBar* bar_ = nullptr;
    std::unique_ptr<StatusBar> statusBar_;
};

TEST_F(StatusBarTest, PanelsFollowTheOrderReadOnEveryRefresh) {
    OpenSet({{"First", "Ann", shelltest::SmallBoard}, {"Second", "Bob", shelltest::OtherBoard}});
    game_->OpenLevel(1);
    SetStatusbarPanelOrder({3, 1, 0});
    statusBar_->Refresh(*game_, true);
    EXPECT_EQ(Texts(), QStringList({"Title: Second", "Moves: 0", "Level: 2"}));
    EXPECT_EQ(LabelsOnBar(), 3);

    // Same number of ids: the panels stay, their texts follow the new order.
    QLabel* first = statusBar_->Panel(0);
    SetStatusbarPanelOrder({0, 4, 2});
    statusBar_->Refresh(*game_, true);
    EXPECT_EQ(statusBar_->Panel(0), first);
    EXPECT_EQ(Texts(), QStringList({"Level: 2", "Author: Bob", "Pushes: 0"}));

    SetStatusbarPanelOrder({5});
    game_->SetPlayerName("Carla");
    statusBar_->Refresh(*game_, true);
    EXPECT_EQ(Texts(), QStringList({"Player: Carla"}));
    EXPECT_EQ(LabelsOnBar(), 1);

    SetStatusbarPanelOrder({});
    statusBar_->Refresh(*game_, true);
    EXPECT_EQ(statusBar_->PanelCount(), 0);
    EXPECT_EQ(LabelsOnBar(), 0);
}

TEST_F(StatusBarTest, PlainRefreshUpdatesOnlyTheCounts) {
    OpenSet({{"First", "Ann", shelltest::SmallBoard}});
    game_->OpenLevel(0);
    SetStatusbarPanelOrder({1, 3, 2, 6});
    statusBar_->Refresh(*game_, true);
    EXPECT_EQ(Texts(), QStringList({"Moves: 0", "Title: First", "Pushes: 0",
                                    "My best (moves): -"}));

    game_->Step(MoveRight);
    game_->Step(MoveRight);
    game_->GetLevelSet()->GetLevel(0)->SetName("Renamed");
    SaveRecord(GetPositionFilePath(game_->GetPlayerName()), 0, "rrR", 1);
    statusBar_->Refresh(*game_, false);
    EXPECT_EQ(Texts(), QStringList({"Moves: 2", "Title: First", "Pushes: 1",
                                    "My best (moves): -"}));
    statusBar_->Refresh(*game_, true);
    EXPECT_EQ(Texts(), QStringList({"Moves: 2", "Title: Renamed", "Pushes: 1",
                                    "My best (moves): 3/1"}));
}

TEST_F(StatusBarTest, WidthsComeFromLabelAndTemplateInTheBarsFont) {
    OpenSet({{"A title much longer than its template", "Ann", shelltest::SmallBoard}});
    game_->OpenLevel(0);
    SetStatusbarPanelOrder({0, 3, 8});
    statusBar_->Refresh(*game_, true);
    const QFontMetrics metrics(bar_->font());
    const int gap = StatusPanelGap(bar_->font());
    EXPECT_GT(gap, 0);
    EXPECT_EQ(statusBar_->Panel(0)->width(), metrics.horizontalAdvance("Level: #####") + gap);
    EXPECT_EQ(statusBar_->Panel(1)->width(),
              metrics.horizontalAdvance("Title: AAAAAAAAAAAAAAA") + gap);
    EXPECT_EQ(statusBar_->Panel(2)->width(),
              metrics.horizontalAdvance("General best (moves): #### / ###") + gap);

    // A new language changes the labels, and with them the widths, on a full refresh.
    SetLanguageName("Deutsch");
    statusBar_->Refresh(*game_, false);
    EXPECT_EQ(statusBar_->Panel(2)->width(),
              metrics.horizontalAdvance("General best (moves): #### / ###") + gap);
    statusBar_->Refresh(*game_, true);
    EXPECT_EQ(statusBar_->Panel(2)->text(), "Allgemeiner Rekord (Züge): -");
    EXPECT_EQ(statusBar_->Panel(2)->width(),
              metrics.horizontalAdvance(QString::fromUtf8("Allgemeiner Rekord (Züge): #### / ###")) + gap);
    EXPECT_EQ(statusBar_->Panel(0)->width(), StatusPanelWidth(bar_->font(), 0));
}

TEST_F(StatusBarTest, ATextTooLongForItsPanelIsCutWithinIt) {
    OpenSet({{"A title much longer than the template of its panel", "Ann", shelltest::SmallBoard}});
    game_->OpenLevel(0);
    SetStatusbarPanelOrder({3, 4});
    statusBar_->Refresh(*game_, true);
    QLabel* title = statusBar_->Panel(0);
    const QImage image = title->grab().toImage();
    // Nothing is drawn in the gap at the panel's right edge, so the next panel's text stands
    // apart from it; the text itself is kept whole for the window.
    const int gap = StatusPanelGap(bar_->font()) * int(image.devicePixelRatio());
    ASSERT_GT(image.width(), gap);
    const QRgb background = image.pixel(image.width() - 1, 0);
    for (int x = image.width() - gap; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            ASSERT_EQ(image.pixel(x, y), background) << x << "," << y;
    bool drawn = false;
    for (int x = 0; x < image.width() - gap && !drawn; ++x)
        for (int y = 0; y < image.height() && !drawn; ++y) drawn = image.pixel(x, y) != background;
    EXPECT_TRUE(drawn);
    EXPECT_EQ(title->text(), "Title: A title much longer than the template of its panel");
}

TEST_F(StatusBarTest, NoCurrentLevelShowsLabelsOnly) {
    SetStatusbarPanelOrder({0, 1, 2, 3, 4, 5});
    statusBar_->Refresh(*game_, true);
    EXPECT_EQ(Texts(), QStringList({"Level: ", "Moves: ", "Pushes: ", "Title: ", "Author: ",
                                    "Player: "}));
}

TEST_F(StatusBarTest, HiddenBarIsLeftAlone) {
    OpenSet({{"First", "Ann", shelltest::SmallBoard}});
    game_->OpenLevel(0);
    SetStatusbarPanelOrder({0, 1});
    bar_->hide();
    statusBar_->Refresh(*game_, true);
    EXPECT_EQ(statusBar_->PanelCount(), 0);
    bar_->show();  // the window itself is still not shown
    statusBar_->Refresh(*game_, true);
    EXPECT_EQ(Texts(), QStringList({"Level: 1", "Moves: 0"}));
}

TEST_F(StatusBarTest, WindowTitleFollowsTheLevelSet) {
    RefreshWindowTitle(&window_, *game_);
    EXPECT_EQ(window_.windowTitle(), "Boxwright");
    OpenSet({{"First", "Ann", shelltest::SmallBoard}}, "Microban");
    RefreshWindowTitle(&window_, *game_);
    EXPECT_EQ(window_.windowTitle(), "Boxwright - Microban");
    OpenSet({{"First", "Ann", shelltest::SmallBoard}}, "");
    SetLanguageName("Deutsch");
    RefreshWindowTitle(&window_, *game_);
    EXPECT_EQ(window_.windowTitle(), "Boxwright - Ohne Titel");
}

}  // namespace
}  // namespace bw
