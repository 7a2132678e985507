// The main window as it starts and ends: first-run configuration, menus and commands in
// both shipped languages, and the keys shutdown writes.
#include "MainWindowTestSupport.h"

#include "app/CommandTable.h"
#include "app/ErrorReporting.h"
#include "app/Layout.h"
#include "app/Shell.h"
#include "dialogs/TfrmGotoPosition.h"
#include "dialogs/TfrmQuicksave.h"
#include "app/LevelList.h"
#include "dialogs/TranslateWindow.h"
#include "platform/Ini.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include <set>

namespace bw::mainwindowtest {
namespace {

const char* const TopMenus[] = {"miGame",     "miView",     "miLevelSet", "miLevel",
                                "miPosition", "miPlayback", "miHelp"};

// Submenu, the menu it hangs in.
const std::pair<const char*, const char*> SubMenus[] = {
    {"miGameMode", "miGame"},          {"miViewSkin", "miView"},
    {"miViewSkinRecent", "miViewSkin"}, {"miViewToolbars", "miView"},
    {"miLevelSolvers", "miLevel"},     {"miLevelModify", "miLevel"},
    {"miLevelScroll", "miLevel"},      {"miLevelMove", "miLevel"},
    {"miPositionCopy", "miPosition"},  {"miPositionMacro", "miPosition"},
};

class MainWindowTest : public MainWindowFixture {};

TEST_F(MainWindowTest, FirstRunWritesTheDefaultsAndAsksForThePlayer) {
    ASSERT_FALSE(std::filesystem::exists(system_.programFolder + "config.ini"));
    DialogAnswerer answerer([](QWidget* dialog) {
        // The player dialog comes preset with the login name; the test keeps it.
        if (auto* name = dialog->findChild<QComboBox*>("comPlayerName")) {
            EXPECT_EQ(name->currentText(), "tester");
            // It stands over the main window, which is already shown.
            auto* main = qobject_cast<TfrmMain*>(dialog->parentWidget());
            ASSERT_NE(main, nullptr);
            EXPECT_TRUE(main->isVisible());
        }
        SayYes(dialog);
    });
    Start();
    EXPECT_EQ(answerer.Seen(), std::vector<std::string>{"bw::TfrmEnterPlayerName"});
    const std::string config = system_.programFolder + "config.ini";
    ASSERT_TRUE(std::filesystem::exists(config)) << "program-folder mode keeps config.ini here";
    EXPECT_FALSE(IsPerUserMode());
    EXPECT_EQ(ReadIniString(config, "General", "LanguageName"), "English");
    EXPECT_EQ(ReadIniString(config, "General", "LastUserName"), "tester");
    EXPECT_EQ(GetGame().GetPlayerName(), "tester");
    EXPECT_EQ(GetActiveSkin(), system_.programFolder + "skins/Circle/Circle.ini");
    EXPECT_EQ(GetGame().GetSkin().GetName(), "Circle");
    // The bundled set is not in this program folder: nothing is open, silently.
    EXPECT_EQ(GetGame().GetLevelCount(), -1);
    EXPECT_EQ(Window().windowTitle(), "Boxwright");

    // The views the first run switches on: levels, standard toolbar and status bar.
    EXPECT_FALSE(Window().pnlLevels->isHidden());
    EXPECT_FALSE(Window().tbStandard->isHidden());
    EXPECT_TRUE(Window().tbEdit->isHidden());
    EXPECT_FALSE(Window().sbStatusbar->isHidden());
    EXPECT_TRUE(Window().Action("actViewLevels")->isChecked());
    EXPECT_TRUE(Window().Action("actViewToolbarsStandard")->isChecked());
    EXPECT_FALSE(Window().Action("actViewToolbarsEdit")->isChecked());
}

TEST_F(MainWindowTest, PerUserModeTakesTheLoginNameAndHidesChangePlayer) {
    system_.userDataFolder = temp_.Path() + "user/";
    system_.allUsersDataFolder = temp_.Path() + "all/";
    std::filesystem::create_directories(*system_.userDataFolder);
    std::filesystem::create_directories(*system_.allUsersDataFolder);
    DialogAnswerer answerer(SayYes);
    Start();
    EXPECT_EQ(answerer.Count(), 0) << "nobody is asked for a name";
    EXPECT_TRUE(IsPerUserMode());
    EXPECT_TRUE(std::filesystem::exists(*system_.userDataFolder + "Boxwright/config.ini"));
    EXPECT_FALSE(std::filesystem::exists(system_.programFolder + "config.ini"));
    EXPECT_EQ(GetGame().GetPlayerName(), "tester");
    EXPECT_FALSE(Window().Action("actGameChangePlayer")->isVisible());
    EXPECT_FALSE(Window().findChild<QAction*>("miGameChangePlayerSeparator")->isVisible());
    EXPECT_FALSE(Window().findChild<QAction*>("tbStandardChangePlayerSeparator")->isVisible());
}

TEST_F(MainWindowTest, MenusAndCommandsCarryTheirNamesCaptionsAndShortcuts) {
    Configure();
    Start();
    QMenuBar* bar = Window().menuBar();
    std::vector<std::string> top;
    for (QAction* item : bar->actions())
        if (item->menu()) {
            top.push_back(item->menu()->objectName().toStdString());
        }
    EXPECT_EQ(top, std::vector<std::string>(std::begin(TopMenus), std::end(TopMenus)));
    for (const char* name : TopMenus) {
        auto* menu = Window().findChild<QMenu*>(name);
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_EQ(menu->title(), Tr("English", std::string("frmMain_") + name + "_Caption"));
    }
    EXPECT_EQ(Window().Menu("miGame")->title(), "&Game");
    EXPECT_EQ(Window().Menu("miPlayback")->title(), "Pla&yback");
    for (const auto& [name, owner] : SubMenus) {
        auto* menu = Window().findChild<QMenu*>(name);
        ASSERT_NE(menu, nullptr) << name;
        auto* parent = Window().findChild<QMenu*>(owner);
        EXPECT_TRUE(parent->actions().contains(menu->menuAction())) << name << " in " << owner;
        EXPECT_FALSE(menu->title().isEmpty()) << name;
    }
    // Nothing recent but Circle itself, so the recent menu lists it; the solvers are none.
    ASSERT_EQ(Window().Menu("miLevelSolvers")->actions().size(), 1);
    EXPECT_EQ(Window().Menu("miLevelSolvers")->actions()[0], Window().findChild<QAction*>("miLevelSolversNone"));
    EXPECT_EQ(Window().findChild<QAction*>("miLevelSolversNone")->text(), "(none)");
    EXPECT_FALSE(Window().findChild<QAction*>("miLevelSolversNone")->isEnabled());
    ASSERT_EQ(Window().Menu("miViewSkinRecent")->actions().size(), 1);
    EXPECT_EQ(Window().Menu("miViewSkinRecent")->actions()[0]->text(), "&1: Circle");
    EXPECT_EQ(Window().Menu("miFieldSkinRecent")->actions(), Window().Menu("miViewSkinRecent")->actions());
    EXPECT_EQ(Window().Menu("miFieldSkinRecent")->title(), Window().Menu("miViewSkinRecent")->title());

    // Every row became a command of the window that shows its row's texts, translated
    // as its tag says; the run-time entries of the recent skins are the only others.
    std::set<std::string> named;
    for (const Command* row : CommandTable::AllRows()) {
        QAction* action = Window().Action(row->name);
        ASSERT_NE(action, nullptr) << row->name;
        EXPECT_EQ(action->parent(), &Window()) << row->name;
        named.insert(row->name);
        EXPECT_EQ(Tag(action), row->tag) << row->name;
        EXPECT_EQ(action->shortcuts(), CommandTable::Shortcuts(*row)) << row->name;
        const std::string key = std::string("frmMain_") + row->name;
        EXPECT_EQ(action->text(), row->tag & TagCaption ? Tr("English", key + "_Caption")
                                                        : QString::fromLatin1(row->caption))
            << row->name;
        if (row->tag & TagHint) {
            EXPECT_EQ(action->toolTip(), Tr("English", key + "_Hint")) << row->name;
        }
    }
    for (QAction* action : Window().findChildren<QAction*>()) {
        const QString name = action->objectName();
        if (name.startsWith("act") && !name.startsWith("actViewSkinRecent")) {
            EXPECT_TRUE(named.count(name.toStdString())) << name.toStdString();
        }
    }

    // The bands hold what their lists name, in order; separators are empty entries.
    for (QToolBar* band : {Window().tbStandard, Window().tbEdit}) {
        std::vector<std::string> shown;
        for (QAction* a : band->actions()) {
            if (a->isSeparator()) shown.push_back("");
            else if (!a->objectName().isEmpty()) shown.push_back(a->objectName().toStdString());
        }
        std::vector<std::string> listed;
        for (const MenuLayout& layout : Toolbars())
            if (band->objectName() == layout.name) {
                for (const LayoutItem& item : layout.items) {
                    if (item.kind == LayoutItem::CommandItem) listed.push_back(item.name);
                    else if (item.kind == LayoutItem::Separator) listed.push_back("");
                }
            }
        EXPECT_EQ(shown, listed) << band->objectName().toStdString();
    }
    for (QAction* a : Window().tbStandard->actions()) {
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        }
    }
    // The edit toolbar's item and tool buttons carry hints only; None and Pencil are down.
    EXPECT_EQ(Window().findChild<QToolButton*>("tbItemObjectStore")->toolTip(), "Object on Store");
    EXPECT_EQ(Window().findChild<QToolButton*>("tbToolFilledRectangle")->toolTip(), "Filled rectangle");
    EXPECT_TRUE(Window().findChild<QToolButton*>("tbItemNone")->isChecked());
    EXPECT_TRUE(Window().findChild<QToolButton*>("tbToolPencil")->isChecked());
    EXPECT_EQ(Window().lblLevels->text(), "Levels");
    EXPECT_EQ(Window().sbLevelsClose->toolTip(), "Close the level list");
}

TEST_F(MainWindowTest, WithGermanChosenTheWholeWindowIsGerman) {
    Configure();
    SetLanguageName("Deutsch");
    Start();
    for (const char* name : TopMenus) {
        auto* menu = Window().findChild<QMenu*>(name);
        const std::string key = std::string("frmMain_") + name + "_Caption";
        EXPECT_EQ(menu->title(), Tr("Deutsch", key)) << name;
    }
    // Every translated component has its own German text, not the English fallback.
    std::set<std::string> checked;
    for (QObject* object : Window().findChildren<QObject*>()) {
        const int tag = Tag(object);
        if (tag == TagNone) continue;
        const std::string key = "frmMain_" + object->objectName().toStdString();
        QString caption;
        if (auto* action = qobject_cast<QAction*>(object)) caption = action->text();
        else if (auto* menu = qobject_cast<QMenu*>(object)) caption = menu->title();
        else if (auto* label = qobject_cast<QLabel*>(object)) caption = label->text();
        else continue;
        if (tag & TagCaption) {
            EXPECT_FALSE(Translate("Deutsch", key + "_Caption", false).empty()) << key;
            EXPECT_EQ(caption, Tr("Deutsch", key + "_Caption")) << key;
            checked.insert(object->objectName().toStdString());
        }
    }
    // The walk saw every command and every menu that carries a caption.
    for (const Command* row : CommandTable::AllRows()) {
        if (row->tag & TagCaption) {
            EXPECT_TRUE(checked.count(row->name)) << row->name;
        }
    }
    for (const MenuLayout& layout : MainMenus()) EXPECT_TRUE(checked.count(layout.name)) << layout.name;
    EXPECT_EQ(Window().Menu("miGame")->title(), Tr("Deutsch", "frmMain_miGame_Caption"));
    EXPECT_NE(Window().Menu("miGame")->title(), "&Game");
    EXPECT_EQ(Window().Action("actLevelNext")->toolTip(), Tr("Deutsch", "frmMain_actLevelNext_Hint"));
    EXPECT_NE(Window().Action("actLevelNext")->toolTip(), "Go to the next level");
    EXPECT_EQ(Window().lvLevels->model()->headerData(1, Qt::Horizontal).toString(),
              Tr("Deutsch", "frmMain_lvLevels_Columns_Items1_Caption"));
    EXPECT_EQ(Window().Menu("miFieldSkinRecent")->title(),
              Tr("Deutsch", "frmMain_miViewSkinRecent_Caption"));
}

TEST_F(MainWindowTest, ShutdownWritesTheGeometryAndTheListWidths) {
    Configure();
    Start();
    Window().resize(640, 480);
    Window().move(30, 40);
    Window().lvLevels->setColumnWidth(1, 120);
    QApplication::processEvents();
    Stop();
    EXPECT_FALSE(GetWindowMaximized());
    EXPECT_EQ(GetWindowWidth(), 640);
    EXPECT_EQ(GetWindowHeight(), 480);
    EXPECT_EQ(GetWindowLeft(), 30);
    EXPECT_EQ(GetWindowTop(), 40);
    EXPECT_EQ(GetLevelsViewTitleWidth(), 120);

    // The next start takes them back.
    Start();
    EXPECT_EQ(Window().size(), QSize(640, 480));
    EXPECT_EQ(Window().pos(), QPoint(30, 40));
    EXPECT_EQ(Window().lvLevels->columnWidth(1), 120);

    // Maximised: only that is written.
    Window().showMaximized();
    ASSERT_TRUE(WaitFor([this] { return Window().isMaximized(); }));
    Stop();
    EXPECT_TRUE(GetWindowMaximized());
    EXPECT_EQ(GetWindowWidth(), 640);
}

TEST_F(MainWindowTest, WithoutKeepingTheWindowPlaceOnlyTheListWidthsAreWritten) {
    Configure();
    SetSaveWindowPosition(false);
    SetWindowWidth(700);
    SetLevelsViewWidth(150);
    Start();
    EXPECT_NE(Window().width(), 700) << "the design size is kept";
    EXPECT_EQ(Window().pnlLevels->width(), 150);
    Window().resize(500, 400);
    Window().lvLevels->setColumnWidth(0, 33);
    QApplication::processEvents();
    Stop();
    EXPECT_EQ(GetWindowWidth(), 700);
    EXPECT_EQ(GetLevelsViewNrWidth(), 33);
    EXPECT_EQ(GetLevelsViewWidth(), 150);
}

TEST_F(MainWindowTest, ViewCommandsToggleAndWriteTheirKeys) {
    Configure();
    Start();
    Run(Window().Action("actViewToolbarsEdit"));
    EXPECT_FALSE(Window().tbEdit->isHidden());
    EXPECT_EQ(GetToolbarsVisible(), ToolbarStandard | ToolbarEdit);
    Run(Window().Action("actViewToolbarsStandard"));
    EXPECT_TRUE(Window().tbStandard->isHidden());
    EXPECT_EQ(GetToolbarsVisible(), ToolbarEdit);
    Window().sbLevelsClose->click();
    EXPECT_TRUE(Window().pnlLevels->isHidden());
    EXPECT_FALSE(GetLeftLevelView());
    EXPECT_FALSE(Window().Action("actViewLevels")->isChecked());
    Window().findChild<QAction*>("miStatusbarClose")->trigger();
    EXPECT_TRUE(Window().sbStatusbar->isHidden());
    EXPECT_FALSE(GetStatusbarVisible());
    Stop();
    // The next start shows what was left on.
    Start();
    EXPECT_TRUE(Window().tbStandard->isHidden());
    EXPECT_FALSE(Window().tbEdit->isHidden());
    EXPECT_TRUE(Window().pnlLevels->isHidden());
    EXPECT_TRUE(Window().sbStatusbar->isHidden());
}

TEST_F(MainWindowTest, EveryTriggerGoesThroughTheOneDispatch) {
    Configure();
    const std::string path = system_.programFolder + "levels/two.txt";
    PutFile(path, "#####\n#@$.#\n#####\n\n#####\n#.$@#\n#####\n");
    Start({path});
    ASSERT_EQ(GetGame().GetLevelCount(), 2);
    std::vector<std::string> ran;
    Window().GetShell().Commands().AddObserver(
        [&ran](const Command& command) { ran.push_back(command.name); });

    Key(Qt::Key_PageDown);                 // a command's shortcut
    Key(Qt::Key_Z);                        // the key map
    Key(Qt::Key_U);                        // nothing to undo: its rule stops it
    Key(Qt::Key_J, Qt::ControlModifier);   // a shortcut with a modifier
    auto* next = qobject_cast<QAbstractButton*>(
        Window().tbStandard->widgetForAction(Window().Action("actLevelNext")));
    ASSERT_NE(next, nullptr);
    next->click();  // a toolbar button
    Window().findChild<QAction*>("miStatusbarClose")->trigger();  // a context menu
    Window().Action("actViewStatusbar")->trigger();                // a menu item
    EXPECT_EQ(ran, (std::vector<std::string>{"actLevelNext", "actLevelPrevious", "actViewPosition",
                                             "actLevelNext", "actViewStatusbar",
                                             "actViewStatusbar"}));
    EXPECT_EQ(GetGame().GetCurrentLevel(), 1);
    EXPECT_FALSE(Window().frmGotoPosition.isNull());
    EXPECT_FALSE(Window().sbStatusbar->isHidden());
}

TEST_F(MainWindowTest, DesktopShortcutsBesideTheGamesOwn) {
    Configure();
    const std::string path = system_.programFolder + "levels/one.txt";
    PutFile(path, "######\n#@ $.#\n######\n");
    Start({path});
    Key(Qt::Key_Right);
    ASSERT_EQ(GetGame().GetPlayingLevel()->GetMoveCount(), 1);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int moves;
    };
    const Case cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, 0},
        {Qt::Key_Y, Qt::ControlModifier, 1},
        {Qt::Key_Backspace, Qt::NoModifier, 0},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 1},
    };
    for (const Case& c : cases) {
        Key(c.key, c.modifiers);
        EXPECT_EQ(GetGame().GetPlayingLevel()->GetMoveCount(), c.moves) << c.key;
    }
    Key(Qt::Key_F11);
    EXPECT_TRUE(Window().isFullScreen());
    Window().UpdateActions();
    EXPECT_TRUE(Window().Action("actViewFullScreen")->isChecked());
    Key(Qt::Key_F11);
    EXPECT_FALSE(Window().isFullScreen());
    {
        DialogAnswerer answerer([](QWidget* dialog) {
            if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
        });
        Key(Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(WaitFor([&] { return answerer.Count() == 1; }));
        EXPECT_EQ(answerer.Seen(), std::vector<std::string>{"QFileDialog"});
    }
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Window().isVisible());
}

TEST_F(MainWindowTest, WindowsKeepToTheScreenAndClearOfTheStatusBar) {
    Configure();
    SetWindowWidth(5000);
    SetWindowHeight(4000);
    SetWindowLeft(-300);
    SetWindowTop(9000);
    const std::string path = system_.programFolder + "levels/one.txt";
    PutFile(path, "######\n#@ $.#\n######\n");
    Start({path});
    const QRect room = Window().screen()->availableGeometry();
    EXPECT_TRUE(room.contains(Window().frameGeometry()))
        << "window " << Window().frameGeometry().width() << "x" << Window().frameGeometry().height();
    Run(Window().Action("actViewPosition"));
    ASSERT_FALSE(Window().frmGotoPosition.isNull());
    const QRect position = Window().frmGotoPosition->frameGeometry();
    EXPECT_TRUE(room.contains(position));
    ASSERT_FALSE(Window().sbStatusbar->isHidden());
    EXPECT_LT(position.bottom(), Window().sbStatusbar->mapToGlobal(QPoint(0, 0)).y());
    Run(Window().Action("actViewQuicksaves"));
    ASSERT_FALSE(Window().frmQuicksave.isNull());
    EXPECT_TRUE(room.contains(Window().frmQuicksave->frameGeometry()));
}

// An object whose event handler fails the way a command might.
class FailingHandler : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Type(QEvent::User)) throw std::runtime_error("disk on fire");
        if (e->type() == QEvent::Type(QEvent::User + 1)) throw 42;
        return QObject::event(e);
    }
};

TEST_F(MainWindowTest, AnErrorInAnEventHandlerIsShownAndTheProgramGoesOn) {
    Configure();
    Start();
    DialogAnswerer answerer(SayYes);
    FailingHandler handler;
    // Sent the way Qt delivers every event, through the application's notify.
    QEvent failing{QEvent::Type(QEvent::User)};
    EXPECT_FALSE(QCoreApplication::sendEvent(&handler, &failing));
    ASSERT_EQ(answerer.Messages().size(), 1u);
    EXPECT_EQ(answerer.Messages()[0],
              Tr("English", "frmMain_sUnexpectedError") + "\n\ndisk on fire");
    QEvent unknown{QEvent::Type(QEvent::User + 1)};
    EXPECT_FALSE(QCoreApplication::sendEvent(&handler, &unknown));
    ASSERT_EQ(answerer.Messages().size(), 2u);
    EXPECT_EQ(answerer.Messages()[1], Tr("English", "frmMain_sUnexpectedError"));
    // The program goes on: the window still takes its commands.
    Run(Window().Action("actViewStatusbar"));
    EXPECT_EQ(answerer.Count(), 2);
}

}  // namespace
}  // namespace bw::mainwindowtest
