// The main window: the menu bar, the two toolbars, the level list panel, the board and the
// status bar, laid out from the lists of Layout.h. What the commands do lives in
// commands/ and in the Shell; this class holds the widgets.
#pragma once

#include "platform/Folders.h"
#include "view/SoundPlayer.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace bw {

class Game;
class LevelListView;
class PaintSurface;
class PositionManager;
class Shell;
class StatusBar;
class TfrmGotoPosition;
class TfrmQuicksave;
struct MenuLayout;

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
    Shell& GetShell() { return *shell_; }
    const PositionManager& Quicksaves() const;

    // The command of that name, nullptr when there is none.
    QAction* Action(std::string_view name) const;
    // A menu of the menu bar, a submenu or a context menu, by name.
    QMenu* Menu(std::string_view name) const;
    // The window in the chosen language: Qt's own texts, every component's from the
    // language file, and the board menu's recent skins items, which copy the View menu's.
    void ApplyLanguage();

    // The operations other windows and the tests use; they go to the shell.
    void GoToLevel(int index);
    void LevelFinished();
    int PlaybackKind() const;
    bool IsMoving() const;
    bool IsUndoing() const;
    void RefreshStatus(bool full);
    void RefreshLevelList();
    void UpdateActions();
    void OpenDroppedFiles(const std::vector<std::string>& paths);

    // Shows or hides a band or panel (the View toggles).
    void ShowLevelsPanel(bool show);
    void ShowStatusbar(bool show);
    // The width the level list panel had when last shown.
    int LevelsPanelWidth() const;
    // Where the position window goes: above the bottom right corner.
    QPoint PositionWindowPlace(QWidget* window) const;
    QPoint QuicksaveWindowPlace(QWidget* window) const;
    // The editor item whose button is down, and pressing the button of an item.
    std::uint8_t PressedItem() const;
    void ShowEditorItem(std::uint8_t item);

    // ---- Components (names as in the language files) ---------------------------------
    QToolBar* tbStandard;
    QToolBar* tbEdit;
    QSplitter* splLevels;
    QWidget* pnlLevels;
    QWidget* pnlLevelsHeader;
    QLabel* lblLevels;
    QToolButton* sbLevelsClose;
    LevelListView* lvLevels;
    PaintSurface* pbField;
    QStatusBar* sbStatusbar;
    // At the status bar's right end: what keeps the played level from being solved.
    QLabel* lblLevelProblem;
    StatusBar* statusPanels;
    // The two non-modal windows, present only while their View command is on.
    QPointer<TfrmGotoPosition> frmGotoPosition;
    QPointer<TfrmQuicksave> frmQuicksave;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void CreateMenus();
    QMenu* CreateMenu(const MenuLayout& layout, QWidget* parent);
    void FillMenu(QMenu* menu, const MenuLayout& layout);
    void CreateToolbars();
    void FillToolbar(QToolBar* bar, const MenuLayout& layout);
    void CreateEditorButtons(QToolBar* bar, bool items);
    void CreateLevelsPanel();
    void CreateStatusbar();
    void CreateContextMenus();
    void ApplyWindowGeometry();
    void FitOnScreen();
    void ApplyVisualThemeRule();
    void Shutdown();

    std::unique_ptr<Game> game_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<StatusBar> statusBar_;
    std::map<std::string, QMenu*, std::less<>> menus_;
    QButtonGroup* itemButtons_ = nullptr;
    QButtonGroup* toolButtons_ = nullptr;
    int levelsWidth_ = 0;
    bool shutDown_ = false;
};

}  // namespace bw
