// Who plays: the known players, the Change player command and the player at start-up.
//
// The main window:
//     start-up step 10:  ChoosePlayerAtStartup(*game, this, LoginName(), refresh);
//                        actGameChangePlayer and its two separators visible only when
//                        ChangePlayerAvailable();
//     actGameChangePlayerExecute:  ChangePlayer(*game, this, refresh);
// where refresh is the window's full status refresh (RefreshStatus(true)).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace bw {

class Game;

// The most bytes a login name gives a player name.
inline constexpr std::size_t MaxLoginNameLength = 500;

// The players of the users folder's "*.sav" files in the order the file system lists
// them, the general file ("general.sav" in any letter case) left out: each file name less
// its last four characters, read back through PlayerNameFromFileStem so a name that had
// to be encoded in its file name ("%47eneral" of "General") is shown as typed. A missing
// folder gives none.
std::vector<std::string> KnownPlayers(const std::string& usersFolder);
std::vector<std::string> KnownPlayers();  // of GetUsersFolder()

// The name a typed text gives: the translation of "frmMain_sAnonymous" for the empty text
// and for exactly "general" (only that spelling: "General" is a name like any other).
std::string PlayerNameFromInput(const std::string& typed);

// Change player: the dialog, preset with LastUserName and AskForPlayerAtStartup and
// listing the known players, shown modally; however it is closed its contents are taken:
// the game's player, LastUserName and AskForPlayerAtStartup are set, then refreshStatus
// (when given) runs.
void ChangePlayer(Game& game, QWidget* parent, const std::function<void()>& refreshStatus);

// The player at start-up. Per-user mode: the login name (cut to MaxLoginNameLength bytes).
// Program-folder mode: ChangePlayer when AskForPlayerAtStartup, else LastUserName as it is.
void ChoosePlayerAtStartup(Game& game, QWidget* parent, const std::string& loginName,
                           const std::function<void()>& refreshStatus);

// Whether the Change player command (and its separators) is shown: not in per-user mode.
bool ChangePlayerAvailable();

}  // namespace bw
