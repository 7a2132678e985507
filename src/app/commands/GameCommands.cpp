// The Game menu: player, mode, settings, exit.
#include "app/Players.h"
#include "app/Shell.h"
#include "app/TfrmMain.h"
#include "app/commands/Command.h"
#include "dialogs/TfrmSettings.h"
#include "dialogs/ToolbarImages.h"

namespace bw {

namespace {

void actGameChangePlayerExecute(Shell& shell) {
    ChangePlayer(shell.GetGame(), &shell.Window(), [&shell] { shell.RefreshStatus(true); });
}
bool actGameChangePlayerVisible(const CommandState& s) { return !s.perUserMode; }

void actGameModePlayingExecute(Shell& shell) { shell.SetMode(ModePlay); }
bool actGameModePlayingChecked(const CommandState& s) { return s.Play(); }

void actGameModeEditExecute(Shell& shell) { shell.SetMode(ModeEdit); }
bool actGameModeEditChecked(const CommandState& s) { return s.Edit(); }

void actGameSettingsExecute(Shell& shell) {
    TfrmSettings frmSettings(&shell.Window());
    if (frmSettings.exec() == QDialog::Accepted) shell.ApplySettings(frmSettings);
}

void actGameExitExecute(Shell& shell) { shell.Window().close(); }

constexpr int Image(ToolbarImage image) { return int(image); }

const Command Rows[] = {
    {"actGameChangePlayer", "Game", "&Change player...", "Change player", "", TagCaptionHint,
     Image(ToolbarImage::ChangePlayer), actGameChangePlayerExecute, nullptr, nullptr,
     actGameChangePlayerVisible},
    {"actGameModePlaying", "GameMode", "&Playing", "", "", TagCaptionOnly, NoImage,
     actGameModePlayingExecute, nullptr, actGameModePlayingChecked},
    {"actGameModeEdit", "GameMode", "&Edit", "", "", TagCaptionOnly, NoImage,
     actGameModeEditExecute, nullptr, actGameModeEditChecked},
    {"actGameSettings", "Game", "&Settings...", "", "", TagCaptionOnly, NoImage,
     actGameSettingsExecute},
    {"actGameExit", "Game", "&Exit", "", "Ctrl+Q", TagCaptionOnly, NoImage, actGameExitExecute},
};

}  // namespace

std::span<const Command> GameCommands() { return Rows; }

}  // namespace bw
