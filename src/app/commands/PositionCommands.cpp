// The Position menu: saved positions, the clipboard, macros, the optimizer, undo and redo.
#include "app/Shell.h"
#include "app/TfrmMain.h"
#include "app/commands/Command.h"
#include "config/Config.h"
#include "config/Translation.h"
#include "dialogs/TfrmMacroRecordNew.h"
#include "dialogs/TfrmMacrosList.h"
#include "dialogs/TfrmOpenPosition.h"
#include "dialogs/ToolbarImages.h"
#include "level/LevelSet.h"
#include "positions/PositionImport.h"
#include "view/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QProgressDialog>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace bw {

namespace {

void actPositionOpenExecute(Shell& shell) {
    Game& game = shell.GetGame();
    PlayingLevel* playing = game.GetPlayingLevel();
    if (playing == nullptr || playing->GetStoredLevel() == nullptr) return;
    const StoredLevel& stored = *playing->GetStoredLevel();
    const std::optional<std::string> text = TfrmOpenPosition::ChoosePosition(
        &shell.Window(), stored.BoardChecksum(), stored.GetName(), game.GetPlayerName());
    if (!text) return;
    game.BackToStart();
    const std::int32_t result = game.PlayMoves(*text);
    shell.Repaint();
    shell.RefreshStatus(false);
    if (result & MoveSolved) shell.LevelFinished();
}

void actPositionSaveExecute(Shell& shell) {
    if (shell.GetGame().GetPlayingLevel() != nullptr) shell.AskNameAndSave();
}

void actPositionImportExecute(Shell& shell) {
    QFileDialog dialog(&shell.Window());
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
    const LevelSet* set = shell.GetGame().GetLevelSet();
    // Matching text solutions against a large set takes a while: the dialog shows itself
    // once the import has run for half a second, and its cancel keeps what was found.
    constexpr int steps = 1000;
    QProgressDialog progress(ToQString(TranslateMessage("frmMain_sImportProgress")),
                             ToQString(TranslateMessage("frmMain_sImportCancel")), 0, steps,
                             &shell.Window());
    progress.setWindowTitle(ApplicationTitleText());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setValue(0);
    const ImportProgress onProgress = [&progress](std::uint64_t done, std::uint64_t total) {
        // A modal dialog handles the events of the window while its value moves.
        progress.setValue(total == 0 ? steps : int(std::min(done, total) * steps / total));
        return !progress.wasCanceled();
    };
    bool unwritten = false, cancelled = false;
    std::size_t records = 0;
    int files = 0;
    for (const ImportFileOutcome& outcome : ImportPositionFiles(
             set ? *set : noLevels, paths, GetGeneralPositionFilePath(), onProgress)) {
        unwritten = unwritten || outcome.outcome.result == ImportNotWritten;
        cancelled = cancelled || outcome.outcome.cancelled;
        records += outcome.outcome.added;
        if (outcome.kind != ImportKind::Skipped && outcome.outcome.result != ImportCannotOpen) ++files;
    }
    progress.reset();
    shell.RefreshStatus(true);
    if (unwritten) {
        shell.ShowMessage("frmMain_sSaveFailed", true);
        return;
    }
    shell.ShowText(ToQString(TranslateMessage(cancelled ? "frmMain_sImportCancelled"
                                                        : "frmMain_sImportSummary"))
                       .arg(qulonglong(records))
                       .arg(files));
}

void CopyText(const std::string& text) { QGuiApplication::clipboard()->setText(ToQString(text)); }

void actPositionCopyBeforeExecute(Shell& shell) {
    if (const PlayingLevel* playing = shell.GetGame().GetPlayingLevel())
        CopyText(MovesBeforeCurrentPosition(*playing));
}

void actPositionCopyAfterExecute(Shell& shell) {
    if (const PlayingLevel* playing = shell.GetGame().GetPlayingLevel())
        CopyText(MovesAfterCurrentPosition(*playing));
}

void actPositionCopyAllExecute(Shell& shell) {
    if (const PlayingLevel* playing = shell.GetGame().GetPlayingLevel())
        CopyText(AllMoves(*playing));
}

void actPositionPasteExecute(Shell& shell) {
    Game& game = shell.GetGame();
    if (game.GetPlayingLevel() == nullptr) return;
    game.PlayMoves("*" + FromQString(QGuiApplication::clipboard()->text()));
    shell.Repaint();
    shell.RefreshStatus(false);
}

void actPositionMacroPlayExecute(Shell& shell) {
    Game& game = shell.GetGame();
    const std::optional<std::string> name =
        TfrmMacrosList::ChooseMacro(&shell.Window(), game.MacroNames());
    if (!name) return;
    game.QueueMacro(*name);
    shell.Dispatch("actPlaybackPlay");
}

void actPositionMacroRecordExecute(Shell& shell) {
    Game& game = shell.GetGame();
    if (const std::optional<std::string> name =
            TfrmMacroRecordNew::AskMacroName(&shell.Window(), game.DefaultMacroName()))
        game.StartMacroRecording(*name);
}
bool actPositionMacroRecordVisible(const CommandState& s) { return !s.recording; }

void actPositionMacroStopExecute(Shell& shell) { shell.GetGame().StopMacroRecording(); }
bool actPositionMacroStopVisible(const CommandState& s) { return s.recording; }

void actPositionOptimizeExecute(Shell& shell) {
    PlayingLevel* playing = shell.GetGame().GetPlayingLevel();
    if (playing == nullptr) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool optimized = playing->Optimize(
        GetMousePushing(), PlayingLevel::PushOptimize(GetMousePushingOptimize() == 1 ? 1 : 0));
    QApplication::restoreOverrideCursor();
    if (!optimized) {
        shell.ShowMessage("frmMain_sOptimizerFailed");
        return;
    }
    shell.Repaint();
    shell.RefreshStatus(false);
}

void actPositionUndoExecute(Shell& shell) { shell.Undo(GetMultiUndo()); }
bool actPositionUndoUpdate(const CommandState& s) { return s.Level() && s.canUndo; }

void actPositionRedoExecute(Shell& shell) { shell.Redo(GetMultiUndo()); }
bool actPositionRedoUpdate(const CommandState& s) { return s.Level() && s.canRedo; }

void actPositionMultiUndoExecute(Shell& shell) { shell.Undo(!GetMultiUndo()); }
void actPositionMultiRedoExecute(Shell& shell) { shell.Redo(!GetMultiUndo()); }

void actPositionBackToStartExecute(Shell& shell) {
    shell.GetGame().BackToStart();
    shell.Repaint();
    shell.RefreshStatus(false);
}
bool actPositionBackToStartUpdate(const CommandState& s) {
    return s.rememberMovesWhenBackToStart ? s.Level() && s.canUndo : s.Level();
}

constexpr int Image(ToolbarImage image) { return int(image); }

const Command Rows[] = {
    {"actPositionOpen", "Position", "&Open...", "Open a savegame or a solution", "F5",
     TagCaptionHint, Image(ToolbarImage::OpenPosition), actPositionOpenExecute,
     rules::LevelAndPlay},
    {"actPositionSave", "Position", "&Save...", "Save the current position", "F6", TagCaptionHint,
     Image(ToolbarImage::SavePosition), actPositionSaveExecute, rules::LevelAndPlay},
    {"actPositionImport", "Position", "&Import positions...", "", "", TagCaptionOnly, NoImage,
     actPositionImportExecute},
    {"actPositionCopyBefore", "PositionCopy", "&Before current position", "", "", TagCaptionOnly,
     NoImage, actPositionCopyBeforeExecute, rules::LevelAndPlay},
    {"actPositionCopyAfter", "PositionCopy", "&After current position", "", "", TagCaptionOnly,
     NoImage, actPositionCopyAfterExecute, rules::LevelAndPlay},
    {"actPositionCopyAll", "PositionCopy", "A&ll moves", "", "", TagCaptionOnly, NoImage,
     actPositionCopyAllExecute, rules::LevelAndPlay},
    {"actPositionPaste", "Position", "&Paste a position", "", "", TagCaptionOnly, NoImage,
     actPositionPasteExecute, rules::LevelAndPlay},
    {"actPositionMacroPlay", "PositionMacro", "&Macros...", "", "", TagCaptionOnly, NoImage,
     actPositionMacroPlayExecute, rules::LevelAndPlay},
    {"actPositionMacroRecord", "PositionMacro", "&Record new macro...", "", "", TagCaptionOnly,
     NoImage, actPositionMacroRecordExecute, rules::LevelAndPlay, nullptr,
     actPositionMacroRecordVisible},
    {"actPositionMacroStop", "PositionMacro", "&Stop recording", "", "", TagCaptionOnly, NoImage,
     actPositionMacroStopExecute, rules::LevelAndPlay, nullptr, actPositionMacroStopVisible},
    {"actPositionOptimize", "Position", "Optimize", "", "", TagCaptionOnly, NoImage,
     actPositionOptimizeExecute, rules::LevelAndPlay},
    {"actPositionUndo", "Position", "&Undo last move", "Undo the last move", "Backspace; Ctrl+Z",
     TagCaptionHint, Image(ToolbarImage::Undo), actPositionUndoExecute, actPositionUndoUpdate},
    {"actPositionRedo", "Position", "&Redo", "Redo a move", "Ins; Ctrl+Y; Ctrl+Shift+Z", TagCaptionHint,
     Image(ToolbarImage::Redo), actPositionRedoExecute, actPositionRedoUpdate},
    {"actPositionMultiUndo", "Position", "", "", "Ctrl+Backspace", TagNoTranslation, NoImage,
     actPositionMultiUndoExecute},
    {"actPositionMultiRedo", "Position", "", "", "Ctrl+Ins", TagNoTranslation, NoImage,
     actPositionMultiRedoExecute},
    {"actPositionBackToStart", "Position", "&Back to start", "Back to start of level", "Home",
     TagCaptionHint, Image(ToolbarImage::BackToStart), actPositionBackToStartExecute,
     actPositionBackToStartUpdate},
};

}  // namespace

std::span<const Command> PositionCommands() { return Rows; }

}  // namespace bw
