// The level chooser over a small set with position files in a temporary users folder:
// which levels count as unsolved, what the solution cells say, how a level is chosen, and
// the view keys it keeps.
#include "dialogs/TfrmChooseLevel.h"

#include "DialogTestSupport.h"
#include "dialogs/TranslateWindow.h"
#include "config/Translation.h"
#include "level/LevelSet.h"
#include "platform/Ini.h"
#include "positions/PositionStore.h"

#include <QAction>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bw {
namespace {

using test::DoubleClick;
using test::Lines;
using test::PressKey;
using test::PutFile;
using test::Record;
using test::ShowAndWait;
using test::WhenModal;

constexpr const char* Player = "tester";

// A record of that many moves, the first pushes of them pushes.
PositionData Line(std::uint32_t crc, std::uint32_t moves, std::uint32_t pushes, bool solved = true) {
    return Record(crc, "", std::string(pushes, 'R') + std::string(moves - pushes, 'l'), solved);
}

std::unique_ptr<StoredLevel> MakeLevel(std::uint16_t number, const std::vector<std::string>& rows,
                                       const std::string& title, const std::string& author) {
    auto level = std::make_unique<StoredLevel>();
    EXPECT_TRUE(level->ParseBoardLines(rows));
    level->SetNumber(number);
    level->SetName(title);
    level->SetAuthor(author);
    return level;
}

class ChooseLevelTest : public test::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        set_.AddLevel(MakeLevel(0, {"#####", "#@$.#", "#####"}, "Start", "Ann"));
        set_.AddLevel(MakeLevel(1, {"######", "#@ $.#", "######"}, "Second", "Bo"));
        set_.AddLevel(MakeLevel(2, {"#######", "#@  $.#", "#######"}, "Third", ""));
        set_.AddLevel(MakeLevel(3, {"#####", "#@$.#", "# $.#", "#####"}, "Fourth", "Cy"));
        for (std::uint16_t k = 0; k < 4; ++k) crc_[k] = set_.GetLevel(k)->BoardChecksum();
        // Level 0: solved by the player only. Level 1: only the general list has solutions,
        // so it counts as unsolved. Level 2: the player has a position that is not a
        // solution. Level 3: solutions in both lists.
        WritePersonal({Line(crc_[0], 20, 3), Line(crc_[0], 18, 5), Line(crc_[0], 18, 6),
                       Line(crc_[2], 4, 1, false), Line(crc_[3], 31, 8),
                       Line(0xDEADBEEF, 2, 1)});
        WriteGeneral({Line(crc_[1], 12, 5), Line(crc_[1], 12, 4), Line(crc_[1], 10, 6),
                      Line(crc_[1], 3, 1, false), Line(crc_[3], 30, 9)});
    }

    void WritePersonal(const std::vector<PositionData>& records) {
        PutFile(GetPositionFilePath(Player), Lines(records));
    }
    void WriteGeneral(const std::vector<PositionData>& records) {
        PutFile(GetGeneralPositionFilePath(), Lines(records));
    }

    static QString Cell(const TfrmChooseLevel& dialog, int row, int column) {
        return dialog.Model()->index(row, column).data().toString();
    }
    static std::vector<QString> Column(const TfrmChooseLevel& dialog, int column) {
        std::vector<QString> cells;
        for (int row = 0; row < dialog.Model()->rowCount(); ++row)
            cells.push_back(Cell(dialog, row, column));
        return cells;
    }
    // The middle of a row as the shown view draws it.
    static QPoint RowPoint(const TfrmChooseLevel& dialog, int row) {
        const QModelIndex index = dialog.Model()->index(row, ChooseColumnTitle);
        if (dialog.IconsShown())
            return dialog.lvLevelIcons->visualRect(index.siblingAtColumn(ChooseColumnNr)).center();
        return dialog.lvLevels->visualRect(index).center();
    }
    static QWidget* Viewport(const TfrmChooseLevel& dialog) {
        return dialog.IconsShown() ? dialog.lvLevelIcons->viewport() : dialog.lvLevels->viewport();
    }

    LevelSet set_;
    std::uint32_t crc_[4] = {};
};

TEST_F(ChooseLevelTest, ColumnsShowTheLevelAndTheBestSolutionsOfBothLists) {
    SetChooseLevelShowOnlyUnsolved(false);
    TfrmChooseLevel dialog(&set_, Player);
    ASSERT_EQ(dialog.Model()->rowCount(), 4);
    ASSERT_EQ(dialog.Model()->columnCount(), ChooseColumnCount);
    EXPECT_EQ(Column(dialog, ChooseColumnNr), (std::vector<QString>{"1", "2", "3", "4"}));
    EXPECT_EQ(Column(dialog, ChooseColumnTitle), (std::vector<QString>{"Start", "Second", "Third", "Fourth"}));
    EXPECT_EQ(Column(dialog, ChooseColumnAuthor), (std::vector<QString>{"Ann", "Bo", "", "Cy"}));
    EXPECT_EQ(Column(dialog, ChooseColumnSize), (std::vector<QString>{"5x3", "6x3", "7x3", "5x4"}));

    // By moves: fewer moves, at equal moves fewer pushes; by pushes the other way round.
    // Positions that are not solutions and records of other levels play no part.
    struct Case {
        int column;
        std::vector<QString> cells;  // by row
    };
    const Case cases[] = {
        {ChooseColumnGeneralByMoves, {"none", "10/6", "none", "30/9"}},
        {ChooseColumnGeneralByPushes, {"none", "12/4", "none", "30/9"}},
        {ChooseColumnPersonalByMoves, {"18/5", "none", "none", "31/8"}},
        {ChooseColumnPersonalByPushes, {"20/3", "none", "none", "31/8"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Column(dialog, c.column), c.cells) << "column " << c.column;

    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(dialog.Model()->index(row, ChooseColumnAuthor).data(Qt::UserRole).toInt(), row);
    const QStringList headers = [&] {
        QStringList h;
        for (int c = 0; c < ChooseColumnCount; ++c)
            h << dialog.Model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return h;
    }();
    EXPECT_EQ(headers, (QStringList{"Nr", "Title", "Author", "Size", "Solution", "Solution",
                                    "Solution", "Solution"}));
    // The four solution columns tell themselves apart by their images and hints.
    std::set<QString> hints;
    for (int c = ChooseColumnGeneralByMoves; c <= ChooseColumnPersonalByPushes; ++c) {
        EXPECT_FALSE(dialog.Model()->headerData(c, Qt::Horizontal, Qt::DecorationRole).isNull()) << c;
        hints.insert(dialog.Model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
    }
    EXPECT_EQ(hints.size(), 4u);
    EXPECT_EQ(hints.count(QString()), 0u);
}

TEST_F(ChooseLevelTest, OnlyUnsolvedRowsMapToTheirLevels) {
    SetChooseLevelShowOnlyUnsolved(true);
    TfrmChooseLevel dialog(&set_, Player);
    // A general solution alone does not make a level solved; a position that is no
    // solution does not either.
    EXPECT_EQ(dialog.Model()->Unsolved(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(dialog.actViewOnlyUnsolved->isChecked());
    ASSERT_EQ(dialog.Model()->rowCount(), 2);
    EXPECT_EQ(Column(dialog, ChooseColumnNr), (std::vector<QString>{"2", "3"}));
    EXPECT_EQ(Column(dialog, ChooseColumnTitle), (std::vector<QString>{"Second", "Third"}));
    EXPECT_EQ(Column(dialog, ChooseColumnGeneralByMoves), (std::vector<QString>{"10/6", "none"}));
    EXPECT_EQ(dialog.Model()->index(0, ChooseColumnNr).data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(dialog.Model()->RowOfLevel(2), 1);
    EXPECT_EQ(dialog.Model()->RowOfLevel(0), -1);

    // The first row opens the second level.
    dialog.SelectRow(0);
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedLevel(), 1);

    // Off: every level again, and the key follows the action.
    dialog.actViewOnlyUnsolved->setChecked(false);
    EXPECT_FALSE(GetChooseLevelShowOnlyUnsolved());
    EXPECT_EQ(dialog.Model()->rowCount(), 4);
    EXPECT_EQ(dialog.SelectedLevel(), 1) << "the chosen level stays chosen";
    dialog.actViewOnlyUnsolved->setChecked(true);
    EXPECT_TRUE(GetChooseLevelShowOnlyUnsolved());
    EXPECT_EQ(dialog.Model()->rowCount(), 2);
}

TEST_F(ChooseLevelTest, WithoutAPlayerTheGeneralListIsThePersonalOne) {
    TfrmChooseLevel dialog(&set_, "");
    EXPECT_EQ(dialog.Model()->Unsolved(), (std::vector<int>{0, 2}));
    dialog.actViewOnlyUnsolved->setChecked(false);
    EXPECT_EQ(Cell(dialog, 1, ChooseColumnPersonalByPushes), "12/4");
}

TEST_F(ChooseLevelTest, OkAndDoubleClickOpenTheChosenLevel) {
    SetChooseLevelShowOnlyUnsolved(false);
    for (const int style : {1, 2}) {
        SCOPED_TRACE(style == 1 ? "details" : "icons");
        SetChooseLevelViewStyle(style);
        // The current level is chosen at the start; OK takes it, Cancel gives nothing.
        WhenModal<TfrmChooseLevel>([](TfrmChooseLevel* d) { d->btnOK->click(); });
        EXPECT_EQ(TfrmChooseLevel::ChooseLevel(nullptr, &set_, Player, 2), std::optional<int>(2));
        WhenModal<TfrmChooseLevel>([](TfrmChooseLevel* d) { d->btnCancel->click(); });
        EXPECT_EQ(TfrmChooseLevel::ChooseLevel(nullptr, &set_, Player, 2), std::nullopt);

        // A double click on an item opens it.
        TfrmChooseLevel dialog(&set_, Player, 0);
        ASSERT_TRUE(ShowAndWait(&dialog));
        EXPECT_EQ(dialog.IconsShown(), style == 2);
        DoubleClick(Viewport(dialog), RowPoint(dialog, 3));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.SelectedLevel(), 3);
    }
    // Return in the list is the default button.
    SetChooseLevelViewStyle(1);
    TfrmChooseLevel dialog(&set_, Player, 1);
    ASSERT_TRUE(ShowAndWait(&dialog));
    PressKey(dialog.lvLevels, Qt::Key_Down);
    PressKey(dialog.lvLevels, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedLevel(), 2);
}

TEST_F(ChooseLevelTest, OkWithoutASelectionAndAnEmptySetChooseNothing) {
    LevelSet empty;
    for (const LevelSet* set : {static_cast<const LevelSet*>(&empty), static_cast<const LevelSet*>(nullptr)}) {
        TfrmChooseLevel dialog(set, Player, 0);
        ASSERT_TRUE(ShowAndWait(&dialog));
        EXPECT_EQ(dialog.Model()->rowCount(), 0);
        EXPECT_TRUE(dialog.Model()->Unsolved().empty());
        dialog.btnOK->click();
        EXPECT_TRUE(dialog.isVisible()) << "OK without a level does not close";
        EXPECT_EQ(dialog.SelectedLevel(), -1);
    }
    // Only unsolved, and the current level is solved: nothing is chosen at the start.
    SetChooseLevelShowOnlyUnsolved(true);
    TfrmChooseLevel dialog(&set_, Player, 0);
    ASSERT_TRUE(ShowAndWait(&dialog));
    EXPECT_EQ(dialog.SelectedLevel(), -1);
    dialog.btnOK->click();
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ChooseLevelTest, TheViewKeysAreWrittenAndRestored) {
    SetChooseLevelViewStyle(2);
    SetChooseLevelShowOnlyUnsolved(true);
    {
        TfrmChooseLevel dialog(&set_, Player, 2);
        EXPECT_TRUE(dialog.IconsShown());
        EXPECT_TRUE(dialog.tbIcons->isChecked());
        EXPECT_FALSE(dialog.tbDetails->isChecked());
        EXPECT_TRUE(dialog.actViewOnlyUnsolved->isChecked());
        EXPECT_TRUE(dialog.tbViewOnlyUnsolved->isChecked());
        EXPECT_EQ(dialog.SelectedLevel(), 2);
        dialog.tbDetails->click();
        EXPECT_FALSE(dialog.IconsShown());
        EXPECT_FALSE(dialog.tbIcons->isChecked());
        EXPECT_EQ(GetChooseLevelViewStyle(), 1);
        EXPECT_EQ(dialog.SelectedLevel(), 2) << "the choice survives the switch";
        dialog.tbViewOnlyUnsolved->click();
        EXPECT_FALSE(GetChooseLevelShowOnlyUnsolved());
    }
    {
        // Read from the file, not from memory.
        Restart();
        TfrmChooseLevel dialog(&set_, Player);
        EXPECT_FALSE(dialog.IconsShown());
        EXPECT_TRUE(dialog.tbDetails->isChecked());
        EXPECT_FALSE(dialog.actViewOnlyUnsolved->isChecked());
        EXPECT_EQ(dialog.Model()->rowCount(), 4);
        dialog.tbIcons->click();
        EXPECT_EQ(GetChooseLevelViewStyle(), 2);
    }
    std::string config;
    ASSERT_TRUE(ReadFileBytes(ConfigFile(), config));
    EXPECT_EQ(FindIniValue(config, "General", "ChooseLevelViewStyle"), std::optional<std::string>("2"));
    EXPECT_EQ(FindIniValue(config, "General", "ChooseLevelShowOnlyUnsolved"), std::optional<std::string>("0"));
}

TEST_F(ChooseLevelTest, SolutionsSavedWhileOpenShowTheNextTime) {
    SetChooseLevelShowOnlyUnsolved(false);
    TfrmChooseLevel before(&set_, Player);
    ASSERT_EQ(AppendPosition(GetPositionFilePath(Player), Line(crc_[2], 7, 2)), StoreResult::Done);
    EXPECT_EQ(Cell(before, 2, ChooseColumnPersonalByMoves), "none");
    EXPECT_EQ(before.Model()->Unsolved(), (std::vector<int>{1, 2}));
    TfrmChooseLevel after(&set_, Player);
    EXPECT_EQ(Cell(after, 2, ChooseColumnPersonalByMoves), "7/2");
    EXPECT_EQ(after.Model()->Unsolved(), (std::vector<int>{1}));
}

TEST_F(ChooseLevelTest, MiniaturesAreDrawnForTheItemsShownOnly) {
    LevelSet big;
    for (std::uint16_t k = 0; k < 3000; ++k)
        big.AddLevel(MakeLevel(k, {"#####", "#@$.#", "#####"}, "L", ""));
    SetChooseLevelViewStyle(1);
    TfrmChooseLevel dialog(&big, Player);
    ASSERT_TRUE(ShowAndWait(&dialog));
    EXPECT_EQ(dialog.Model()->MiniaturesDrawn(), 0) << "the detail view draws none";
    dialog.tbIcons->click();
    ASSERT_TRUE(dialog.IconsShown());
    dialog.grab();  // paints the items in view
    const int first = dialog.Model()->MiniaturesDrawn();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 500);
    // Painting the same page again draws nothing new; a page further down draws its own.
    dialog.grab();
    EXPECT_EQ(dialog.Model()->MiniaturesDrawn(), first);
    QScrollBar* bar = dialog.lvLevelIcons->verticalScrollBar();
    bar->setValue(bar->maximum());
    dialog.grab();
    EXPECT_GT(dialog.Model()->MiniaturesDrawn(), first);
    EXPECT_LT(dialog.Model()->MiniaturesDrawn(), 1000);
    const QModelIndex last = dialog.Model()->index(2999, ChooseColumnNr);
    EXPECT_TRUE(dialog.lvLevelIcons->viewport()->rect().intersects(dialog.lvLevelIcons->visualRect(last)));
}

TEST_F(ChooseLevelTest, AMiniatureIsTheLevelsTopLeftCornerTwoPixelsASquare) {
    // 30 squares wide: the miniature ends with the 24th column.
    std::vector<std::string> rows = {std::string(30, '#'), "#@$." + std::string(25, ' ') + "#",
                                     std::string(30, '#')};
    const std::unique_ptr<StoredLevel> level = MakeLevel(0, rows, "", "");
    const QImage image = LevelMiniatureImage(*level);
    ASSERT_EQ(image.size(), QSize(48, 48));
    struct Case {
        int x, y;
        QRgb colour;  // with alpha; 0 is transparent
    };
    const Case cases[] = {
        {0, 0, qRgb(169, 122, 98)},  {1, 1, qRgb(169, 122, 98)},  // wall
        {2, 2, qRgb(255, 255, 0)},  {3, 3, qRgb(255, 255, 0)},    // mover
        {4, 2, qRgb(255, 0, 0)},                                  // object
        {6, 3, qRgb(0, 255, 0)},                                  // store
        {8, 2, qRgb(255, 255, 255)}, {47, 2, qRgb(255, 255, 255)},  // ground up to the cut
        {47, 5, qRgb(169, 122, 98)},
        {0, 6, 0}, {47, 47, 0},                                   // below the level
    };
    for (const Case& c : cases)
        EXPECT_EQ(image.pixel(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(ChooseLevelTest, TranslatedWithItsOwnKeysAndHelpPage) {
    // Every tagged component has its texts in both shipped languages.
    std::string english, german;
    ASSERT_TRUE(ReadFileBytes(std::string(BW_SOURCE_DIR) + "/data/languages/English.txt", english));
    ASSERT_TRUE(ReadFileBytes(std::string(BW_SOURCE_DIR) + "/data/languages/Deutsch.txt", german));
    {
        TfrmChooseLevel dialog(&set_, Player);
        std::vector<std::string> keys = {"frmChooseLevel_Caption"};
        for (const QObject* x : dialog.findChildren<QObject*>()) {
            // A list view's tag asks for its columns, listed below.
            if (qobject_cast<const QAbstractItemView*>(x) != nullptr) continue;
            const std::string key = "frmChooseLevel_" + x->objectName().toStdString();
            if (Tag(x) == TagCaption || Tag(x) == TagCaptionAndHint) keys.push_back(key + "_Caption");
            if (Tag(x) == TagHint || Tag(x) == TagCaptionAndHint) keys.push_back(key + "_Hint");
        }
        for (int c = 0; c < ChooseColumnCount; ++c)
            keys.push_back("frmChooseLevel_lvLevels_Columns_Items" + std::to_string(c) + "_Caption");
        EXPECT_GE(keys.size(), 15u);
        for (const std::string& key : keys) {
            const std::optional<std::string> en = FindIniValue(english, "Translation", key);
            const std::optional<std::string> de = FindIniValue(german, "Translation", key);
            EXPECT_TRUE(en && !en->empty()) << key << " missing in English";
            EXPECT_TRUE(de && !de->empty()) << key << " missing in Deutsch";
        }
        EXPECT_EQ(dialog.windowTitle(), "Choose level");
        EXPECT_GE(dialog.minimumSize().width(), 200);
        EXPECT_GE(dialog.minimumSize().height(), 100);
    }
    SetLanguageName("Deutsch");
    SetChooseLevelShowOnlyUnsolved(false);
    TfrmChooseLevel dialog(&set_, Player);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Level auswählen"));
    EXPECT_EQ(dialog.Model()->headerData(ChooseColumnTitle, Qt::Horizontal, Qt::DisplayRole).toString(), "Titel");
    EXPECT_EQ(dialog.actViewOnlyUnsolved->text(), QString::fromUtf8("Nur ungelöste"));
    EXPECT_EQ(Cell(dialog, 2, ChooseColumnGeneralByMoves), "keine");

    // Help: the button and F1 open the dialog's page of the language's folder.
    const std::string page = PutHelpPage("Deutsch", "dialogchooselevel.html");
    ASSERT_NE(dialog.btnHelp, nullptr);
    dialog.btnHelp->click();
    PressKey(&dialog, Qt::Key_F1);
    EXPECT_EQ(opened_, (std::vector<QUrl>{FileUrl(page), FileUrl(page)}));
}

}  // namespace
}  // namespace bw
