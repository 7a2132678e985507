// The Playback menu and the commands of the quick-save window's toolbar.
#include "app/Shell.h"
#include "app/TfrmMain.h"
#include "app/commands/Command.h"
#include "dialogs/TfrmQuicksave.h"
#include "dialogs/ToolbarImages.h"

namespace bw {

namespace {

constexpr int Image(ToolbarImage image) { return int(image); }

void actPlaybackPlayExecute(Shell& shell) { shell.StartPlayback(PlaybackPlay); }
bool actPlaybackPlayUpdate(const CommandState& s) {
    return s.Level() && s.Play() && s.canRedo && !s.moving;
}

void actPlaybackStopExecute(Shell& shell) { shell.Playback().StopForward(); }
bool actPlaybackStopUpdate(const CommandState& s) { return s.Level() && s.Play() && s.moving; }

const Command Playback[] = {
    {"actPlaybackPlay", "Playback", "&Play", "Play", "X", TagCaptionHint, Image(ToolbarImage::Play),
     actPlaybackPlayExecute, actPlaybackPlayUpdate},
    {"actPlaybackStop", "Playback", "&Stop", "Stop", "C", TagCaptionHint, Image(ToolbarImage::Stop),
     actPlaybackStopExecute, actPlaybackStopUpdate},
};

void actQuicksaveSaveExecute(Shell& shell) {
    const PlayingLevel* playing = shell.GetGame().GetPlayingLevel();
    if (playing == nullptr) return;
    shell.GetSession().Quicksaves().Add(*playing);
    if (TfrmQuicksave* window = shell.Window().frmQuicksave)
        window->Refresh(&shell.GetSession().Quicksaves());
}

void actQuicksaveDeleteExecute(Shell& shell) {
    TfrmQuicksave* window = shell.Window().frmQuicksave;
    if (window == nullptr || shell.GetGame().GetPlayingLevel() == nullptr) return;
    const int selected = window->SelectedIndex();
    if (selected < 0) return;
    shell.GetSession().Quicksaves().Delete(selected);
    window->Refresh(&shell.GetSession().Quicksaves());
}

const Command Quicksave[] = {
    {"actQuicksaveSave", "Quicksave", "Save", "", "", TagCaptionOnly,
     Image(ToolbarImage::QuicksaveSave), actQuicksaveSaveExecute, rules::LevelAndPlay},
    {"actQuicksaveDelete", "Quicksave", "Delete", "", "", TagCaptionOnly,
     Image(ToolbarImage::QuicksaveDelete), actQuicksaveDeleteExecute, rules::LevelAndPlay},
};

}  // namespace

std::span<const Command> PlaybackCommands() { return Playback; }
std::span<const Command> QuicksaveCommands() { return Quicksave; }

}  // namespace bw
