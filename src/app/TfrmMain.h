// The main window: menus, toolbars, level list, board and status bar around the one board
// controller of the run. Every user action is a command (QAction named act...); its enable
// rule (act...Update) is evaluated whenever the program is idle.
#pragma once

#include "platform/Folders.h"
#include "positions/PositionStore.h"
#include "view/SoundPlayer.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QButtonGroup;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace bw {

class Game;
class LevelListView;
class LevelSet;
class PaintSurface;
class StatusBar;
class TfrmGotoPosition;
class TfrmQuicksave;

class TfrmMain : public QMainWindow {
    Q_OBJECT

public:
    // Start-up: the configuration is started with the system's values (storage mode,
    // first-run defaults), the window translated and laid out, the level set opened from
    // the arguments (level files opened as one set) or from ActiveLevelSet. Without a sound
    // player the system's is used.
    explicit TfrmMain(const SystemValues& system, std::vector<std::string> arguments = {},
                      std::unique_ptr<SoundPlayer> sounds = nullptr, QWidget* parent = nullptr);
    // Shutdown: window geometry (when kept) and the level list widths are written.
    ~TfrmMain() override;

    Game& GetGame() { return *game_; }
    const PositionManager& Quicksaves() const { return quicksaves_; }

    // Makes the level current, after the apply-changes prompt of edit mode.
    void GoToLevel(int index);
    // A level was solved: save the solution as WhenSaveSolution asks, then advance when
    // AutoLevelAdvance.
    void LevelFinished();
    // Replays the redo list at the speed of the kind (PlaybackMouse, ...Play, ...GroupRedo).
    void StartPlayback(int kind);
    int PlaybackKind() const { return playbackKind_; }
    // Whether the forward timer runs (the "moving" of the enable rules).
    bool IsMoving() const;
    bool IsUndoing() const;
    // Status bar panels; with full also the window title and the slow panels.
    void RefreshStatus(bool full);
    void RefreshLevelList();
    // The enable rules of every command, run when the program is idle.
    void UpdateActions();
    // Opens the dropped files as one set.
    void OpenDroppedFiles(const std::vector<std::string>& paths);

    // ---- Components (names as in the language files) ---------------------------------
    // Game
    QAction* actGameChangePlayer;
    QAction* actGameModePlaying;
    QAction* actGameModeEdit;
    QAction* actGameSettings;
    QAction* actGameExit;
    // View
    QAction* actViewSkinLoad;
    QAction* actViewSkinLoadDefault;
    QAction* actViewSkinViewSource;
    QAction* actViewSkinAbout;
    QAction* actViewToolbarsStandard;
    QAction* actViewToolbarsEdit;
    QAction* actViewLevels;
    QAction* actViewPosition;
    QAction* actViewQuicksaves;
    QAction* actViewStatusbar;
    QAction* actViewConfigStatusbar;
    // Level set
    QAction* actLevelSetOpen;
    QAction* actLevelSetNew;
    QAction* actLevelSetSaveAs;
    QAction* actLevelSetClose;
    QAction* actLevelSetAbout;
    // Level
    QAction* actLevelPrevious;
    QAction* actLevelNext;
    QAction* actLevelChoose;
    QAction* actLevelPreviousUnsolved;
    QAction* actLevelNextUnsolved;
    QAction* actLevelRandomUnsolved;
    QAction* actLevelAbout;
    QAction* actLevelNew;
    QAction* actLevelDelete;
    QAction* actLevelApplyChanges;
    QAction* actLevelCopy;
    QAction* actLevelPaste;
    QAction* actLevelModifyResize;
    QAction* actLevelModifyRotate;
    QAction* actLevelModifyFlip;
    QAction* actLevelScrollUp;
    QAction* actLevelScrollDown;
    QAction* actLevelScrollLeft;
    QAction* actLevelScrollRight;
    QAction* actLevelMoveUp;
    QAction* actLevelMoveDown;
    // Position
    QAction* actPositionOpen;
    QAction* actPositionSave;
    QAction* actPositionImport;
    QAction* actPositionCopyBefore;
    QAction* actPositionCopyAfter;
    QAction* actPositionCopyAll;
    QAction* actPositionPaste;
    QAction* actPositionMacroPlay;
    QAction* actPositionMacroRecord;
    QAction* actPositionMacroStop;
    QAction* actPositionOptimize;
    QAction* actPositionUndo;
    QAction* actPositionRedo;
    QAction* actPositionMultiUndo;
    QAction* actPositionMultiRedo;
    QAction* actPositionBackToStart;
    // Playback, help, quicksaves
    QAction* actPlaybackPlay;
    QAction* actPlaybackStop;
    QAction* actHelpHelp;
    QAction* actHelpAbout;
    QAction* actQuicksaveSave;
    QAction* actQuicksaveDelete;

    // Menus
    QMenu* miGame;
    QMenu* miGameMode;
    QMenu* miView;
    QMenu* miViewSkin;
    QMenu* miViewSkinRecent;
    QAction* miViewSkinRecentNone;
    QMenu* miViewToolbars;
    QMenu* miLevelSet;
    QMenu* miLevel;
    QMenu* miLevelSolvers;
    QAction* miLevelSolversNone;
    QMenu* miLevelModify;
    QMenu* miLevelScroll;
    QMenu* miLevelMove;
    QMenu* miPosition;
    QMenu* miPositionCopy;
    QMenu* miPositionMacro;
    QMenu* miPlayback;
    QMenu* miHelp;
    QAction* miGameChangePlayerSeparator;
    // Context menus
    QMenu* pmField;
    QMenu* miFieldSkinRecent;
    QAction* miFieldSkinRecentNone;
    QMenu* pmLevelsHeader;
    QAction* miLevelsHeaderClose;
    QMenu* pmStatusbar;
    QAction* miStatusbarClose;
    QMenu* pmToolbars;

    // Bands, panels, board
    QToolBar* tbStandard;
    QAction* tbStandardChangePlayerSeparator;
    QToolBar* tbEdit;
    QToolButton* tbItemNone;
    QToolButton* tbItemGround;
    QToolButton* tbItemStore;
    QToolButton* tbItemObject;
    QToolButton* tbItemObjectStore;
    QToolButton* tbItemMover;
    QToolButton* tbItemMoverStore;
    QToolButton* tbItemWall;
    QToolButton* tbToolPencil;
    QToolButton* tbToolDropper;
    QToolButton* tbToolFill;
    QToolButton* tbToolLine;
    QToolButton* tbToolRectangle;
    QToolButton* tbToolFilledRectangle;
    QSplitter* splLevels;
    QWidget* pnlLevels;
    QWidget* pnlLevelsHeader;
    QLabel* lblLevels;
    QToolButton* sbLevelsClose;
    LevelListView* lvLevels;
    PaintSurface* pbField;
    QStatusBar* sbStatusbar;
    QTimer* tmrMove;
    QTimer* tmrUndoMove;
    // The two non-modal windows, present only while their View command is on.
    QPointer<TfrmGotoPosition> frmGotoPosition;
    QPointer<TfrmQuicksave> frmQuicksave;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    // Building the window.
    void CreateCommands();
    void CreateMenus();
    void CreateToolbars();
    void CreateLevelsPanel();
    void CreateStatusbar();
    void CreateContextMenus();
    void ConnectCommands();
    QAction* MakeCommand(const char* name, const char* category, const char* caption,
                         int tag);

    // Start-up steps.
    void ApplyWindowGeometry();
    void OpenLevelSetAtStartup(const std::vector<std::string>& arguments);
    void ApplyBoardContextMenuRule();
    void BuildRecentSkinsMenus();
    void BuildSolversMenu();
    void ApplyVisualThemeRule();
    void Shutdown();

    // Board and input.
    void Repaint();
    bool HandleKey(QKeyEvent* event);
    bool HandleWheel(QWheelEvent* event);
    bool HandleFieldMouse(QEvent* event);
    void SetFieldCursor(int x, int y);
    void StepKey(std::int32_t direction);
    // Runs a command from a key: its rule is evaluated first.
    void RunCommand(QAction* command);
    void StopTimers();
    void tmrMoveTimer();
    void tmrUndoMoveTimer();
    void StartUndoPacing();
    bool ApplyChangesPrompt();
    bool EditedLevelModified() const;
    void SetMode(std::uint8_t mode);
    Square PressedItem() const;
    void ShowEditorItem();
    // Replaces the level set (or closes it with nullptr); the quicksaves of the old set go.
    void InstallLevelSet(std::unique_ptr<LevelSet> set);
    void FullRefresh();
    // The levels of the set the current player has solved, by index.
    std::vector<bool> SolvedLevels() const;
    // Saves the played level under a name into the player's file; false (with the message
    // shown) when the file could not be written.
    bool SavePositionAs(const std::string& name);
    void AskNameAndSave();
    void ShowMessage(const char* key);
    void LoadRecentSkin(int position);
    void GoToPosition(int moves);
    QPoint PositionWindowPlace(QWidget* window) const;

    // Command handlers.
    void actGameChangePlayerExecute();
    void actGameModePlayingExecute();
    void actGameModeEditExecute();
    void actGameExitExecute();
    void actViewSkinLoadExecute();
    void actViewSkinLoadDefaultExecute();
    void actViewSkinViewSourceExecute();
    void actViewToolbarsStandardExecute();
    void actViewToolbarsEditExecute();
    void actViewLevelsExecute();
    void actViewPositionExecute();
    void actViewQuicksavesExecute();
    void actViewStatusbarExecute();
    void actViewConfigStatusbarExecute();
    void actLevelSetOpenExecute();
    void actLevelSetNewExecute();
    void actLevelSetSaveAsExecute();
    void actLevelSetCloseExecute();
    void actLevelPreviousExecute();
    void actLevelNextExecute();
    void actLevelPreviousUnsolvedExecute();
    void actLevelNextUnsolvedExecute();
    void actLevelRandomUnsolvedExecute();
    void actPositionOpenExecute();
    void actPositionImportExecute();
    void actPositionSaveExecute();
    void actPositionCopyBeforeExecute();
    void actPositionCopyAfterExecute();
    void actPositionCopyAllExecute();
    void actPositionPasteExecute();
    void actPositionOptimizeExecute();
    void actPositionUndoExecute();
    void actPositionRedoExecute();
    void actPositionMultiUndoExecute();
    void actPositionMultiRedoExecute();
    void actPositionBackToStartExecute();
    void actPlaybackPlayExecute();
    void actPlaybackStopExecute();
    void actHelpHelpExecute();
    void actQuicksaveSaveExecute();
    void actQuicksaveDeleteExecute();
    void Undo(bool group);
    void Redo(bool group);

    // Enable rules.
    void actLevelPreviousUpdate();
    void actLevelNextUpdate();
    void actLevelRandomUnsolvedUpdate();
    void actLevelSetSaveAsUpdate();
    void actLevelSetCloseUpdate();
    void actPlayingLevelCommandsUpdate();
    void actPositionUndoUpdate();
    void actPositionRedoUpdate();
    void actPositionBackToStartUpdate();
    void actPlaybackPlayUpdate();
    void actPlaybackStopUpdate();
    void actViewUpdate();

    std::unique_ptr<Game> game_;
    std::unique_ptr<StatusBar> statusBar_;
    PositionManager quicksaves_;
    QActionGroup* modeGroup_ = nullptr;
    QButtonGroup* itemButtons_ = nullptr;
    QButtonGroup* toolButtons_ = nullptr;
    // Commands whose work arrives with later parts of the program: shown, disabled.
    std::vector<QAction*> pendingCommands_;
    std::vector<QAction*> recentSkinCommands_;
    int pressX_ = -1;
    int pressY_ = -1;
    int playbackKind_ = -1;
    int wheelDelta_ = 0;
    int levelsWidth_ = 0;
    bool updating_ = false;
    bool shutDown_ = false;
    QMetaObject::Connection idleConnection_;
};

}  // namespace bw
