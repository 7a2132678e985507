#include "app/TfrmMain.h"

#include "app/LevelList.h"
#include "dialogs/OpenLevelSetDialog.h"
#include "app/Playback.h"
#include "app/Players.h"
#include "app/StatusBar.h"
#include "view/StatusPanels.h"
#include "dialogs/TfrmConfigStatusbar.h"
#include "dialogs/TfrmEnterPositionName.h"
#include "dialogs/TfrmGotoPosition.h"
#include "dialogs/TfrmOpenPosition.h"
#include "dialogs/TfrmQuicksave.h"
#include "dialogs/ToolbarImages.h"
#include "dialogs/QtTranslation.h"
#include "dialogs/TranslateWindow.h"
#include "config/Config.h"
#include "config/Translation.h"
#include "positions/PositionImport.h"
#include "platform/Ini.h"
#include "view/Game.h"
#include "view/PaintSurface.h"
#include "view/QtText.h"
#include "view/SoundPlayer.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <ctime>
#include <optional>
#include <random>
#include <unordered_set>

namespace bw {

namespace {

// The window's own size when no size is kept.
constexpr int DesignWidth = 760;
constexpr int DesignHeight = 560;
constexpr int WheelStep = 120;  // one notch

QString Title() { return QString::fromLatin1(ApplicationTitle); }

std::string PlayerFile(const Game& game) { return GetPositionFilePath(game.GetPlayerName()); }

// The skin's name as its file gives it, for the recent skins menus.
QString SkinName(const std::string& path) {
    return ToQString(ReadIniString(path, "header", "name", "Unnamed"));
}

}  // namespace

// ---- Start-up ------------------------------------------------------------------------

TfrmMain::TfrmMain(const SystemValues& system, std::vector<std::string> arguments,
                   std::unique_ptr<SoundPlayer> sounds, QWidget* parent)
    : QMainWindow(parent) {
    setObjectName("frmMain");
    // 1. Caption.
    setWindowTitle(Title());
    // 2. Storage mode and first-run defaults.
    InitConfig(system);
    WriteFirstRunDefaults();

    // The board, and its controller on it (which loads the active skin). The level list
    // shows the controller's set, so the controller comes before the list is built; none
    // of the steps below it depend on one another's order.
    pbField = new PaintSurface(this);
    pbField->setObjectName("pbField");
    game_ = std::make_unique<Game>(*pbField, std::move(sounds));
    pbField->SetPaintHandler([this] { game_->Paint(); });
    pbField->setMouseTracking(true);
    pbField->setMinimumSize(64, 64);

    tmrMove = new QTimer(this);
    tmrMove->setObjectName("tmrMove");
    tmrUndoMove = new QTimer(this);
    tmrUndoMove->setObjectName("tmrUndoMove");
    connect(tmrMove, &QTimer::timeout, this, &TfrmMain::tmrMoveTimer);
    connect(tmrUndoMove, &QTimer::timeout, this, &TfrmMain::tmrUndoMoveTimer);

    CreateCommands();
    CreateMenus();
    CreateToolbars();
    CreateLevelsPanel();
    CreateStatusbar();
    CreateContextMenus();
    ConnectCommands();
    resize(DesignWidth, DesignHeight);

    // 3. Translation; the board menu's recent skins items copy the View menu's captions.
    ApplyQtTranslation();
    TranslateWindow(this);
    miFieldSkinRecent->setTitle(miViewSkinRecent->title());
    miFieldSkinRecentNone->setText(miViewSkinRecentNone->text());
    // 4. Window geometry.
    ApplyWindowGeometry();
    // 5. Level list panel and column widths.
    levelsWidth_ = GetLevelsViewWidth();
    pnlLevels->resize(levelsWidth_, pnlLevels->height());
    lvLevels->ApplyColumnWidths();
    // 7. The level set.
    OpenLevelSetAtStartup(arguments);
    // 8.
    RefreshLevelList();
    // 9. Views: each command toggles from the hidden design state and writes its key back.
    if (GetLeftLevelView()) actViewLevels->trigger();
    const int toolbars = GetToolbarsVisible();
    if (toolbars & ToolbarStandard) actViewToolbarsStandard->trigger();
    if (toolbars & ToolbarEdit) actViewToolbarsEdit->trigger();
    if (GetStatusbarVisible()) actViewStatusbar->trigger();
    // 10. Player.
    const bool canChangePlayer = ChangePlayerAvailable();
    actGameChangePlayer->setVisible(canChangePlayer);
    miGameChangePlayerSeparator->setVisible(canChangePlayer);
    tbStandardChangePlayerSeparator->setVisible(canChangePlayer);
    ChoosePlayerAtStartup(*game_, this, system.loginName, [this] { RefreshStatus(true); });
    // 11.
    RefreshStatus(true);
    // 12. The board's context menu, unless the right button undoes.
    ApplyBoardContextMenuRule();
    // 13.
    setAcceptDrops(true);
    // 14.
    BuildRecentSkinsMenus();
    BuildSolversMenu();
    // 15.
    pressX_ = pressY_ = -1;
    playbackKind_ = PlaybackNone;
    // 16.
    ApplyVisualThemeRule();

    qApp->installEventFilter(this);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        idleConnection_ = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                                  &TfrmMain::UpdateActions);
    UpdateActions();
}

TfrmMain::~TfrmMain() {
    disconnect(idleConnection_);
    qApp->removeEventFilter(this);
    StopTimers();
    Shutdown();
    delete frmGotoPosition;
    delete frmQuicksave;
    // The list and the board read the controller, which goes before the widgets do.
    delete lvLevels;
    pbField->SetPaintHandler({});
}

QAction* TfrmMain::MakeCommand(const char* name, const char* category, const char* caption,
                               int tag) {
    auto* action = new QAction(QString::fromLatin1(caption), this);
    action->setObjectName(name);
    action->setProperty("category", QString::fromLatin1(category));
    if (tag != TagNone) SetTag(action, tag);
    return action;
}

void TfrmMain::CreateCommands() {
    struct Command {
        QAction* TfrmMain::*member;
        const char* name;
        const char* category;
        const char* caption;
        const char* hint;
        QKeySequence shortcut;
        int tag;
        int image;  // ToolbarImage, -1 for none
    };
    constexpr int None = -1;
    auto image = [](ToolbarImage i) { return int(i); };
    const Command commands[] = {
        {&TfrmMain::actGameChangePlayer, "actGameChangePlayer", "Game", "&Change player...",
         "Change player", {}, TagCaptionAndHint, image(ToolbarImage::ChangePlayer)},
        {&TfrmMain::actGameModePlaying, "actGameModePlaying", "GameMode", "&Playing", "", {},
         TagCaption, None},
        {&TfrmMain::actGameModeEdit, "actGameModeEdit", "GameMode", "&Edit", "", {},
         TagCaption, None},
        {&TfrmMain::actGameSettings, "actGameSettings", "Game", "&Settings...", "", {},
         TagCaption, None},
        {&TfrmMain::actGameExit, "actGameExit", "Game", "&Exit", "", {}, TagCaption, None},
        {&TfrmMain::actViewSkinLoad, "actViewSkinLoad", "ViewSkin", "&Load Skin", "", {},
         TagCaption, None},
        {&TfrmMain::actViewSkinLoadDefault, "actViewSkinLoadDefault", "ViewSkin",
         "Load &default skin", "", {}, TagCaption, None},
        {&TfrmMain::actViewSkinViewSource, "actViewSkinViewSource", "ViewSkin", "&View source",
         "", {}, TagCaption, None},
        {&TfrmMain::actViewSkinAbout, "actViewSkinAbout", "ViewSkin", "&About skin...", "", {},
         TagCaption, None},
        {&TfrmMain::actViewToolbarsStandard, "actViewToolbarsStandard", "ViewToolbars",
         "&Standard", "", {}, TagCaption, None},
        {&TfrmMain::actViewToolbarsEdit, "actViewToolbarsEdit", "ViewToolbars", "&Edit", "", {},
         TagCaption, None},
        {&TfrmMain::actViewLevels, "actViewLevels", "View", "&Levels", "", {}, TagCaption, None},
        {&TfrmMain::actViewPosition, "actViewPosition", "View", "&Position", "",
         QKeySequence(Qt::CTRL | Qt::Key_J), TagCaption, None},
        {&TfrmMain::actViewQuicksaves, "actViewQuicksaves", "View", "&Quicksaves", "", {},
         TagNone, None},
        {&TfrmMain::actViewStatusbar, "actViewStatusbar", "View", "&Statusbar", "", {},
         TagCaption, None},
        {&TfrmMain::actViewConfigStatusbar, "actViewConfigStatusbar", "View",
         "&Configure statusbar...", "", {}, TagCaption, None},
        {&TfrmMain::actLevelSetOpen, "actLevelSetOpen", "LevelSet", "&Open LevelSet...",
         "Open a LevelSet", {}, TagCaptionAndHint, image(ToolbarImage::OpenLevelSet)},
        {&TfrmMain::actLevelSetNew, "actLevelSetNew", "LevelSet", "New", "", {}, TagCaption,
         None},
        {&TfrmMain::actLevelSetSaveAs, "actLevelSetSaveAs", "LevelSet", "Save &as...", "", {},
         TagCaption, None},
        {&TfrmMain::actLevelSetClose, "actLevelSetClose", "LevelSet", "&Close", "", {},
         TagCaption, None},
        {&TfrmMain::actLevelSetAbout, "actLevelSetAbout", "LevelSet", "A&bout LevelSet...", "",
         {}, TagCaption, None},
        {&TfrmMain::actLevelPrevious, "actLevelPrevious", "Level", "&Previous",
         "Go to the previous level", QKeySequence(Qt::Key_PageUp), TagCaptionAndHint,
         image(ToolbarImage::Previous)},
        {&TfrmMain::actLevelNext, "actLevelNext", "Level", "&Next", "Go to the next level",
         QKeySequence(Qt::Key_PageDown), TagCaptionAndHint, image(ToolbarImage::Next)},
        {&TfrmMain::actLevelChoose, "actLevelChoose", "Level", "&Choose...",
         "Choose a level from the list", QKeySequence(Qt::Key_J), TagCaptionAndHint,
         image(ToolbarImage::Choose)},
        {&TfrmMain::actLevelPreviousUnsolved, "actLevelPreviousUnsolved", "Level",
         "Previous unsolved", "", QKeySequence(Qt::CTRL | Qt::Key_PageUp), TagCaption, None},
        {&TfrmMain::actLevelNextUnsolved, "actLevelNextUnsolved", "Level", "Next unsolved", "",
         QKeySequence(Qt::CTRL | Qt::Key_PageDown), TagCaption, None},
        {&TfrmMain::actLevelRandomUnsolved, "actLevelRandomUnsolved", "Level",
         "Random unsolved", "", {}, TagCaption, None},
        {&TfrmMain::actLevelAbout, "actLevelAbout", "Level", "&About...", "", {}, TagCaption,
         None},
        {&TfrmMain::actLevelNew, "actLevelNew", "Level", "New", "Add a new level", {},
         TagCaptionAndHint, image(ToolbarImage::LevelNew)},
        {&TfrmMain::actLevelDelete, "actLevelDelete", "Level", "Delete",
         "Delete the current level", {}, TagCaptionAndHint, image(ToolbarImage::LevelDelete)},
        {&TfrmMain::actLevelApplyChanges, "actLevelApplyChanges", "Level", "Appl&y changes",
         "Apply the changes to the current level", {}, TagCaptionAndHint,
         image(ToolbarImage::ApplyChanges)},
        {&TfrmMain::actLevelCopy, "actLevelCopy", "Level", "Copy level", "", {}, TagCaption,
         None},
        {&TfrmMain::actLevelPaste, "actLevelPaste", "Level", "Paste new level", "", {},
         TagCaption, None},
        {&TfrmMain::actLevelModifyResize, "actLevelModifyResize", "LevelModify", "&Resize...",
         "Resize level", {}, TagCaptionAndHint, image(ToolbarImage::Resize)},
        {&TfrmMain::actLevelModifyRotate, "actLevelModifyRotate", "LevelModify", "Rotate",
         "Rotate level 90 degrees to the right", {}, TagCaptionAndHint,
         image(ToolbarImage::Rotate)},
        {&TfrmMain::actLevelModifyFlip, "actLevelModifyFlip", "LevelModify", "Flip",
         "Flip the level", {}, TagCaptionAndHint, image(ToolbarImage::Flip)},
        {&TfrmMain::actLevelScrollUp, "actLevelScrollUp", "LevelScroll", "&Up",
         "Scroll level up", {}, TagCaptionAndHint, image(ToolbarImage::ScrollUp)},
        {&TfrmMain::actLevelScrollDown, "actLevelScrollDown", "LevelScroll", "&Down",
         "Scroll level down", {}, TagCaptionAndHint, image(ToolbarImage::ScrollDown)},
        {&TfrmMain::actLevelScrollLeft, "actLevelScrollLeft", "LevelScroll", "&Left",
         "Scroll level left", {}, TagCaptionAndHint, image(ToolbarImage::ScrollLeft)},
        {&TfrmMain::actLevelScrollRight, "actLevelScrollRight", "LevelScroll", "&Right",
         "Scroll level right", {}, TagCaptionAndHint, image(ToolbarImage::ScrollRight)},
        {&TfrmMain::actLevelMoveUp, "actLevelMoveUp", "LevelMove", "&Up",
         "Move level up in list", {}, TagCaptionAndHint, image(ToolbarImage::MoveUp)},
        {&TfrmMain::actLevelMoveDown, "actLevelMoveDown", "LevelMove", "&Down",
         "Move level down in list", {}, TagCaptionAndHint, image(ToolbarImage::MoveDown)},
        {&TfrmMain::actPositionOpen, "actPositionOpen", "Position", "&Open...",
         "Open a savegame or a solution", QKeySequence(Qt::Key_F5), TagCaptionAndHint,
         image(ToolbarImage::OpenPosition)},
        {&TfrmMain::actPositionSave, "actPositionSave", "Position", "&Save...",
         "Save the current position", QKeySequence(Qt::Key_F6), TagCaptionAndHint,
         image(ToolbarImage::SavePosition)},
        {&TfrmMain::actPositionImport, "actPositionImport", "Position", "&Import positions...",
         "", {}, TagCaption, None},
        {&TfrmMain::actPositionCopyBefore, "actPositionCopyBefore", "PositionCopy",
         "&Before current position", "", {}, TagCaption, None},
        {&TfrmMain::actPositionCopyAfter, "actPositionCopyAfter", "PositionCopy",
         "&After current position", "", {}, TagCaption, None},
        {&TfrmMain::actPositionCopyAll, "actPositionCopyAll", "PositionCopy", "A&ll moves", "",
         {}, TagCaption, None},
        {&TfrmMain::actPositionPaste, "actPositionPaste", "Position", "&Paste a position", "",
         {}, TagCaption, None},
        {&TfrmMain::actPositionMacroPlay, "actPositionMacroPlay", "PositionMacro",
         "&Macros...", "", {}, TagCaption, None},
        {&TfrmMain::actPositionMacroRecord, "actPositionMacroRecord", "PositionMacro",
         "&Record new macro...", "", {}, TagCaption, None},
        {&TfrmMain::actPositionMacroStop, "actPositionMacroStop", "PositionMacro",
         "&Stop recording", "", {}, TagCaption, None},
        {&TfrmMain::actPositionOptimize, "actPositionOptimize", "Position", "Optimize", "", {},
         TagCaption, None},
        {&TfrmMain::actPositionUndo, "actPositionUndo", "Position", "&Undo last move",
         "Undo the last move", QKeySequence(Qt::Key_Backspace), TagCaptionAndHint,
         image(ToolbarImage::Undo)},
        {&TfrmMain::actPositionRedo, "actPositionRedo", "Position", "&Redo", "Redo a move",
         QKeySequence(Qt::Key_Insert), TagCaptionAndHint, image(ToolbarImage::Redo)},
        {&TfrmMain::actPositionMultiUndo, "actPositionMultiUndo", "Position", "", "",
         QKeySequence(Qt::CTRL | Qt::Key_Backspace), TagNone, None},
        {&TfrmMain::actPositionMultiRedo, "actPositionMultiRedo", "Position", "", "",
         QKeySequence(Qt::CTRL | Qt::Key_Insert), TagNone, None},
        {&TfrmMain::actPositionBackToStart, "actPositionBackToStart", "Position",
         "&Back to start", "Back to start of level", QKeySequence(Qt::Key_Home),
         TagCaptionAndHint, image(ToolbarImage::BackToStart)},
        {&TfrmMain::actPlaybackPlay, "actPlaybackPlay", "Playback", "&Play", "Play",
         QKeySequence(Qt::Key_X), TagCaptionAndHint, image(ToolbarImage::Play)},
        {&TfrmMain::actPlaybackStop, "actPlaybackStop", "Playback", "&Stop", "Stop",
         QKeySequence(Qt::Key_C), TagCaptionAndHint, image(ToolbarImage::Stop)},
        {&TfrmMain::actHelpHelp, "actHelpHelp", "Help", "&Help...", "",
         QKeySequence(Qt::Key_F1), TagCaption, image(ToolbarImage::Help)},
        {&TfrmMain::actHelpAbout, "actHelpAbout", "Help", "&About...", "", {}, TagCaption, None},
        {&TfrmMain::actQuicksaveSave, "actQuicksaveSave", "Quicksave", "Save", "", {}, TagNone,
         image(ToolbarImage::QuicksaveSave)},
        {&TfrmMain::actQuicksaveDelete, "actQuicksaveDelete", "Quicksave", "Delete", "", {},
         TagNone, image(ToolbarImage::QuicksaveDelete)},
    };
    for (const Command& c : commands) {
        QAction* action = MakeCommand(c.name, c.category, c.caption, c.tag);
        if (*c.hint) {
            action->setToolTip(QString::fromLatin1(c.hint));
            action->setStatusTip(QString::fromLatin1(c.hint));
        }
        if (!c.shortcut.isEmpty()) action->setShortcut(c.shortcut);
        if (c.image != None) action->setIcon(ToolbarIcon(ToolbarImage(c.image)));
        this->*c.member = action;
        // Every command answers its shortcut, also those in no menu.
        addAction(action);
    }
    for (QAction* toggle : {actViewToolbarsStandard, actViewToolbarsEdit, actViewLevels,
                            actViewPosition, actViewQuicksaves, actViewStatusbar})
        toggle->setCheckable(true);
    modeGroup_ = new QActionGroup(this);
    for (QAction* mode : {actGameModePlaying, actGameModeEdit}) {
        mode->setCheckable(true);
        modeGroup_->addAction(mode);
    }
    actGameModePlaying->setChecked(true);
    // Not recording a macro, so only its start is offered.
    actPositionMacroStop->setVisible(false);

    pendingCommands_ = {
        actGameSettings,      actViewSkinAbout,       actLevelSetAbout,
        actLevelChoose,       actLevelAbout,          actLevelNew,
        actLevelDelete,       actLevelApplyChanges,   actLevelCopy,
        actLevelPaste,        actLevelModifyResize,   actLevelModifyRotate,
        actLevelModifyFlip,   actLevelScrollUp,       actLevelScrollDown,
        actLevelScrollLeft,   actLevelScrollRight,    actLevelMoveUp,
        actLevelMoveDown,     actPositionMacroPlay,
        actPositionMacroRecord, actPositionMacroStop, actHelpAbout,
    };
}

void TfrmMain::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("mmMain");
    auto menu = [](QWidget* parent, const char* name, const char* title) {
        auto* m = new QMenu(QString::fromLatin1(title), parent);
        m->setObjectName(name);
        SetTag(m, TagCaption);
        return m;
    };
    auto add = [](QWidget* owner, QMenu* m) {
        if (auto* b = qobject_cast<QMenuBar*>(owner)) b->addMenu(m);
        else static_cast<QMenu*>(owner)->addMenu(m);
        return m;
    };
    auto placeholder = [this](QMenu* m, const char* name) {
        auto* none = new QAction(QStringLiteral("(none)"), this);
        none->setObjectName(name);
        SetTag(none, TagCaption);
        none->setEnabled(false);
        m->addAction(none);
        return none;
    };

    miGame = add(bar, menu(bar, "miGame", "&Game"));
    miGame->addAction(actGameChangePlayer);
    miGameChangePlayerSeparator = miGame->addSeparator();
    miGameMode = add(miGame, menu(miGame, "miGameMode", "Mode"));
    miGameMode->addAction(actGameModePlaying);
    miGameMode->addAction(actGameModeEdit);
    miGame->addAction(actGameSettings);
    miGame->addSeparator();
    miGame->addAction(actGameExit);

    miView = add(bar, menu(bar, "miView", "&View"));
    miViewSkin = add(miView, menu(miView, "miViewSkin", "Skin"));
    miViewSkin->addAction(actViewSkinLoad);
    miViewSkin->addAction(actViewSkinLoadDefault);
    miViewSkinRecent = add(miViewSkin, menu(miViewSkin, "miViewSkinRecent", "&Recent"));
    miViewSkinRecentNone = placeholder(miViewSkinRecent, "miViewSkinRecentNone");
    miViewSkin->addSeparator();
    miViewSkin->addAction(actViewSkinViewSource);
    miViewSkin->addAction(actViewSkinAbout);
    miViewToolbars = add(miView, menu(miView, "miViewToolbars", "&Toolbars"));
    miViewToolbars->addAction(actViewToolbarsStandard);
    miViewToolbars->addAction(actViewToolbarsEdit);
    miView->addAction(actViewLevels);
    miView->addAction(actViewStatusbar);
    miView->addAction(actViewConfigStatusbar);
    miView->addSeparator();
    miView->addAction(actViewPosition);
    miView->addAction(actViewQuicksaves);

    miLevelSet = add(bar, menu(bar, "miLevelSet", "L&evelSet"));
    miLevelSet->addAction(actLevelSetOpen);
    miLevelSet->addAction(actLevelSetNew);
    miLevelSet->addAction(actLevelSetSaveAs);
    miLevelSet->addAction(actLevelSetClose);
    miLevelSet->addSeparator();
    miLevelSet->addAction(actLevelSetAbout);

    miLevel = add(bar, menu(bar, "miLevel", "&Level"));
    miLevel->addAction(actLevelPrevious);
    miLevel->addAction(actLevelNext);
    miLevel->addAction(actLevelChoose);
    miLevel->addSeparator();
    miLevel->addAction(actLevelPreviousUnsolved);
    miLevel->addAction(actLevelNextUnsolved);
    miLevel->addAction(actLevelRandomUnsolved);
    miLevel->addSeparator();
    miLevelSolvers = add(miLevel, menu(miLevel, "miLevelSolvers", "&Solvers"));
    miLevelSolversNone = placeholder(miLevelSolvers, "miLevelSolversNone");
    miLevel->addSeparator();
    miLevel->addAction(actLevelNew);
    miLevel->addAction(actLevelDelete);
    miLevel->addAction(actLevelApplyChanges);
    miLevelModify = add(miLevel, menu(miLevel, "miLevelModify", "Modify"));
    miLevelModify->addAction(actLevelModifyResize);
    miLevelModify->addAction(actLevelModifyRotate);
    miLevelModify->addAction(actLevelModifyFlip);
    miLevelScroll = add(miLevel, menu(miLevel, "miLevelScroll", "Scroll"));
    miLevelScroll->addAction(actLevelScrollUp);
    miLevelScroll->addAction(actLevelScrollDown);
    miLevelScroll->addAction(actLevelScrollLeft);
    miLevelScroll->addAction(actLevelScrollRight);
    miLevelMove = add(miLevel, menu(miLevel, "miLevelMove", "Move"));
    miLevelMove->addAction(actLevelMoveUp);
    miLevelMove->addAction(actLevelMoveDown);
    miLevel->addSeparator();
    miLevel->addAction(actLevelCopy);
    miLevel->addAction(actLevelPaste);
    miLevel->addSeparator();
    miLevel->addAction(actLevelAbout);

    miPosition = add(bar, menu(bar, "miPosition", "&Position"));
    miPosition->addAction(actPositionOpen);
    miPosition->addAction(actPositionSave);
    miPosition->addAction(actPositionImport);
    miPosition->addSeparator();
    miPositionCopy = add(miPosition, menu(miPosition, "miPositionCopy", "&Copy"));
    miPositionCopy->addAction(actPositionCopyBefore);
    miPositionCopy->addAction(actPositionCopyAfter);
    miPositionCopy->addAction(actPositionCopyAll);
    miPosition->addAction(actPositionPaste);
    miPosition->addSeparator();
    miPositionMacro = add(miPosition, menu(miPosition, "miPositionMacro", "&Macro"));
    miPositionMacro->addAction(actPositionMacroPlay);
    miPositionMacro->addAction(actPositionMacroRecord);
    miPositionMacro->addAction(actPositionMacroStop);
    miPosition->addAction(actPositionOptimize);
    miPosition->addSeparator();
    miPosition->addAction(actPositionUndo);
    miPosition->addAction(actPositionRedo);
    miPosition->addAction(actPositionBackToStart);

    miPlayback = add(bar, menu(bar, "miPlayback", "Pla&yback"));
    miPlayback->addAction(actPlaybackPlay);
    miPlayback->addAction(actPlaybackStop);

    miHelp = add(bar, menu(bar, "miHelp", "&Help"));
    miHelp->addAction(actHelpHelp);
    miHelp->addAction(actHelpAbout);
}

void TfrmMain::CreateToolbars() {
    tbStandard = new QToolBar(this);
    tbStandard->setObjectName("tbStandard");
    tbStandard->setIconSize(QSize(24, 24));
    tbStandard->addAction(actGameChangePlayer);
    tbStandardChangePlayerSeparator = tbStandard->addSeparator();
    tbStandard->addAction(actLevelSetOpen);
    tbStandard->addSeparator();
    tbStandard->addAction(actLevelPrevious);
    tbStandard->addAction(actLevelNext);
    tbStandard->addAction(actLevelChoose);
    tbStandard->addSeparator();
    tbStandard->addAction(actPositionOpen);
    tbStandard->addAction(actPositionSave);
    tbStandard->addSeparator();
    tbStandard->addAction(actPositionBackToStart);
    tbStandard->addAction(actPositionUndo);
    tbStandard->addAction(actPositionRedo);
    tbStandard->addSeparator();
    tbStandard->addAction(actPlaybackPlay);
    tbStandard->addAction(actPlaybackStop);
    addToolBar(Qt::TopToolBarArea, tbStandard);
    tbStandard->hide();

    tbEdit = new QToolBar(this);
    tbEdit->setObjectName("tbEdit");
    tbEdit->setIconSize(QSize(20, 20));
    auto button = [this](const char* name, ToolbarImage image, const char* hint) {
        auto* b = new QToolButton(tbEdit);
        b->setObjectName(name);
        SetTag(b, TagHint);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setIcon(ToolbarIcon(image));
        b->setIconSize(tbEdit->iconSize());
        b->setToolTip(QString::fromLatin1(hint));
        tbEdit->addWidget(b);
        return b;
    };
    itemButtons_ = new QButtonGroup(this);
    const struct {
        QToolButton* TfrmMain::*member;
        const char* name;
        ToolbarImage image;
        const char* hint;
        Square item;
    } items[] = {
        {&TfrmMain::tbItemNone, "tbItemNone", ToolbarImage::ItemNone, "None", None},
        {&TfrmMain::tbItemGround, "tbItemGround", ToolbarImage::ItemGround, "Ground", Ground},
        {&TfrmMain::tbItemStore, "tbItemStore", ToolbarImage::ItemStore, "Store", Store},
        {&TfrmMain::tbItemObject, "tbItemObject", ToolbarImage::ItemObject, "Object", Object},
        {&TfrmMain::tbItemObjectStore, "tbItemObjectStore", ToolbarImage::ItemObjectStore,
         "Object on Store", ObjectStore},
        {&TfrmMain::tbItemMover, "tbItemMover", ToolbarImage::ItemMover, "Mover", Mover},
        {&TfrmMain::tbItemMoverStore, "tbItemMoverStore", ToolbarImage::ItemMoverStore,
         "Mover on Store", MoverStore},
        {&TfrmMain::tbItemWall, "tbItemWall", ToolbarImage::ItemWall, "Wall", Wall},
    };
    for (const auto& item : items) {
        QToolButton* b = button(item.name, item.image, item.hint);
        this->*item.member = b;
        itemButtons_->addButton(b, item.item);
    }
    tbItemNone->setChecked(true);
    tbEdit->addSeparator();
    for (QAction* a : {actLevelNew, actLevelDelete, actLevelApplyChanges})
        tbEdit->addAction(a);
    tbEdit->addSeparator();
    for (QAction* a : {actLevelModifyResize, actLevelModifyRotate, actLevelModifyFlip})
        tbEdit->addAction(a);
    tbEdit->addSeparator();
    for (QAction* a :
         {actLevelScrollUp, actLevelScrollDown, actLevelScrollLeft, actLevelScrollRight})
        tbEdit->addAction(a);
    tbEdit->addSeparator();
    for (QAction* a : {actLevelMoveUp, actLevelMoveDown}) tbEdit->addAction(a);
    tbEdit->addSeparator();
    toolButtons_ = new QButtonGroup(this);
    const struct {
        QToolButton* TfrmMain::*member;
        const char* name;
        ToolbarImage image;
        const char* hint;
        int tool;
    } tools[] = {
        {&TfrmMain::tbToolPencil, "tbToolPencil", ToolbarImage::ToolPencil, "Pencil",
         ToolPencil},
        {&TfrmMain::tbToolDropper, "tbToolDropper", ToolbarImage::ToolDropper, "Dropper",
         ToolDropper},
        {&TfrmMain::tbToolFill, "tbToolFill", ToolbarImage::ToolFill, "Fill", ToolFill},
        {&TfrmMain::tbToolLine, "tbToolLine", ToolbarImage::ToolLine, "Line", ToolLine},
        {&TfrmMain::tbToolRectangle, "tbToolRectangle", ToolbarImage::ToolRectangle,
         "Rectangle", ToolRectangle},
        {&TfrmMain::tbToolFilledRectangle, "tbToolFilledRectangle",
         ToolbarImage::ToolFilledRectangle, "Filled rectangle", ToolFilledRectangle},
    };
    for (const auto& tool : tools) {
        QToolButton* b = button(tool.name, tool.image, tool.hint);
        this->*tool.member = b;
        toolButtons_->addButton(b, tool.tool);
    }
    tbToolPencil->setChecked(true);
    connect(itemButtons_, &QButtonGroup::idClicked, this,
            [this](int item) { game_->SetEditorItem(Square(item)); });
    connect(toolButtons_, &QButtonGroup::idClicked, this,
            [this](int tool) { game_->SetEditorTool(tool); });
    // The edit band is long: it gets a row of its own.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, tbEdit);
    tbEdit->hide();

    // The bands and the menu offer the toolbar toggles on a right click.
    pmToolbars = new QMenu(this);
    pmToolbars->setObjectName("pmToolbars");
    pmToolbars->addAction(actViewToolbarsStandard);
    pmToolbars->addAction(actViewToolbarsEdit);
    menuBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(menuBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmToolbars->popup(menuBar()->mapToGlobal(p)); });
}

void TfrmMain::CreateLevelsPanel() {
    splLevels = new QSplitter(Qt::Horizontal, this);
    splLevels->setObjectName("splLevels");
    splLevels->setChildrenCollapsible(false);

    pnlLevels = new QWidget(splLevels);
    pnlLevels->setObjectName("pnlLevels");
    auto* layout = new QVBoxLayout(pnlLevels);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlLevelsHeader = new QWidget(pnlLevels);
    pnlLevelsHeader->setObjectName("pnlLevelsHeader");
    pnlLevelsHeader->setAutoFillBackground(true);
    pnlLevelsHeader->setBackgroundRole(QPalette::Button);
    auto* header = new QHBoxLayout(pnlLevelsHeader);
    header->setContentsMargins(6, 2, 2, 2);
    lblLevels = new QLabel(QStringLiteral("Levels"), pnlLevelsHeader);
    lblLevels->setObjectName("lblLevels");
    SetTag(lblLevels, TagCaption);
    sbLevelsClose = new QToolButton(pnlLevelsHeader);
    sbLevelsClose->setObjectName("sbLevelsClose");
    SetTag(sbLevelsClose, TagHint);
    sbLevelsClose->setAutoRaise(true);
    sbLevelsClose->setIcon(style()->standardIcon(QStyle::SP_DockWidgetCloseButton));
    sbLevelsClose->setIconSize(QSize(12, 12));
    header->addWidget(lblLevels);
    header->addStretch();
    header->addWidget(sbLevelsClose);
    layout->addWidget(pnlLevelsHeader);

    lvLevels = new LevelListView(*game_, pnlLevels);
    lvLevels->setObjectName("lvLevels");
    SetTag(lvLevels, TagCaption);
    layout->addWidget(lvLevels);

    pbField->setParent(splLevels);
    splLevels->addWidget(pnlLevels);
    splLevels->addWidget(pbField);
    splLevels->setStretchFactor(0, 0);
    splLevels->setStretchFactor(1, 1);
    setCentralWidget(splLevels);
    pnlLevels->hide();

    connect(splLevels, &QSplitter::splitterMoved, this, [this] {
        if (!pnlLevels->isHidden()) levelsWidth_ = pnlLevels->width();
    });
    connect(sbLevelsClose, &QToolButton::clicked, actViewLevels, &QAction::trigger);
    connect(lvLevels, &LevelListView::levelActivated, this, &TfrmMain::GoToLevel);
    connect(lvLevels, &LevelListView::levelMoveRequested, this, [this](int from, int to) {
        LevelSet* set = game_->GetLevelSet();
        if (set == nullptr || from == to) return;
        set->MoveLevel(std::uint16_t(from), std::uint16_t(to));
        // The current level keeps being the same level at its new place.
        int current = game_->GetCurrentLevel();
        if (current == from) current = to;
        else if (from < current && current <= to) --current;
        else if (to <= current && current < from) ++current;
        if (current != game_->GetCurrentLevel()) game_->OpenLevel(current);
        Repaint();
        RefreshStatus(true);
    });
    // The level properties arrive with their dialog.
    if (auto* about = lvLevels->findChild<QAction*>("miLevelsListAbout")) about->setEnabled(false);
}

void TfrmMain::CreateStatusbar() {
    sbStatusbar = statusBar();
    sbStatusbar->setObjectName("sbStatusbar");
    sbStatusbar->setSizeGripEnabled(true);
    statusBar_ = std::make_unique<StatusBar>(sbStatusbar);
    sbStatusbar->hide();
}

void TfrmMain::CreateContextMenus() {
    pmField = new QMenu(this);
    pmField->setObjectName("pmField");
    pmField->addAction(actViewSkinLoad);
    pmField->addAction(actViewSkinLoadDefault);
    miFieldSkinRecent = pmField->addMenu(QStringLiteral("&Recent"));
    miFieldSkinRecent->setObjectName("miFieldSkinRecent");
    miFieldSkinRecentNone = new QAction(QStringLiteral("(none)"), this);
    miFieldSkinRecentNone->setObjectName("miFieldSkinRecentNone");
    miFieldSkinRecentNone->setEnabled(false);
    miFieldSkinRecent->addAction(miFieldSkinRecentNone);
    pmField->addSeparator();
    pmField->addAction(actViewSkinAbout);
    pbField->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pbField, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmField->popup(pbField->mapToGlobal(p)); });

    pmLevelsHeader = new QMenu(this);
    pmLevelsHeader->setObjectName("pmLevelsHeader");
    miLevelsHeaderClose = new QAction(QStringLiteral("Close"), this);
    miLevelsHeaderClose->setObjectName("miLevelsHeaderClose");
    SetTag(miLevelsHeaderClose, TagCaption);
    pmLevelsHeader->addAction(miLevelsHeaderClose);
    connect(miLevelsHeaderClose, &QAction::triggered, actViewLevels, &QAction::trigger);
    pnlLevelsHeader->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnlLevelsHeader, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        pmLevelsHeader->popup(pnlLevelsHeader->mapToGlobal(p));
    });

    pmStatusbar = new QMenu(this);
    pmStatusbar->setObjectName("pmStatusbar");
    pmStatusbar->addAction(actViewConfigStatusbar);
    miStatusbarClose = new QAction(QStringLiteral("Close"), this);
    miStatusbarClose->setObjectName("miStatusbarClose");
    SetTag(miStatusbarClose, TagCaption);
    pmStatusbar->addAction(miStatusbarClose);
    connect(miStatusbarClose, &QAction::triggered, actViewStatusbar, &QAction::trigger);
    sbStatusbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sbStatusbar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmStatusbar->popup(sbStatusbar->mapToGlobal(p)); });
}

void TfrmMain::ConnectCommands() {
    const std::pair<QAction*, void (TfrmMain::*)()> handlers[] = {
        {actGameChangePlayer, &TfrmMain::actGameChangePlayerExecute},
        {actGameModePlaying, &TfrmMain::actGameModePlayingExecute},
        {actGameModeEdit, &TfrmMain::actGameModeEditExecute},
        {actGameExit, &TfrmMain::actGameExitExecute},
        {actViewSkinLoad, &TfrmMain::actViewSkinLoadExecute},
        {actViewSkinLoadDefault, &TfrmMain::actViewSkinLoadDefaultExecute},
        {actViewSkinViewSource, &TfrmMain::actViewSkinViewSourceExecute},
        {actViewToolbarsStandard, &TfrmMain::actViewToolbarsStandardExecute},
        {actViewToolbarsEdit, &TfrmMain::actViewToolbarsEditExecute},
        {actViewLevels, &TfrmMain::actViewLevelsExecute},
        {actViewPosition, &TfrmMain::actViewPositionExecute},
        {actViewQuicksaves, &TfrmMain::actViewQuicksavesExecute},
        {actViewStatusbar, &TfrmMain::actViewStatusbarExecute},
        {actViewConfigStatusbar, &TfrmMain::actViewConfigStatusbarExecute},
        {actLevelSetOpen, &TfrmMain::actLevelSetOpenExecute},
        {actLevelSetNew, &TfrmMain::actLevelSetNewExecute},
        {actLevelSetSaveAs, &TfrmMain::actLevelSetSaveAsExecute},
        {actLevelSetClose, &TfrmMain::actLevelSetCloseExecute},
        {actLevelPrevious, &TfrmMain::actLevelPreviousExecute},
        {actLevelNext, &TfrmMain::actLevelNextExecute},
        {actLevelPreviousUnsolved, &TfrmMain::actLevelPreviousUnsolvedExecute},
        {actLevelNextUnsolved, &TfrmMain::actLevelNextUnsolvedExecute},
        {actLevelRandomUnsolved, &TfrmMain::actLevelRandomUnsolvedExecute},
        {actPositionOpen, &TfrmMain::actPositionOpenExecute},
        {actPositionImport, &TfrmMain::actPositionImportExecute},
        {actPositionSave, &TfrmMain::actPositionSaveExecute},
        {actPositionCopyBefore, &TfrmMain::actPositionCopyBeforeExecute},
        {actPositionCopyAfter, &TfrmMain::actPositionCopyAfterExecute},
        {actPositionCopyAll, &TfrmMain::actPositionCopyAllExecute},
        {actPositionPaste, &TfrmMain::actPositionPasteExecute},
        {actPositionOptimize, &TfrmMain::actPositionOptimizeExecute},
        {actPositionUndo, &TfrmMain::actPositionUndoExecute},
        {actPositionRedo, &TfrmMain::actPositionRedoExecute},
        {actPositionMultiUndo, &TfrmMain::actPositionMultiUndoExecute},
        {actPositionMultiRedo, &TfrmMain::actPositionMultiRedoExecute},
        {actPositionBackToStart, &TfrmMain::actPositionBackToStartExecute},
        {actPlaybackPlay, &TfrmMain::actPlaybackPlayExecute},
        {actPlaybackStop, &TfrmMain::actPlaybackStopExecute},
        {actHelpHelp, &TfrmMain::actHelpHelpExecute},
        {actQuicksaveSave, &TfrmMain::actQuicksaveSaveExecute},
        {actQuicksaveDelete, &TfrmMain::actQuicksaveDeleteExecute},
    };
    for (const auto& [action, handler] : handlers)
        connect(action, &QAction::triggered, this, handler);
}

void TfrmMain::ApplyWindowGeometry() {
    if (!GetSaveWindowPosition()) return;
    if (GetWindowMaximized()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    resize(GetWindowWidth(), GetWindowHeight());
    move(GetWindowLeft(), GetWindowTop());
}

void TfrmMain::OpenLevelSetAtStartup(const std::vector<std::string>& arguments) {
    std::unique_ptr<LevelSet> set;
    if (arguments.empty()) {
        const std::vector<std::string> paths = GetActiveLevelSet();
        if (paths.empty()) return;
        // Opening selects level 0, which overwrites the key.
        const int active = GetActiveLevel();
        if (OpenLevelSetFiles(set, paths) != LoadOk) return;
        InstallLevelSet(std::move(set));
        game_->OpenLevel(0);
        game_->OpenLevel(int(std::uint16_t(active)));
        return;
    }
    if (OpenLevelSetFiles(set, arguments) != LoadOk) return;
    SetActiveLevelSet(arguments);
    InstallLevelSet(std::move(set));
    game_->OpenLevel(0);
}

void TfrmMain::ApplyBoardContextMenuRule() {
    pbField->setContextMenuPolicy(GetRightClickUndo() ? Qt::PreventContextMenu
                                                      : Qt::CustomContextMenu);
}

void TfrmMain::BuildRecentSkinsMenus() {
    const bool shown = GetNrOfRecentSkins() != 0;
    miViewSkinRecent->menuAction()->setVisible(shown);
    miFieldSkinRecent->menuAction()->setVisible(shown);
    if (!shown) return;
    for (QAction* old : recentSkinCommands_) old->deleteLater();
    recentSkinCommands_.clear();
    miViewSkinRecent->clear();
    miFieldSkinRecent->clear();
    const std::vector<std::string> skins = GetRecentSkins();
    if (skins.empty()) {
        miViewSkinRecent->addAction(miViewSkinRecentNone);
        miFieldSkinRecent->addAction(miFieldSkinRecentNone);
        return;
    }
    for (std::size_t i = 0; i < skins.size(); ++i) {
        auto* command = new QAction(
            QStringLiteral("&%1: %2").arg(i + 1).arg(SkinName(skins[i])), this);
        command->setObjectName(QStringLiteral("actViewSkinRecent%1").arg(i + 1));
        connect(command, &QAction::triggered, this, [this, command] {
            // The entry's place is the digit after "&" in its caption.
            const QString caption = command->text();
            if (caption.size() >= 2 && caption[1].isDigit())
                LoadRecentSkin(caption[1].digitValue() - 1);
        });
        recentSkinCommands_.push_back(command);
        miViewSkinRecent->addAction(command);
        miFieldSkinRecent->addAction(command);
    }
}

void TfrmMain::BuildSolversMenu() {
    // Solver plug-ins are loaded by the solver host, which this program does not have yet;
    // until then the menu shows its "(none)" item.
    miLevelSolversNone->setEnabled(false);
}

void TfrmMain::ApplyVisualThemeRule() {
    // A themed style draws the bands itself; the classic look gets the sunken edges.
    const bool themed = style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
    const QString sheet = themed ? QString()
                                 : QStringLiteral("QToolBar { border: 1px solid palette(mid); }");
    for (QToolBar* band : {tbStandard, tbEdit}) band->setStyleSheet(sheet);
}

void TfrmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::StyleChange)
        ApplyVisualThemeRule();
    QMainWindow::changeEvent(event);
}

QMenu* TfrmMain::createPopupMenu() {
    auto* menu = new QMenu(this);
    menu->addActions(pmToolbars->actions());
    return menu;
}

void TfrmMain::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    setAcceptDrops(false);
    if (GetSaveWindowPosition()) {
        if (isMaximized()) {
            SetWindowMaximized(true);
        } else {
            SetWindowMaximized(false);
            SetWindowWidth(width());
            SetWindowHeight(height());
            SetWindowLeft(x());
            SetWindowTop(y());
        }
    }
    if (!pnlLevels->isHidden()) levelsWidth_ = pnlLevels->width();
    SetLevelsViewWidth(levelsWidth_);
    lvLevels->SaveColumnWidths();
}

// ---- Refreshing ----------------------------------------------------------------------

void TfrmMain::Repaint() { game_->Paint(); }

void TfrmMain::RefreshStatus(bool full) {
    statusBar_->Refresh(*game_, full);
    if (full) RefreshWindowTitle(this, *game_);
    if (frmGotoPosition) {
        const PlayingLevel* playing = game_->GetPlayingLevel();
        const int moves = playing ? playing->GetMoveCount() : 0;
        frmGotoPosition->SetPosition(moves + (playing ? playing->GetRedoCount() : 0), moves);
    }
}

void TfrmMain::RefreshLevelList() { lvLevels->RefreshLevelList(); }

void TfrmMain::FullRefresh() {
    Repaint();
    RefreshStatus(true);
    RefreshLevelList();
}

void TfrmMain::InstallLevelSet(std::unique_ptr<LevelSet> set) {
    // Quicksaves point into the levels of the set they were made in.
    quicksaves_.Clear();
    game_->SetLevelSet(std::move(set));
    if (frmQuicksave) frmQuicksave->Refresh(nullptr);
}

// ---- Enable rules ----------------------------------------------------------------------

void TfrmMain::UpdateActions() {
    if (updating_ || shutDown_) return;
    updating_ = true;
    actLevelPreviousUpdate();
    actLevelNextUpdate();
    actLevelRandomUnsolvedUpdate();
    actLevelSetSaveAsUpdate();
    actLevelSetCloseUpdate();
    actPlayingLevelCommandsUpdate();
    actPositionUndoUpdate();
    actPositionRedoUpdate();
    actPositionBackToStartUpdate();
    actPlaybackPlayUpdate();
    actPlaybackStopUpdate();
    actViewUpdate();
    for (QAction* pending : pendingCommands_) pending->setEnabled(false);
    updating_ = false;
}

void TfrmMain::actLevelPreviousUpdate() {
    const int current = game_->GetCurrentLevel();
    const bool enabled = game_->GetLevelCount() != -1 && current != -1 && current != 0;
    actLevelPrevious->setEnabled(enabled);
    actLevelPreviousUnsolved->setEnabled(enabled);
}

void TfrmMain::actLevelNextUpdate() {
    const int current = game_->GetCurrentLevel();
    const int count = game_->GetLevelCount();
    const bool enabled = count != -1 && current != -1 && current + 1 != count;
    actLevelNext->setEnabled(enabled);
    actLevelNextUnsolved->setEnabled(enabled);
}

void TfrmMain::actLevelRandomUnsolvedUpdate() {
    actLevelRandomUnsolved->setEnabled(game_->GetLevelCount() != -1 &&
                                       game_->GetCurrentLevel() != -1);
}

void TfrmMain::actLevelSetSaveAsUpdate() {
    actLevelSetSaveAs->setEnabled(game_->GetLevelCount() != -1);
}

void TfrmMain::actLevelSetCloseUpdate() {
    actLevelSetClose->setEnabled(game_->GetLevelCount() != -1);
}

void TfrmMain::actPlayingLevelCommandsUpdate() {
    const bool enabled = game_->GetCurrentLevel() != -1 && game_->GetMode() == ModePlay;
    for (QAction* a : {actPositionOpen, actPositionSave, actPositionCopyBefore,
                       actPositionCopyAfter, actPositionCopyAll, actPositionPaste,
                       actPositionOptimize, actQuicksaveSave, actQuicksaveDelete})
        a->setEnabled(enabled);
}

void TfrmMain::actPositionUndoUpdate() {
    const ActiveLevel* level = game_->GetActiveLevel();
    actPositionUndo->setEnabled(game_->GetCurrentLevel() != -1 && level && level->CanUndo());
}

void TfrmMain::actPositionRedoUpdate() {
    const ActiveLevel* level = game_->GetActiveLevel();
    actPositionRedo->setEnabled(game_->GetCurrentLevel() != -1 && level && level->CanRedo());
}

void TfrmMain::actPositionBackToStartUpdate() {
    const ActiveLevel* level = game_->GetActiveLevel();
    const bool hasLevel = game_->GetCurrentLevel() != -1;
    actPositionBackToStart->setEnabled(GetRememberMovesWhenBackToStart()
                                           ? hasLevel && level && level->CanUndo()
                                           : hasLevel);
}

void TfrmMain::actPlaybackPlayUpdate() {
    const ActiveLevel* level = game_->GetActiveLevel();
    actPlaybackPlay->setEnabled(game_->GetCurrentLevel() != -1 && game_->GetMode() == ModePlay &&
                                level && level->CanRedo() && !IsMoving());
}

void TfrmMain::actPlaybackStopUpdate() {
    actPlaybackStop->setEnabled(game_->GetCurrentLevel() != -1 &&
                                game_->GetMode() == ModePlay && IsMoving());
}

void TfrmMain::actViewUpdate() {
    actViewToolbarsStandard->setChecked(!tbStandard->isHidden());
    actViewToolbarsEdit->setChecked(!tbEdit->isHidden());
    actViewLevels->setChecked(!pnlLevels->isHidden());
    actViewStatusbar->setChecked(!sbStatusbar->isHidden());
    actViewPosition->setChecked(!frmGotoPosition.isNull());
    actViewQuicksaves->setChecked(!frmQuicksave.isNull());
    (game_->GetMode() == ModeEdit ? actGameModeEdit : actGameModePlaying)->setChecked(true);
}

bool TfrmMain::IsMoving() const { return tmrMove->isActive(); }
bool TfrmMain::IsUndoing() const { return tmrUndoMove->isActive(); }

// ---- Input ---------------------------------------------------------------------------

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the application: sees every event of the board and of the window.
    if (watched == pbField && HandleFieldMouse(event)) return true;
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::Wheel) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        if (type == QEvent::KeyPress) {
            // Keys for the menu bar while it is being worked with the keyboard stay its own.
            if (qobject_cast<QMenuBar*>(watched) && static_cast<QWidget*>(watched)->hasFocus())
                return false;
            return HandleKey(static_cast<QKeyEvent*>(event));
        }
        // The level list scrolls with the wheel like any list.
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == lvLevels || lvLevels->isAncestorOf(widget)) return false;
        return HandleWheel(static_cast<QWheelEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmMain::HandleKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up: StepKey(MoveUp); break;
    case Qt::Key_Left: StepKey(MoveLeft); break;
    case Qt::Key_Right: StepKey(MoveRight); break;
    case Qt::Key_Down: StepKey(MoveDown); break;
    case Qt::Key_U: RunCommand(actPositionUndo); break;
    case Qt::Key_R: RunCommand(actPositionRedo); break;
    case Qt::Key_B: RunCommand(actLevelNext); break;
    case Qt::Key_Z: RunCommand(actLevelPrevious); break;
    case Qt::Key_F3: RunCommand(actLevelChoose); break;
    default: return false;
    }
    return true;
}

bool TfrmMain::HandleWheel(QWheelEvent* event) {
    wheelDelta_ += event->angleDelta().y();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    while (wheelDelta_ <= -WheelStep) {
        wheelDelta_ += WheelStep;
        RunCommand(ctrl ? actPositionMultiUndo : actPositionUndo);
    }
    while (wheelDelta_ >= WheelStep) {
        wheelDelta_ -= WheelStep;
        RunCommand(ctrl ? actPositionMultiRedo : actPositionRedo);
    }
    return true;
}

void TfrmMain::RunCommand(QAction* command) {
    UpdateActions();
    if (command->isEnabled()) command->trigger();
}

void TfrmMain::StepKey(std::int32_t direction) {
    if (IsMoving() || IsUndoing()) {
        StopTimers();
        return;
    }
    const std::int32_t result = game_->Step(direction);
    Repaint();
    RefreshStatus(false);
    if (result & MoveSolved) LevelFinished();
}

bool TfrmMain::HandleFieldMouse(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton) return false;
        pressX_ = at.x();
        pressY_ = at.y();
        SetFieldCursor(at.x(), at.y());
        return true;
    }
    if (type == QEvent::MouseMove) {
        SetFieldCursor(at.x(), at.y());
        return false;
    }
    if (mouse->button() == Qt::RightButton) {
        if (GetRightClickUndo()) RunCommand(actPositionUndo);
        return false;
    }
    if (mouse->button() != Qt::LeftButton || pressX_ == -1) return false;
    if ((IsMoving() || IsUndoing()) && playbackKind_ == PlaybackPlay) {
        StopTimers();
    } else {
        if (game_->Click(pressX_, pressY_, at.x(), at.y())) StartPlayback(PlaybackMouse);
        else Repaint();
        if (game_->GetMode() == ModeEdit) ShowEditorItem();
    }
    pressX_ = pressY_ = -1;
    SetFieldCursor(at.x(), at.y());
    return true;
}

void TfrmMain::SetFieldCursor(int x, int y) {
    pbField->setCursor(game_->GetSkin().CursorShape(game_->PointerState(pressX_, pressY_, x, y)));
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptDrops() || !event->mimeData()->hasUrls()) return;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
}

void TfrmMain::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.push_back(PathFromQString(url.toLocalFile()));
    if (paths.empty()) return;
    event->acceptProposedAction();
    OpenDroppedFiles(paths);
}

void TfrmMain::OpenDroppedFiles(const std::vector<std::string>& paths) {
    std::unique_ptr<LevelSet> set;
    if (OpenLevelSetFiles(set, paths) == LoadOk) {
        SetActiveLevelSet(paths);
        InstallLevelSet(std::move(set));
        game_->OpenLevel(0);
    }
    FullRefresh();
}

// ---- Playback ------------------------------------------------------------------------

void TfrmMain::StopTimers() {
    tmrMove->stop();
    tmrUndoMove->stop();
    playbackKind_ = PlaybackNone;
}

void TfrmMain::StartPlayback(int kind) {
    const int speed = PlaybackSpeedOf(kind);
    playbackKind_ = kind;
    if (speed >= InstantPlaybackSpeed) {
        for (;;) {
            const std::int32_t result = game_->RedoStep();
            if (result & MoveSolved) {
                Repaint();
                RefreshStatus(false);
                LevelFinished();
            }
            if (result == 0 || (result & MoveGroupLast)) break;
        }
        playbackKind_ = PlaybackNone;
        Repaint();
        RefreshStatus(false);
    } else {
        tmrMove->setInterval(PlaybackInterval(speed));
        tmrMove->start();
    }
    actPlaybackPlayUpdate();
    actPlaybackStopUpdate();
}

void TfrmMain::tmrMoveTimer() {
    const std::int32_t result = game_->RedoStep();
    Repaint();
    RefreshStatus(false);
    if (result == 0 || ((result & MoveGroupLast) && playbackKind_ == PlaybackGroupRedo)) {
        tmrMove->stop();
        playbackKind_ = PlaybackNone;
    }
    if (result & MoveSolved) {
        tmrMove->stop();
        LevelFinished();
        playbackKind_ = PlaybackNone;
    }
}

void TfrmMain::StartUndoPacing() {
    const int speed = GetPlaybackSpeedUndo();
    if (speed >= InstantPlaybackSpeed) {
        for (;;) {
            const std::int32_t record = game_->UndoStep();
            if (record & MoveSolved) {
                Repaint();
                RefreshStatus(false);
                LevelFinished();
            }
            if (record == 0 || (record & MoveGroupFirst)) break;
        }
        Repaint();
        RefreshStatus(false);
    } else {
        tmrUndoMove->setInterval(PlaybackInterval(speed));
        tmrUndoMove->start();
    }
}

void TfrmMain::tmrUndoMoveTimer() {
    tmrMove->stop();
    const std::int32_t record = game_->UndoStep();
    Repaint();
    RefreshStatus(false);
    if (record == 0 || (record & MoveGroupFirst)) tmrUndoMove->stop();
}

// ---- Levels --------------------------------------------------------------------------

bool TfrmMain::EditedLevelModified() const {
    // The level editor, which keeps unapplied changes, arrives with its own part of the
    // program; until then an edited level is never modified.
    return false;
}

bool TfrmMain::ApplyChangesPrompt() {
    if (game_->GetMode() != ModeEdit || !EditedLevelModified()) return false;
    const auto answer = QMessageBox::question(this, Title(),
                                              ToQString(TranslateMessage("frmMain_sApplyChanges")),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) actLevelApplyChanges->trigger();
    return answer == QMessageBox::Yes;
}

void TfrmMain::GoToLevel(int index) {
    ApplyChangesPrompt();
    game_->OpenLevel(index);
    RefreshLevelList();
    RefreshStatus(true);
    Repaint();
}

std::vector<bool> TfrmMain::SolvedLevels() const {
    std::unordered_set<std::uint32_t> solved;
    for (const PositionData& record : ReadPositions(PlayerFile(*game_)))
        if (record.solved) solved.insert(record.levelCrc);
    const LevelSet* set = game_->GetLevelSet();
    std::vector<bool> result(set ? set->GetCount() : 0, false);
    if (solved.empty()) return result;
    for (std::size_t k = 0; k < result.size(); ++k)
        if (const StoredLevel* level = set->GetLevel(std::uint16_t(k)))
            result[k] = solved.count(level->BoardChecksum()) != 0;
    return result;
}

void TfrmMain::actLevelPreviousExecute() {
    if (game_->GetLevelCount() == -1) return;
    const int current = game_->GetCurrentLevel();
    if (current == -1) GoToLevel(0);
    else if (current - 1 >= 0) GoToLevel(current - 1);
}

void TfrmMain::actLevelNextExecute() {
    const int count = game_->GetLevelCount();
    if (count == -1) return;
    const int current = game_->GetCurrentLevel();
    if (current == -1) GoToLevel(0);
    else if (current + 1 < count) GoToLevel(current + 1);
}

void TfrmMain::actLevelPreviousUnsolvedExecute() {
    if (game_->GetLevelCount() == -1) return;
    const int current = game_->GetCurrentLevel();
    if (current == -1) return GoToLevel(0);
    const std::vector<bool> solved = SolvedLevels();
    for (int k = current - 1; k >= 0; --k)
        if (!solved[std::size_t(k)]) return GoToLevel(k);
}

void TfrmMain::actLevelNextUnsolvedExecute() {
    const int count = game_->GetLevelCount();
    if (count == -1) return;
    const int current = game_->GetCurrentLevel();
    if (current == -1) return GoToLevel(0);
    const std::vector<bool> solved = SolvedLevels();
    for (int k = current + 1; k < count; ++k)
        if (!solved[std::size_t(k)]) return GoToLevel(k);
}

void TfrmMain::actLevelRandomUnsolvedExecute() {
    const int count = game_->GetLevelCount();
    if (count == -1) return;
    if (game_->GetCurrentLevel() == -1) return GoToLevel(0);
    const std::vector<bool> solved = SolvedLevels();
    if (std::find(solved.begin(), solved.end(), false) == solved.end()) return;
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    int k = 0;
    do k = int(random() % std::uint32_t(count));
    while (solved[std::size_t(k)]);
    GoToLevel(k);
}

void TfrmMain::LevelFinished() {
    PlayingLevel* playing = game_->GetPlayingLevel();
    if (playing != nullptr && playing->GetStoredLevel() != nullptr) {
        const std::vector<PositionData> records = PositionsOfLevel(
            ReadPositions(PlayerFile(*game_)), playing->GetStoredLevel()->BoardChecksum());
        const MovesPushes byMoves = BestByMoves(records);
        const MovesPushes byPushes = BestByPushes(records);
        const auto moves = std::uint32_t(playing->GetMoveCount());
        const auto pushes = std::uint32_t(playing->GetPushCount());
        switch (GetWhenSaveSolution()) {
        case 1: AskNameAndSave(); break;
        case 2:
            if (ImprovesOn(byMoves, byPushes, moves, pushes)) AskNameAndSave();
            break;
        case 3: {
            const QString question = ToQString(TranslateMessage("frmMain_sLevelFinishQuestion1")) +
                                     QStringLiteral("\n\n") +
                                     ToQString(TranslateMessage("frmMain_sLevelFinishQuestion2"));
            const auto answer =
                QMessageBox::question(this, Title(), question, QMessageBox::Yes | QMessageBox::No);
            if (answer == QMessageBox::Yes) AskNameAndSave();
            break;
        }
        default: break;
        }
    }
    if (GetAutoLevelAdvance()) {
        const int next = game_->GetCurrentLevel() + 1;
        GoToLevel(next < game_->GetLevelCount() ? next : 0);
    } else {
        RefreshStatus(true);
    }
}

void TfrmMain::AskNameAndSave() {
    if (std::optional<std::string> name = TfrmEnterPositionName::AskPositionName(this))
        SavePositionAs(*name);
}

bool TfrmMain::SavePositionAs(const std::string& name) {
    const StoreResult result = SavePosition(game_->GetPlayingLevel(), name, PlayerFile(*game_));
    if (result == StoreResult::Failed) {
        QMessageBox box(QMessageBox::Warning, Title(),
                        ToQString(TranslateMessage("frmMain_sSaveFailed")), QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    RefreshStatus(true);
    return true;
}

void TfrmMain::ShowMessage(const char* key) {
    QMessageBox box(QMessageBox::Information, Title(), ToQString(TranslateMessage(key)),
                    QMessageBox::Ok, this);
    box.exec();
}

// ---- Modes ---------------------------------------------------------------------------

Square TfrmMain::PressedItem() const {
    const int id = itemButtons_->checkedId();
    return id < 0 ? None : Square(id);
}

void TfrmMain::ShowEditorItem() {
    if (QAbstractButton* button = itemButtons_->button(game_->GetEditorItem()))
        button->setChecked(true);
}

void TfrmMain::SetMode(std::uint8_t mode) {
    if (mode == ModePlay) {
        ApplyChangesPrompt();
        game_->SetMode(ModePlay);
        lvLevels->SetReorderEnabled(false);
    } else {
        game_->SetMode(ModeEdit);
        game_->SetEditorItem(PressedItem());
        if (tbEdit->isHidden()) actViewToolbarsEdit->trigger();
        lvLevels->SetReorderEnabled(true);
    }
    Repaint();
    RefreshStatus(true);
    actViewUpdate();
}

void TfrmMain::actGameModePlayingExecute() { SetMode(ModePlay); }
void TfrmMain::actGameModeEditExecute() { SetMode(ModeEdit); }

void TfrmMain::actGameChangePlayerExecute() {
    ChangePlayer(*game_, this, [this] { RefreshStatus(true); });
}

void TfrmMain::actGameExitExecute() { close(); }

// ---- View ----------------------------------------------------------------------------

void TfrmMain::actViewSkinLoadExecute() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(PathToQString(GetSkinsFolder()));
    dialog.setNameFilters(
        {ToQString(TranslateMessage("frmMain_sFileTypeSKN")) + QStringLiteral(" (*.ini)"),
         ToQString(TranslateMessage("frmMain_sFileTypeALL")) + QStringLiteral(" (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    game_->LoadSkin(PathFromQString(dialog.selectedFiles().front()));
    Repaint();
    RefreshStatus(true);
    BuildRecentSkinsMenus();
}

void TfrmMain::actViewSkinLoadDefaultExecute() {
    game_->LoadSkin(GetDefaultSkinPath());
    Repaint();
    RefreshStatus(true);
    BuildRecentSkinsMenus();
}

void TfrmMain::LoadRecentSkin(int position) {
    const std::vector<std::string> skins = GetRecentSkins();
    if (position < 0 || position >= int(skins.size())) return;
    game_->LoadSkin(skins[std::size_t(position)]);
    Repaint();
    RefreshStatus(true);
    BuildRecentSkinsMenus();
}

void TfrmMain::actViewSkinViewSourceExecute() {
    // The desktop opens an .ini file in the user's text editor, without waiting for it.
    const std::string path = game_->GetSkin().GetPath();
    if (!path.empty()) QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(path)));
}

void TfrmMain::actViewToolbarsStandardExecute() {
    const bool show = tbStandard->isHidden();
    tbStandard->setVisible(show);
    const int bits = GetToolbarsVisible();
    SetToolbarsVisible(show ? bits | ToolbarStandard : bits & ~ToolbarStandard);
    actViewUpdate();
}

void TfrmMain::actViewToolbarsEditExecute() {
    const bool show = tbEdit->isHidden();
    tbEdit->setVisible(show);
    const int bits = GetToolbarsVisible();
    SetToolbarsVisible(show ? bits | ToolbarEdit : bits & ~ToolbarEdit);
    actViewUpdate();
}

void TfrmMain::actViewLevelsExecute() {
    const bool show = pnlLevels->isHidden();
    if (!show) levelsWidth_ = pnlLevels->width();
    pnlLevels->setVisible(show);
    if (show) {
        const int total = splLevels->width();
        splLevels->setSizes({levelsWidth_, std::max(1, total - levelsWidth_)});
    }
    SetLeftLevelView(show);
    actViewUpdate();
}

void TfrmMain::actViewStatusbarExecute() {
    const bool show = sbStatusbar->isHidden();
    sbStatusbar->setVisible(show);
    SetStatusbarVisible(show);
    RefreshStatus(true);
    actViewUpdate();
}

void TfrmMain::actViewConfigStatusbarExecute() {
    TfrmConfigStatusbar frmConfigStatusbar(this);
    if (frmConfigStatusbar.exec() == QDialog::Accepted) RefreshStatus(true);
}

QPoint TfrmMain::PositionWindowPlace(QWidget* window) const {
    const QRect main = geometry();
    const int statusHeight = sbStatusbar->isHidden() ? 0 : sbStatusbar->height();
    return {main.left() + main.width() - window->width() - 16,
            main.top() + main.height() - window->height() - statusHeight - 16};
}

void TfrmMain::actViewPositionExecute() {
    if (frmGotoPosition) {
        frmGotoPosition->deleteLater();
        frmGotoPosition = nullptr;
    } else {
        frmGotoPosition = new TfrmGotoPosition(this);
        connect(frmGotoPosition, &TfrmGotoPosition::positionChosen, this, &TfrmMain::GoToPosition);
        connect(frmGotoPosition, &TfrmGotoPosition::closeRequested, actViewPosition,
                &QAction::trigger);
        frmGotoPosition->move(PositionWindowPlace(frmGotoPosition));
        frmGotoPosition->show();
        RefreshStatus(true);
    }
    actViewUpdate();
}

void TfrmMain::GoToPosition(int moves) {
    PlayingLevel* playing = game_->GetPlayingLevel();
    if (playing == nullptr) return;
    while (playing->GetMoveCount() != moves) {
        const int m = playing->GetMoveCount();
        if (m < moves - 1) {
            if (game_->RedoStep() == 0) break;
        } else if (m == moves - 1) {
            actPositionRedoExecute();
            break;
        } else if (m > moves + 1) {
            if (game_->UndoStep() == 0) break;
        } else {
            actPositionUndoExecute();
            break;
        }
    }
}

void TfrmMain::actViewQuicksavesExecute() {
    if (frmQuicksave) {
        frmQuicksave->deleteLater();
        frmQuicksave = nullptr;
    } else {
        frmQuicksave = new TfrmQuicksave(actQuicksaveSave, actQuicksaveDelete, this);
        connect(frmQuicksave, &TfrmQuicksave::closeRequested, actViewQuicksaves, &QAction::trigger);
        frmQuicksave->Refresh(game_->GetPlayingLevel() ? &quicksaves_ : nullptr);
        const QRect main = geometry();
        const int coolBar = centralWidget()->geometry().top();
        frmQuicksave->move(main.left() + main.width() - frmQuicksave->width() - 16,
                           main.top() + coolBar + 16);
        frmQuicksave->show();
    }
    actViewUpdate();
}

void TfrmMain::actQuicksaveSaveExecute() {
    const PlayingLevel* playing = game_->GetPlayingLevel();
    if (playing == nullptr) return;
    quicksaves_.Add(*playing);
    if (frmQuicksave) frmQuicksave->Refresh(&quicksaves_);
}

void TfrmMain::actQuicksaveDeleteExecute() {
    if (!frmQuicksave || game_->GetPlayingLevel() == nullptr) return;
    const int selected = frmQuicksave->SelectedIndex();
    if (selected < 0) return;
    quicksaves_.Delete(selected);
    frmQuicksave->Refresh(&quicksaves_);
}

// ---- Level set -----------------------------------------------------------------------

void TfrmMain::actLevelSetOpenExecute() {
    OpenLevelSetChoice choice;
    if (!RunOpenLevelSetDialog(this, choice)) return;
    std::unique_ptr<LevelSet> set;
    const int result = LoadChosenLevelSet(choice, set);
    if (result == LoadOk) {
        SetActiveLevelSet(choice.paths);
        InstallLevelSet(std::move(set));
        game_->OpenLevel(0);
    } else {
        ShowLoadResultMessage(this, result);
    }
    FullRefresh();
}

void TfrmMain::actLevelSetNewExecute() {
    auto set = std::make_unique<LevelSet>();
    if (StoredLevel* level = set->AddEmptyLevel()) level->SetDefaultName();
    InstallLevelSet(std::move(set));
    SetMode(ModeEdit);
    game_->OpenLevel(0);
    SetActiveLevelSet(std::string());
    FullRefresh();
}

void TfrmMain::actLevelSetSaveAsExecute() {
    if (const LevelSet* set = game_->GetLevelSet()) RunSaveLevelSetDialog(this, *set);
}

void TfrmMain::actLevelSetCloseExecute() {
    InstallLevelSet(nullptr);
    SetActiveLevelSet(std::string());
    FullRefresh();
}

// ---- Positions -----------------------------------------------------------------------

void TfrmMain::actPositionOpenExecute() {
    PlayingLevel* playing = game_->GetPlayingLevel();
    if (playing == nullptr || playing->GetStoredLevel() == nullptr) return;
    const StoredLevel& stored = *playing->GetStoredLevel();
    const std::optional<std::string> text = TfrmOpenPosition::ChoosePosition(
        this, stored.BoardChecksum(), stored.GetName(), game_->GetPlayerName());
    if (!text) return;
    game_->BackToStart();
    const std::int32_t result = game_->PlayMoves(*text);
    Repaint();
    RefreshStatus(false);
    if (result & MoveSolved) LevelFinished();
}

void TfrmMain::actPositionImportExecute() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    const QStringList filters = {
        ToQString(TranslateMessage("frmMain_sFileTypeSAV")) + QStringLiteral(" (*.sav *.SAV)"),
        ToQString(TranslateMessage("frmMain_sFileTypeXHT")) + QStringLiteral(" (*.xht *.XHT)"),
        ToQString(TranslateMessage("frmMain_sFileTypeALL")) + QStringLiteral(" (*)"),
    };
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.back());
    if (dialog.exec() != QDialog::Accepted) return;
    std::vector<std::string> paths;
    for (const QString& path : dialog.selectedFiles()) paths.push_back(PathFromQString(path));
    // Text solutions are matched against the open set; without one only movies and
    // position files can be imported.
    static const LevelSet noLevels;
    const LevelSet* set = game_->GetLevelSet();
    const std::vector<ImportFileOutcome> outcomes =
        ImportPositionFiles(set ? *set : noLevels, paths, GetGeneralPositionFilePath());
    bool unwritten = false;
    for (const ImportFileOutcome& outcome : outcomes)
        unwritten = unwritten || outcome.outcome.result == ImportNotWritten;
    if (unwritten) {
        QMessageBox box(QMessageBox::Warning, Title(),
                        ToQString(TranslateMessage("frmMain_sSaveFailed")), QMessageBox::Ok, this);
        box.exec();
    }
    RefreshStatus(true);
}

void TfrmMain::actPositionSaveExecute() {
    if (game_->GetPlayingLevel() == nullptr) return;
    AskNameAndSave();
}

void TfrmMain::actPositionCopyBeforeExecute() {
    if (const PlayingLevel* playing = game_->GetPlayingLevel())
        QGuiApplication::clipboard()->setText(ToQString(MovesBeforeCurrentPosition(*playing)));
}

void TfrmMain::actPositionCopyAfterExecute() {
    if (const PlayingLevel* playing = game_->GetPlayingLevel())
        QGuiApplication::clipboard()->setText(ToQString(MovesAfterCurrentPosition(*playing)));
}

void TfrmMain::actPositionCopyAllExecute() {
    if (const PlayingLevel* playing = game_->GetPlayingLevel())
        QGuiApplication::clipboard()->setText(ToQString(AllMoves(*playing)));
}

void TfrmMain::actPositionPasteExecute() {
    if (game_->GetPlayingLevel() == nullptr) return;
    game_->PlayMoves("*" + FromQString(QGuiApplication::clipboard()->text()));
    Repaint();
    RefreshStatus(false);
}

void TfrmMain::actPositionOptimizeExecute() {
    PlayingLevel* playing = game_->GetPlayingLevel();
    if (playing == nullptr) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool optimized = playing->Optimize(
        GetMousePushing(), PlayingLevel::PushOptimize(GetMousePushingOptimize() == 1 ? 1 : 0));
    QApplication::restoreOverrideCursor();
    if (!optimized) {
        ShowMessage("frmMain_sOptimizerFailed");
        return;
    }
    Repaint();
    RefreshStatus(false);
}

void TfrmMain::Undo(bool group) {
    const bool paced = group && GetPlaybackSpeedUndo() >= InstantPlaybackSpeed;
    const std::int32_t record = game_->UndoStep();
    if (!paced) {
        Repaint();
        RefreshStatus(false);
    }
    if (!group) return;
    if ((record & MoveGroupFirst) || !(record & (MoveGroupLast | MoveGroupInner))) {
        Repaint();
        RefreshStatus(false);
    } else {
        StartUndoPacing();
    }
}

void TfrmMain::Redo(bool group) {
    const bool paced = group && GetPlaybackSpeedUndo() >= InstantPlaybackSpeed;
    const int level = game_->GetCurrentLevel();
    const std::int32_t result = game_->RedoStep();
    if (!paced) {
        Repaint();
        RefreshStatus(false);
    }
    if (result & MoveSolved) LevelFinished();
    if (!group) return;
    if ((result & MoveGroupLast) || !(result & (MoveGroupFirst | MoveGroupInner)) ||
        game_->GetCurrentLevel() != level) {
        Repaint();
        RefreshStatus(false);
    } else {
        StartPlayback(PlaybackGroupRedo);
    }
}

void TfrmMain::actPositionUndoExecute() { Undo(GetMultiUndo()); }
void TfrmMain::actPositionRedoExecute() { Redo(GetMultiUndo()); }
void TfrmMain::actPositionMultiUndoExecute() { Undo(!GetMultiUndo()); }
void TfrmMain::actPositionMultiRedoExecute() { Redo(!GetMultiUndo()); }

void TfrmMain::actPositionBackToStartExecute() {
    game_->BackToStart();
    Repaint();
    RefreshStatus(false);
}

void TfrmMain::actPlaybackPlayExecute() { StartPlayback(PlaybackPlay); }

void TfrmMain::actPlaybackStopExecute() {
    tmrMove->stop();
    playbackKind_ = PlaybackNone;
    actPlaybackPlayUpdate();
    actPlaybackStopUpdate();
}

// ---- Help ----------------------------------------------------------------------------

void TfrmMain::actHelpHelpExecute() {
    const std::string page = GetDocumentationFolder() + "index.html";
    if (QFileInfo::exists(PathToQString(page)))
        QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(page)));
}

}  // namespace bw
