// Commands of the main window that run the other windows: the player, saved positions,
// quicksaves, skins, the optimizer.
#include "MainWindowTestSupport.h"

#include "app/StatusBar.h"
#include "dialogs/TfrmConfigStatusbar.h"
#include "dialogs/TfrmEnterPositionName.h"
#include "dialogs/TfrmOpenPosition.h"
#include "dialogs/TfrmQuicksave.h"
#include "positions/PositionStore.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace bw::mainwindowtest {
namespace {

const char* const Levels =
    "######\n#@$ .#\n#    #\n######\nTitle: Two\n\n"
    "#######\n#@  $.#\n#     #\n#######\nTitle: Three\n";

class MainWindowCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        std::filesystem::copy(std::filesystem::path(BW_SOURCE_DIR) / "data/skins/Garden",
                              system_.programFolder + "skins/Garden",
                              std::filesystem::copy_options::recursive);
    }
    void StartOnLevels() {
        Start({WriteLevels("levels.txt", Levels)});
        ASSERT_EQ(GetGame().GetCurrentLevel(), 0);
    }
    int Moves() { return Playing().GetMoveCount(); }
    std::vector<QString> RecentCaptions() {
        std::vector<QString> captions;
        for (QAction* a : Window().Menu("miViewSkinRecent")->actions()) captions.push_back(a->text());
        return captions;
    }
};

TEST_F(MainWindowCommandsTest, ChangePlayerTakesTheTypedName) {
    Configure();
    StartOnLevels();
    DialogAnswerer answerer([](QWidget* dialog) {
        if (auto* name = dialog->findChild<QComboBox*>("comPlayerName")) {
            name->setEditText("Alice");
        }
        SayYes(dialog);
    });
    Run(Window().Action("actGameChangePlayer"));
    EXPECT_EQ(answerer.Seen(), std::vector<std::string>{"bw::TfrmEnterPlayerName"});
    EXPECT_EQ(GetGame().GetPlayerName(), "Alice");
    EXPECT_EQ(GetLastUserName(), "Alice");
    bool shown = false;
    for (QLabel* panel : Window().sbStatusbar->findChildren<QLabel*>())
        shown = shown || panel->text() == "Player: Alice";
    EXPECT_TRUE(shown) << "the status bar was refreshed";
}

TEST_F(MainWindowCommandsTest, ASavedPositionOpensAgain) {
    Configure();
    StartOnLevels();
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    {
        DialogAnswerer answerer([](QWidget* dialog) {
            if (auto* d = qobject_cast<TfrmEnterPositionName*>(dialog))
                d->edtName->setText("half way");
            SayYes(dialog);
        });
        Run(Window().Action("actPositionSave"));
        EXPECT_EQ(answerer.Count(), 1);
    }
    const std::vector<PositionData> saved = ReadPositions(PersonalFile());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].name, "half way");
    EXPECT_EQ(saved[0].moves, "dr");

    Window().GoToLevel(0);  // afresh
    ASSERT_EQ(Moves(), 0);
    DialogAnswerer answerer([](QWidget* dialog) {
        if (auto* open = qobject_cast<TfrmOpenPosition*>(dialog)) {
            ASSERT_EQ(open->PersonalRoot()->childCount(), 1);
            open->tvPositions->setCurrentItem(open->PersonalRoot()->child(0));
            open->btnOpen->click();
            return;
        }
        SayYes(dialog);
    });
    Run(Window().Action("actPositionOpen"));
    EXPECT_EQ(answerer.Seen(), std::vector<std::string>{"bw::TfrmOpenPosition"});
    EXPECT_EQ(Moves(), 2);
    EXPECT_EQ(SquareAt(2, 2), Mover);
}

TEST_F(MainWindowCommandsTest, QuicksavesAreKeptPerSetAndShownInTheirWindow) {
    Configure();
    StartOnLevels();
    Run(Window().Action("actViewQuicksaves"));
    ASSERT_TRUE(Window().frmQuicksave);
    EXPECT_TRUE(Window().Action("actViewQuicksaves")->isChecked());
    Key(Qt::Key_Down);
    Run(Window().Action("actQuicksaveSave"));
    Key(Qt::Key_Right);
    Run(Window().Action("actQuicksaveSave"));
    EXPECT_EQ(Window().Quicksaves().Count(), 2);
    QListWidget* list = Window().frmQuicksave->lvQuicksaves;
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "2/0");
    list->setCurrentRow(0);
    Run(Window().Action("actQuicksaveDelete"));
    ASSERT_EQ(Window().Quicksaves().Count(), 1);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(Window().Quicksaves().Item(0)->GetMoveCount(), 2);
    // Another level of the same set keeps them; another set does not.
    Window().GoToLevel(1);
    EXPECT_EQ(Window().Quicksaves().Count(), 1);
    Run(Window().Action("actLevelSetClose"));
    EXPECT_EQ(Window().Quicksaves().Count(), 0);
    EXPECT_EQ(list->count(), 0);
    Run(Window().Action("actViewQuicksaves"));
    EXPECT_TRUE(Window().frmQuicksave.isNull());
    EXPECT_FALSE(Window().Action("actViewQuicksaves")->isChecked());
}

TEST_F(MainWindowCommandsTest, AQuicksaveLoadsBackEvenFromAnotherLevel) {
    Configure();
    StartOnLevels();
    Run(Window().Action("actViewQuicksaves"));
    ASSERT_TRUE(Window().frmQuicksave);
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    Run(Window().Action("actQuicksaveSave"));
    const std::string saved = AllMoves(Playing());
    Window().GoToLevel(1);
    Key(Qt::Key_Right);
    QListWidget* list = Window().frmQuicksave->lvQuicksaves;
    ASSERT_EQ(list->count(), 1);
    // A double click on the entry, as the player would.
    const QRect cell = list->visualItemRect(list->item(0));
    MouseClick(list->viewport(), cell.center());
    MouseEvent(list->viewport(), QEvent::MouseButtonDblClick, cell.center(), Qt::LeftButton,
               Qt::LeftButton);
    MouseEvent(list->viewport(), QEvent::MouseButtonRelease, cell.center(), Qt::LeftButton,
               Qt::NoButton);
    EXPECT_EQ(GetGame().GetCurrentLevel(), 0) << "the saved copy's level";
    EXPECT_EQ(AllMoves(Playing()), saved);
    EXPECT_EQ(Playing().GetMoveCount(), 2);
    // Playing on changes the level, not the quick save.
    Key(Qt::Key_Up);
    EXPECT_EQ(Window().Quicksaves().Item(0)->GetMoveCount(), 2);
    Window().frmQuicksave->actLoad->trigger();
    EXPECT_EQ(Playing().GetMoveCount(), 2);
}

TEST_F(MainWindowCommandsTest, SkinsLoadFromTheDialogTheDefaultAndTheRecentMenus) {
    Configure();
    StartOnLevels();
    EXPECT_EQ(RecentCaptions(), std::vector<QString>{"&1: Circle"});
    {
        const std::string garden = system_.programFolder + "skins/Garden/Garden.ini";
        DialogAnswerer answerer([garden](QWidget* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                EXPECT_EQ(files->nameFilters().size(), 2);
                files->selectFile(ToQString(garden));
                static_cast<QDialog*>(files)->accept();
                return;
            }
            SayYes(dialog);
        });
        Run(Window().Action("actViewSkinLoad"));
        EXPECT_EQ(answerer.Seen(), std::vector<std::string>{"QFileDialog"});
        EXPECT_EQ(GetActiveSkin(), garden);
    }
    EXPECT_EQ(GetGame().GetSkin().GetName(), "Garden");
    EXPECT_EQ(RecentCaptions(), (std::vector<QString>{"&1: Garden", "&2: Circle"}));
    EXPECT_EQ(Window().Menu("miFieldSkinRecent")->actions().size(), 2);

    // The entry's digit names the place in the list.
    Window().Menu("miViewSkinRecent")->actions()[1]->trigger();
    EXPECT_EQ(GetGame().GetSkin().GetName(), "Circle");
    EXPECT_EQ(RecentCaptions(), (std::vector<QString>{"&1: Circle", "&2: Garden"}));
    Window().Menu("miFieldSkinRecent")->actions()[1]->trigger();
    EXPECT_EQ(GetGame().GetSkin().GetName(), "Garden");
    Run(Window().Action("actViewSkinLoadDefault"));
    EXPECT_EQ(GetGame().GetSkin().GetName(), "Circle");

    // Without recent skins kept, both menus are hidden.
    Stop();
    SetNrOfRecentSkins(0);
    Start();
    EXPECT_FALSE(Window().Menu("miViewSkinRecent")->menuAction()->isVisible());
    EXPECT_FALSE(Window().Menu("miFieldSkinRecent")->menuAction()->isVisible());
}

TEST_F(MainWindowCommandsTest, TheStatusBarTakesTheConfiguredPanels) {
    Configure();
    SetStatusbarPanelOrder({5});
    StartOnLevels();
    auto panels = [this] {
        std::vector<QString> texts;
        for (QLabel* label : Window().sbStatusbar->findChildren<QLabel*>())
            if (!label->isHidden()) texts.push_back(label->text());
        return texts;
    };
    EXPECT_EQ(panels(), std::vector<QString>{"Player: tester"});
    DialogAnswerer answerer([](QWidget* dialog) {
        if (auto* config = qobject_cast<TfrmConfigStatusbar*>(dialog)) {
            config->btnDefault->click();
            config->btnOK->click();
            return;
        }
        SayYes(dialog);
    });
    Run(Window().Action("actViewConfigStatusbar"));
    EXPECT_EQ(answerer.Seen(), std::vector<std::string>{"bw::TfrmConfigStatusbar"});
    EXPECT_EQ(GetStatusbarPanelOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(panels().size(), 6u);
}

TEST_F(MainWindowCommandsTest, OptimizeShortensTheLineOfPlay) {
    Configure();
    StartOnLevels();
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down, Qt::Key_Up, Qt::Key_Right})
        Key(k);
    ASSERT_EQ(Moves(), 5);
    ASSERT_EQ(SquareAt(2, 1), Mover);
    Run(Window().Action("actPositionOptimize"));
    EXPECT_EQ(Moves(), 1) << "the same push without the detour";
    EXPECT_EQ(SquareAt(2, 1), Mover);
    EXPECT_EQ(SquareAt(3, 1), Object);
}

}  // namespace
}  // namespace bw::mainwindowtest
