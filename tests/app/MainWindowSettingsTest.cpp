// The Settings command: the dialog filled from the configuration, every key written on OK
// and applied to the running window at once, nothing on Cancel.
// ConfigKeys.h goes first: its FirstRun::None would shadow the square code None.
#include "config/ConfigKeys.h"
#include "MainWindowTestSupport.h"

#include "app/PlaybackController.h"
#include "app/Shell.h"
#include "app/StatusBar.h"
#include "dialogs/TfrmSettings.h"
#include "platform/FileAssociations.h"
#include "support/ScopedEnv.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <cstdlib>
#include <optional>

namespace bw::mainwindowtest {
namespace {

using test::ScopedEnv;

const char* const Corridor = "#######\n#@  $.#\n#######\nTitle: Corridor\n";

int GetKey(const char* key) {
    const ConfigKey* k = FindConfigKey(key);
    if (k == nullptr) return -1;
    return k->type == ConfigType::Bool ? int(GetConfigBool(*k)) : GetConfigInt(*k);
}

void Tick(QCheckBox* box, bool ticked) {
    if (box->isChecked() != ticked) box->click();
}

// A change the player makes in the dialog and the key's value it must give.
struct Change {
    const char* key;
    std::function<void(TfrmSettings&)> make;
    int expected;
};

// Every control set away from the first-run values of Configure.
std::vector<Change> AllChanges() {
    return {
        {"Sound", [](TfrmSettings& d) { Tick(d.cbSoundEnabled, false); }, 0},
        {"AskForPlayerAtStartup", [](TfrmSettings& d) { Tick(d.cbAskForPlayerAtStartup, true); }, 1},
        {"SaveWindowPosition", [](TfrmSettings& d) { Tick(d.cbSaveWindowPosition, false); }, 0},
        {"NrOfRecentSkins",
         [](TfrmSettings& d) {
             d.edtRecentSkins->setText("7");  // typed, not yet taken: OK takes it
         },
         7},
        {"UseSkinnedCursors", [](TfrmSettings& d) { Tick(d.cbUseSkinnedCursors, false); }, 0},
        {"MultiUndo", [](TfrmSettings& d) { Tick(d.cbMultiUndo, true); }, 1},
        // The options of mouse pushing first, while they can still be changed.
        {"MousePushingOptimize", [](TfrmSettings& d) { d.rbOptimizeMoves->click(); }, 0},
        {"ShowPossibleTargets", [](TfrmSettings& d) { Tick(d.cbShowPossibleTargets, false); }, 0},
        {"MousePushing", [](TfrmSettings& d) { Tick(d.cbMousePushingEnabled, false); }, 0},
        {"RightClickUndo", [](TfrmSettings& d) { Tick(d.cbRightClickUndo, true); }, 1},
        {"RememberMovesWhenBackToStart",
         [](TfrmSettings& d) { Tick(d.cbRememberMovesWhenBackToStart, false); }, 0},
        {"WhenSaveSolution",
         [](TfrmSettings& d) { d.rgSaveSolution->findChildren<QRadioButton*>().at(2)->click(); },
         2},
        {"AutoLevelAdvance", [](TfrmSettings& d) { Tick(d.cbAutoLevelAdvance, true); }, 1},
        {"PlaybackSpeedMouse", [](TfrmSettings& d) { d.tbPlaybackSpeedMouse->setValue(5); }, 5},
        {"PlaybackSpeedPlay", [](TfrmSettings& d) { d.tbPlaybackSpeedPlay->setValue(0); }, 0},
        {"PlaybackSpeedUndo", [](TfrmSettings& d) { d.tbPlaybackSpeedUndo->setValue(1); }, 1},
        {"AutoSaveComputerSolution",
         [](TfrmSettings& d) { Tick(d.cbAutoSaveComputerSolution, false); }, 0},
    };
}

class MainWindowSettingsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // OK hands the file types to the desktop: a desktop in the test's folder.
        dataHome_.emplace("XDG_DATA_HOME", temp_.Path() + "xdg-data/");
        configHome_.emplace("XDG_CONFIG_HOME", temp_.Path() + "xdg-config/");
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        configHome_.reset();
        dataHome_.reset();
    }

    void StartOnCorridor() {
        Configure();
        SetPlaybackSpeedMouse(1);
        Start({WriteLevels("corridor.txt", Corridor)});
        ASSERT_EQ(GetGame().GetCurrentLevel(), 0);
    }

    // Runs the Settings command; the dialog is answered by the handler, which closes it.
    std::vector<std::string> RunSettings(std::function<void(TfrmSettings&)> answer) {
        DialogAnswerer answerer([answer](QWidget* dialog) {
            if (auto* settings = qobject_cast<TfrmSettings*>(dialog)) answer(*settings);
            else SayYes(dialog);
        });
        Run(Window().Action("actGameSettings"));
        return answerer.Seen();
    }

    std::optional<ScopedEnv> dataHome_;
    std::optional<ScopedEnv> configHome_;
};

TEST_F(MainWindowSettingsTest, OkWritesEveryKeyAsTheDialogShowsIt) {
    StartOnCorridor();
    const std::vector<Change> changes = AllChanges();
    for (const Change& c : changes) ASSERT_NE(GetKey(c.key), c.expected) << c.key;
    const std::vector<std::string> seen = RunSettings([&changes](TfrmSettings& d) {
        for (const Change& c : changes) c.make(d);
        d.cbLanguage->setCurrentIndex(d.cbLanguage->findText("Deutsch"));
        d.btnOK->click();
    });
    EXPECT_EQ(seen, std::vector<std::string>{"bw::TfrmSettings"});
    for (const Change& c : changes) EXPECT_EQ(GetKey(c.key), c.expected) << c.key;
    EXPECT_EQ(GetLanguageName(), "Deutsch");

    // The next opening shows what was written.
    RunSettings([](TfrmSettings& d) {
        EXPECT_EQ(d.cbLanguage->currentText(), "Deutsch");
        EXPECT_EQ(d.udRecentSkins->value(), 7);
        EXPECT_TRUE(d.rbOptimizeMoves->isChecked());
        EXPECT_FALSE(d.rbOptimizeMoves->isEnabled());
        EXPECT_EQ(d.rgSaveSolutionItems->checkedId(), 2);
        EXPECT_EQ(d.tbPlaybackSpeedUndo->value(), 1);
        // Written again unchanged, nothing moves.
        d.btnOK->click();
    });
    for (const Change& c : changes) EXPECT_EQ(GetKey(c.key), c.expected) << c.key;
}

TEST_F(MainWindowSettingsTest, CancelWritesAndAppliesNothing) {
    StartOnCorridor();
    const std::string before = FileText(GetConfigFilePath());
    const QString gameMenu = Window().Menu("miGame")->title();
    RunSettings([](TfrmSettings& d) {
        for (const Change& c : AllChanges()) c.make(d);
        d.cbLanguage->setCurrentIndex(d.cbLanguage->findText("Deutsch"));
        d.btnCheckAllFileTypes->click();
        d.btnCancel->click();
    });
    EXPECT_EQ(FileText(GetConfigFilePath()), before);
    EXPECT_EQ(Window().Menu("miGame")->title(), gameMenu);
    EXPECT_EQ(Window().pbField->contextMenuPolicy(), Qt::CustomContextMenu);
    const DesktopFolders folders = UserDesktopFolders();
    for (const AssociatedFileType& type : AssociatedFileTypes())
        EXPECT_FALSE(IsTypeRegistered(type.extension, folders)) << type.extension;
}

TEST_F(MainWindowSettingsTest, TheLanguageChangesTheMainWindowAtOnce) {
    StartOnCorridor();
    ASSERT_EQ(Window().Menu("miGame")->title(), Tr("English", "frmMain_miGame_Caption"));
    RunSettings([](TfrmSettings& d) {
        d.cbLanguage->setCurrentIndex(d.cbLanguage->findText("Deutsch"));
        d.btnOK->click();
    });
    EXPECT_EQ(Window().Menu("miGame")->title(), Tr("Deutsch", "frmMain_miGame_Caption"));
    EXPECT_EQ(Window().Action("actGameSettings")->text(), "&Einstellungen...");
    EXPECT_EQ(Window().Action("actLevelNext")->toolTip(), Tr("Deutsch", "frmMain_actLevelNext_Hint"));
    // The board menu's copy follows the View menu's text.
    EXPECT_EQ(Window().Menu("miFieldSkinRecent")->title(), Window().Menu("miViewSkinRecent")->title());
    EXPECT_EQ(Window().Menu("miViewSkinRecent")->title(),
              Tr("Deutsch", "frmMain_miViewSkinRecent_Caption"));
    // The status bar is refreshed in the new language.
    ASSERT_GE(Window().statusPanels->PanelCount(), 2);
    EXPECT_TRUE(Window().statusPanels->Panel(1)->text().startsWith(
        Tr("Deutsch", "frmMain_sbStatusbar_Panels_Items1_Text")))
        << Window().statusPanels->Panel(1)->text().toStdString();
    // And the next dialog speaks it too.
    RunSettings([](TfrmSettings& d) {
        EXPECT_EQ(d.windowTitle(), "Einstellungen");
        d.btnCancel->click();
    });
}

TEST_F(MainWindowSettingsTest, RightClickRecentSkinsAndSpeedsTakeEffectAtOnce) {
    StartOnCorridor();
    ASSERT_EQ(Window().pbField->contextMenuPolicy(), Qt::CustomContextMenu);
    ASSERT_TRUE(Window().Menu("miViewSkinRecent")->menuAction()->isVisible());
    RunSettings([](TfrmSettings& d) {
        Tick(d.cbRightClickUndo, true);
        d.udRecentSkins->setValue(0);
        d.tbPlaybackSpeedMouse->setValue(5);
        d.btnOK->click();
    });
    EXPECT_EQ(Window().pbField->contextMenuPolicy(), Qt::PreventContextMenu);
    EXPECT_FALSE(Window().Menu("miViewSkinRecent")->menuAction()->isVisible());
    EXPECT_FALSE(Window().Menu("miFieldSkinRecent")->menuAction()->isVisible());

    // The walk to the object's left is made at once now, without the timer.
    ClickSquare(3, 1);
    EXPECT_FALSE(Window().IsMoving());
    EXPECT_EQ(Playing().GetMoveCount(), 2);
    // And the right button undoes.
    MouseClick(Window().pbField, PixelOf(3, 1), Qt::RightButton);
    EXPECT_EQ(Playing().GetMoveCount(), 1);

    RunSettings([](TfrmSettings& d) {
        Tick(d.cbRightClickUndo, false);
        d.udRecentSkins->setValue(3);
        d.btnOK->click();
    });
    EXPECT_EQ(Window().pbField->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_TRUE(Window().Menu("miViewSkinRecent")->menuAction()->isVisible());
}

TEST_F(MainWindowSettingsTest, APlaybackUnderWayGoesOnAtTheNewSpeed) {
    StartOnCorridor();
    SetPlaybackSpeedMouse(0);
    ClickSquare(3, 1);
    ASSERT_TRUE(Window().IsMoving());
    RunSettings([](TfrmSettings& d) {
        d.tbPlaybackSpeedMouse->setValue(2);
        d.btnOK->click();
    });
    EXPECT_EQ(Window().GetShell().Playback().tmrMove->interval(), PlaybackInterval(2));
    ASSERT_TRUE(WaitFor([this] { return !Window().IsMoving(); }));
    EXPECT_EQ(Playing().GetMoveCount(), 2);
}

TEST_F(MainWindowSettingsTest, TheFileTypesTickedOnOkAreRegistered) {
    StartOnCorridor();
    RunSettings([](TfrmSettings& d) {
        d.clbFileTypes->item(0)->setCheckState(Qt::Checked);
        d.clbFileTypes->item(4)->setCheckState(Qt::Checked);
        d.btnOK->click();
    });
    const DesktopFolders folders = UserDesktopFolders();
    EXPECT_EQ(AsFolder(folders.dataHome), temp_.Path() + "xdg-data/");
    EXPECT_TRUE(IsTypeRegistered(".sls", folders));
    EXPECT_TRUE(IsTypeRegistered(".xsb", folders));
    EXPECT_FALSE(IsTypeRegistered(".slc", folders));
}

}  // namespace
}  // namespace bw::mainwindowtest
