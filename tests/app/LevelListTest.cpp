#include "app/LevelList.h"

#include "support/ShellTestSupport.h"
#include "dialogs/TranslateWindow.h"
#include "config/Config.h"

#include <QAction>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QWindow>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace bw {
namespace {

class LevelListTest : public shelltest::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        window_ = std::make_unique<QMainWindow>();
        window_->setObjectName("frmMain");
        list_ = new LevelListView(*game_, window_.get());
        window_->setCentralWidget(list_);
        window_->resize(400, 300);
    }
    void TearDown() override {
        window_.reset();
        ShellFixture::TearDown();
    }

    void OpenThree() {
        OpenSet({{"Alpha", "Ann", shelltest::SmallBoard},
                 {"Beta", "Bob", shelltest::OtherBoard},
                 {"Gamma", "Cy", shelltest::SmallBoard}});
    }
    QString Cell(int row, int column, int role = Qt::DisplayRole) const {
        return list_->Model()->index(row, column).data(role).toString();
    }
    QStringList Titles() const {
        QStringList titles;
        for (int row = 0; row < list_->Model()->rowCount(); ++row)
            titles << Cell(row, LevelColumnTitle);
        return titles;
    }
    void Show() {
        ASSERT_TRUE(shelltest::ShowAndWait(window_.get()));
    }
    QAction* MenuItem(const char* name) const {
        return list_->ContextMenu()->findChild<QAction*>(name);
    }

    std::unique_ptr<QMainWindow> window_;
    LevelListView* list_ = nullptr;
};

TEST_F(LevelListTest, RowsAreProducedFromTheLevelSet) {
    EXPECT_EQ(list_->objectName(), "lvLevels");
    EXPECT_EQ(Tag(list_), TagCaption);
    list_->RefreshLevelList();
    EXPECT_EQ(list_->Model()->rowCount(), 0);

    OpenThree();
    game_->OpenLevel(1);
    list_->RefreshLevelList();
    ASSERT_EQ(list_->Model()->rowCount(), 3);
    ASSERT_EQ(list_->Model()->columnCount(), 4);
    EXPECT_EQ(Cell(0, LevelColumnNr), "1");
    EXPECT_EQ(Cell(2, LevelColumnNr), "3");
    EXPECT_EQ(Cell(1, LevelColumnTitle), "Beta");
    EXPECT_EQ(Cell(1, LevelColumnAuthor), "Bob");
    EXPECT_EQ(Cell(0, LevelColumnSize), "7x3");
    EXPECT_EQ(Cell(1, LevelColumnSize), "6x4");
    EXPECT_EQ(list_->Model()->index(2, LevelColumnAuthor).data(Qt::UserRole).toInt(), 2);

    // The marker: on the current level's row only, in column Nr.
    const auto marked = [this](int row, int column) {
        return !list_->Model()->index(row, column).data(Qt::DecorationRole).isNull();
    };
    EXPECT_TRUE(marked(1, LevelColumnNr));
    EXPECT_FALSE(marked(1, LevelColumnTitle));
    EXPECT_FALSE(marked(0, LevelColumnNr));
    game_->OpenLevel(2);
    EXPECT_TRUE(marked(2, LevelColumnNr));
    EXPECT_FALSE(marked(1, LevelColumnNr));

    // Read-only, not sortable.
    EXPECT_FALSE(list_->Model()->flags(list_->Model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(list_->isSortingEnabled());
    EXPECT_EQ(list_->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list_->palette().color(QPalette::Inactive, QPalette::Highlight),
              list_->palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(LevelListTest, RowCountChangesOnlyOnRefreshAndInOneReset) {
    OpenThree();
    list_->RefreshLevelList();
    int resets = 0, inserted = 0, changed = 0;
    QObject::connect(list_->Model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(list_->Model(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(list_->Model(), &QAbstractItemModel::dataChanged, [&] { ++changed; });

    game_->GetLevelSet()->AddEmptyLevel();
    EXPECT_EQ(list_->Model()->rowCount(), 3);
    list_->RefreshLevelList();
    EXPECT_EQ(list_->Model()->rowCount(), 4);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(inserted, 0);

    // Same count: nothing is reset, the rows are produced again.
    game_->GetLevelSet()->GetLevel(0)->SetName("Renamed");
    list_->RefreshLevelList();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Cell(0, LevelColumnTitle), "Renamed");

    game_->SetLevelSet(nullptr);
    EXPECT_TRUE(Cell(0, LevelColumnTitle).isEmpty());  // stale rows produce nothing
    list_->RefreshLevelList();
    EXPECT_EQ(list_->Model()->rowCount(), 0);
}

TEST_F(LevelListTest, ALargeSetAnnouncesOnlyTheRowsInView) {
    std::vector<LevelSpec> levels;
    for (int n = 0; n < 2000; ++n) levels.push_back({"Level", "Ann", shelltest::SmallBoard});
    OpenSet(levels);
    Show();
    list_->RefreshLevelList();
    std::vector<std::pair<int, int>> announced;
    QObject::connect(list_->Model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         announced.emplace_back(from.row(), to.row());
                     });
    game_->GetLevelSet()->GetLevel(1999)->SetName("Last");
    list_->RefreshLevelList();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].first, 0);
    EXPECT_LT(announced[0].second, 100) << "a window of 300 pixels shows far fewer rows";
    // The rows out of view are produced when they are scrolled to.
    list_->SelectRow(1999);
    announced.clear();
    list_->RefreshLevelList();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0].second, 1999);
    EXPECT_GT(announced[0].first, 1900);
    EXPECT_EQ(Cell(1999, LevelColumnTitle), "Last");
}

TEST_F(LevelListTest, TranslatedWithTheWindowInGerman) {
    SetLanguageName("Deutsch");
    TranslateWindow(window_.get());
    QStringList captions;
    for (int column = 0; column < LevelColumnCount; ++column)
        captions << list_->Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(captions, QStringList({"Nr.", "Titel", "Autor", QString::fromUtf8("Größe")}));
    ASSERT_NE(MenuItem("miLevelsListOpen"), nullptr);
    EXPECT_EQ(MenuItem("miLevelsListOpen")->text(), QString::fromUtf8("Öffnen"));
    EXPECT_EQ(MenuItem("miLevelsListAbout")->text(), "Level-Eigenschaften...");
    EXPECT_EQ(list_->ContextMenu()->defaultAction(), MenuItem("miLevelsListOpen"));
}

TEST_F(LevelListTest, DoubleClickAndContextMenuAskForTheSelectedLevel) {
    OpenThree();
    list_->RefreshLevelList();
    Show();
    std::vector<int> activated, about;
    QObject::connect(list_, &LevelListView::levelActivated,
                     [&](int index) { activated.push_back(index); });
    QObject::connect(list_, &LevelListView::aboutLevelRequested,
                     [&](int index) { about.push_back(index); });

    const QRect row2 = list_->visualRect(list_->Model()->index(2, LevelColumnTitle));
    ASSERT_FALSE(row2.isEmpty());
    shelltest::DoubleClick(list_->viewport(), row2.center());
    EXPECT_EQ(activated, std::vector<int>({2}));
    EXPECT_EQ(list_->SelectedRow(), 2);

    list_->SelectRow(1);
    MenuItem("miLevelsListOpen")->trigger();
    MenuItem("miLevelsListAbout")->trigger();
    EXPECT_EQ(activated, std::vector<int>({2, 1}));
    EXPECT_EQ(about, std::vector<int>({1}));

    list_->SelectRow(-1);
    MenuItem("miLevelsListOpen")->trigger();
    MenuItem("miLevelsListAbout")->trigger();
    EXPECT_EQ(activated.size(), 2u);
    EXPECT_EQ(about.size(), 1u);
}

TEST_F(LevelListTest, NeverKeepsTheFocus) {
    OpenThree();
    list_->RefreshLevelList();
    Show();
    window_->activateWindow();
    QCoreApplication::processEvents();
    list_->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list_->hasFocus());

    const QRect row0 = list_->visualRect(list_->Model()->index(0, LevelColumnTitle));
    shelltest::Click(list_->viewport(), row0.center());
    EXPECT_EQ(list_->SelectedRow(), 0);
    EXPECT_FALSE(list_->hasFocus());
    EXPECT_FALSE(list_->viewport()->hasFocus());
}

TEST_F(LevelListTest, DroppingMovesTheLevelAndSelectsTheDropRow) {
    OpenThree();
    list_->RefreshLevelList();
    std::vector<std::pair<int, int>> moves;
    QObject::connect(list_, &LevelListView::levelMoveRequested, [this, &moves](int from, int to) {
        moves.emplace_back(from, to);
        game_->GetLevelSet()->MoveLevel(std::uint16_t(from), std::uint16_t(to));
    });

    list_->DropRow(0, 2);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(Titles(), QStringList({"Beta", "Gamma", "Alpha"}));
    EXPECT_EQ(list_->SelectedRow(), 2);

    list_->DropRow(1, 1);
    EXPECT_EQ(moves.size(), 1u);
    EXPECT_EQ(Titles(), QStringList({"Beta", "Gamma", "Alpha"}));
    EXPECT_EQ(list_->SelectedRow(), 1);
}

TEST_F(LevelListTest, OneLevelSetHasOneRowAndDroppingItOnItselfChangesNothing) {
    OpenSet({{"Only", "Ann", shelltest::SmallBoard}});
    list_->RefreshLevelList();
    ASSERT_EQ(list_->Model()->rowCount(), 1);
    int moves = 0;
    QObject::connect(list_, &LevelListView::levelMoveRequested, [&moves] { ++moves; });
    list_->DropRow(0, 0);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(Titles(), QStringList({"Only"}));
    EXPECT_EQ(list_->SelectedRow(), 0);
    list_->DropRow(0, 1);  // no such row
    EXPECT_EQ(moves, 0);
}

TEST_F(LevelListTest, ReorderingOnlyWhenEnabledAndOnlyFromTheList) {
    OpenThree();
    list_->RefreshLevelList();
    Show();
    const QModelIndex cell = list_->Model()->index(1, LevelColumnTitle);
    EXPECT_FALSE(list_->Model()->flags(cell) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(list_->acceptDrops());

    list_->SetReorderEnabled(true);
    EXPECT_TRUE(list_->Model()->flags(cell) & Qt::ItemIsDragEnabled);
    EXPECT_TRUE(list_->Model()->flags(cell) & Qt::ItemIsDropEnabled);
    EXPECT_TRUE(list_->acceptDrops());

    // A drag that did not start in this list (no source here) is refused.
    QMimeData data;
    data.setText("levels.sok");
    const QPointF over = list_->visualRect(cell).center();
    QDragEnterEvent enter(over.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list_->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    int moves = 0;
    QObject::connect(list_, &LevelListView::levelMoveRequested, [&moves] { ++moves; });
    QDropEvent drop(over, Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list_->viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(moves, 0);

    list_->SetReorderEnabled(false);
    EXPECT_FALSE(list_->Model()->flags(cell) & Qt::ItemIsDragEnabled);
}

TEST_F(LevelListTest, ColumnWidthsComeFromAndGoToTheConfiguration) {
    SetLevelsViewNrWidth(95);
    SetLevelsViewTitleWidth(120);
    SetLevelsViewAuthorWidth(90);
    SetLevelsViewSizeWidth(44);
    list_->ApplyColumnWidths();
    EXPECT_EQ(list_->columnWidth(LevelColumnNr), 95);
    EXPECT_EQ(list_->columnWidth(LevelColumnTitle), 120);
    EXPECT_EQ(list_->columnWidth(LevelColumnAuthor), 90);
    EXPECT_EQ(list_->columnWidth(LevelColumnSize), 44);

    list_->setColumnWidth(LevelColumnTitle, 150);
    list_->setColumnWidth(LevelColumnSize, 61);
    list_->SaveColumnWidths();
    EXPECT_EQ(GetLevelsViewNrWidth(), 95);
    EXPECT_EQ(GetLevelsViewTitleWidth(), 150);
    EXPECT_EQ(GetLevelsViewAuthorWidth(), 90);
    EXPECT_EQ(GetLevelsViewSizeWidth(), 61);

    // Too narrow for the marker and five digits ("..." from level 10 on): widened.
    SetLevelsViewNrWidth(41);
    list_->ApplyColumnWidths();
    EXPECT_EQ(list_->columnWidth(LevelColumnNr), list_->NrColumnMinimumWidth());
    EXPECT_GT(list_->NrColumnMinimumWidth(), 41);
}

TEST_F(LevelListTest, RowsKeepTheirHeightAndTheCurrentLevelStaysInView) {
    std::vector<LevelSpec> levels;
    for (int n = 0; n < 500; ++n) levels.push_back({"Level", "Ann", shelltest::SmallBoard});
    OpenSet(levels);
    game_->OpenLevel(0);
    Show();
    list_->RefreshLevelList();
    const int height = list_->visualRect(list_->Model()->index(3, LevelColumnNr)).height();
    game_->OpenLevel(400);
    list_->RefreshLevelList();
    list_->ShowCurrentLevel(400);
    const QRect current = list_->visualRect(list_->Model()->index(400, LevelColumnNr));
    EXPECT_TRUE(list_->viewport()->rect().contains(current)) << "row 400 is in view";
    EXPECT_EQ(current.height(), height);
    EXPECT_EQ(list_->visualRect(list_->Model()->index(401, LevelColumnNr)).height(), height);
    EXPECT_EQ(list_->SelectedRow(), -1) << "following the play selects nothing";
}

}  // namespace
}  // namespace bw
