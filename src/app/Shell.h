// The main window's controller: the session, the playback, the commands and the input
// routing, and the operations the command handlers share (refreshing, going to a level,
// the level-finished sequence, the mode change, messages). The window holds the widgets;
// the handlers in commands/ work through this class.
#pragma once

#include "app/CommandTable.h"
#include "app/PlaybackController.h"
#include "app/Session.h"
#include "view/Game.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;

namespace bw {

class InputRouter;
class LevelSet;
class TfrmMain;
class TfrmSettings;
struct SystemValues;
enum class SaveChoice : std::uint8_t;

class Shell {
public:
    Shell(TfrmMain& window, Game& game);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // The start-up sequence after the widgets exist.
    void StartUp(const SystemValues& system, const std::vector<std::string>& arguments);

    TfrmMain& Window() { return window_; }
    Game& GetGame() { return game_; }
    Session& GetSession() { return session_; }
    PlaybackController& Playback() { return *playback_; }
    CommandTable& Commands() { return *commands_; }
    InputRouter& Input() { return *router_; }

    CommandState Snapshot() const;
    // The rules of the command table and of the solver entries.
    void UpdateActions();
    bool Dispatch(std::string_view name) { return commands_->Dispatch(name); }
    QAction* Action(std::string_view name) const { return commands_->Action(name); }

    void Repaint();
    // Status bar panels; with full also the window title and the slow panels; and the
    // position window's slider.
    void RefreshStatus(bool full);
    void RefreshLevelList();
    // Repaint, full status refresh and level list.
    void FullRefresh();

    void GoToLevel(int index);
    void LevelFinished();
    void StartPlayback(PlaybackKind kind);
    // A step from a key: during a playback it only stops the playback.
    void StepKey(std::int32_t direction);
    // Undo and redo of the commands; group: the whole combined move.
    void Undo(bool group);
    void Redo(bool group);
    // Walks the history to that many moves; the last step goes through Undo or Redo.
    void GoToPosition(int moves);

    void SetMode(Mode mode);
    // In edit mode with unapplied changes: asks, and applies them on yes.
    void ApplyChangesPrompt();
    // Before the set is closed or replaced or the program ends: unapplied edits are asked
    // about, then a set with unsaved changes offers to be saved first. False when the
    // player cancelled (or the save did not happen), so the set must stay.
    [[nodiscard]] bool MaySetGo();
    bool EditedLevelModified() const;

    // Loads a skin file, repaints and rebuilds the recent skins menus.
    void LoadSkin(const std::string& path);
    void BuildRecentSkinsMenus();
    // One entry per plug-in of the solvers folder that can be loaded, named by it; the
    // "(none)" item stays when there is none.
    void BuildSolversMenu();
    void ApplyBoardContextMenuRule();
    // After the settings dialog closed with OK: writes every key it shows and applies them
    // at once (language, playback speeds, right-click rule, pointer, recent skins).
    void ApplySettings(const TfrmSettings& settings);

    // Opens dropped files as one set; silent when they hold no level.
    void OpenDroppedFiles(const std::vector<std::string>& paths);
    // After a set was opened: says so when it was cut at the most levels a set holds, and
    // names each of its level packs that had records that could not be read.
    void ReportCut();
    // The save dialog and the save in the chosen type; when the level pack writer had to
    // cut strings, says so.
    [[nodiscard]] SaveChoice SaveLevelSetAs(const LevelSet& set);
    // The quick save of that index becomes the level being played.
    void LoadQuicksave(int index);
    void ShowLevelProperties(int index);

    // Asks for a name and saves the played position under it in the player's file.
    void AskNameAndSave();
    bool SavePositionAs(const std::string& name);

    // A translated message in a box captioned with the application title.
    void ShowMessage(const char* key, bool warning = false);
    void ShowText(const QString& text, bool warning = false);
    // A yes/no question captioned with the application title.
    bool Ask(const QString& question);

private:
    TfrmMain& window_;
    Game& game_;
    Session session_;
    std::unique_ptr<PlaybackController> playback_;
    std::unique_ptr<CommandTable> commands_;
    std::unique_ptr<InputRouter> router_;
    std::vector<QAction*> recentSkinCommands_;
    std::vector<QAction*> solverCommands_;
};

}  // namespace bw
