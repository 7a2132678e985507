// The Level menu: moving between levels, the level's properties and copy, the editing
// commands, and the work of the solver entries.
#include "app/Shell.h"
#include "app/TfrmMain.h"
#include "app/commands/Command.h"
#include "app/commands/SolverCommands.h"
#include "config/Config.h"
#include "config/Translation.h"
#include "dialogs/TfrmChooseLevel.h"
#include "dialogs/TfrmResizeLevel.h"
#include "dialogs/TfrmSolver.h"
#include "dialogs/ToolbarImages.h"
#include "level/LevelSet.h"
#include "level/TextLevelSet.h"
#include "view/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <ctime>
#include <optional>
#include <sstream>

namespace bw {

namespace {

void GoIfAny(Shell& shell, int target) {
    if (target != -1) shell.GoToLevel(target);
}

void actLevelPreviousExecute(Shell& shell) {
    const Game& game = shell.GetGame();
    GoIfAny(shell, PreviousLevelTarget(game.GetLevelCount(), game.GetCurrentLevel()));
}
bool actLevelPreviousUpdate(const CommandState& s) { return s.Set() && s.Level() && s.current != 0; }

void actLevelNextExecute(Shell& shell) {
    const Game& game = shell.GetGame();
    GoIfAny(shell, NextLevelTarget(game.GetLevelCount(), game.GetCurrentLevel()));
}
bool actLevelNextUpdate(const CommandState& s) {
    return s.Set() && s.Level() && s.current + 1 != s.count;
}

// GoToLevel asks about unapplied edits before it leaves the level, so a cancelled choice
// asks nothing.
void actLevelChooseExecute(Shell& shell) {
    const Game& game = shell.GetGame();
    if (game.GetLevelSet() == nullptr) return;
    if (const std::optional<int> level = TfrmChooseLevel::ChooseLevel(
            &shell.Window(), game.GetLevelSet(), game.GetPlayerName(), game.GetCurrentLevel()))
        shell.GoToLevel(*level);
}

// The unsolved searches read the player's file once per command, and only when there is a
// current level to search from.
template <class Search>
void GoToUnsolved(Shell& shell, Search search) {
    const Game& game = shell.GetGame();
    if (game.GetLevelCount() == -1) return;
    if (game.GetCurrentLevel() == -1) return shell.GoToLevel(0);
    GoIfAny(shell, search(game.GetLevelCount(), game.GetCurrentLevel(),
                          shell.GetSession().SolvedLevels()));
}

void actLevelPreviousUnsolvedExecute(Shell& shell) { GoToUnsolved(shell, PreviousUnsolvedTarget); }
void actLevelNextUnsolvedExecute(Shell& shell) { GoToUnsolved(shell, NextUnsolvedTarget); }
void actLevelRandomUnsolvedExecute(Shell& shell) {
    GoToUnsolved(shell, [](int count, int current, const std::vector<bool>& solved) {
        return RandomUnsolvedTarget(count, current, solved, std::uint32_t(std::time(nullptr)));
    });
}

void actLevelAboutExecute(Shell& shell) { shell.ShowLevelProperties(shell.GetGame().GetCurrentLevel()); }

// One pixel per square, by square code; other codes keep the background.
QRgb PictureColour(Square square, QRgb background) {
    switch (square) {
    case None: return qRgb(0, 0, 0);
    case Ground: return qRgb(160, 160, 164);
    case Store: return qRgb(255, 255, 255);
    case Object: return qRgb(0, 0, 255);
    case ObjectStore: return qRgb(0, 0, 128);
    case Mover: return qRgb(255, 255, 0);
    case MoverStore: return qRgb(128, 128, 0);
    case Wall: return qRgb(128, 128, 128);
    default: return background;
    }
}

void actLevelCopyExecute(Shell& shell) {
    const LevelSet* set = shell.GetGame().GetLevelSet();
    const int current = shell.GetGame().GetCurrentLevel();
    const StoredLevel* level = set && current >= 0 ? set->GetLevel(std::uint16_t(current)) : nullptr;
    if (level == nullptr) return;
    std::ostringstream out;
    WriteLevelText(*level, out);
    std::string text;
    for (const char c : out.str()) {
        if (c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
        text += c;
    }
    const QRgb background = qRgb(255, 255, 255);
    QImage picture(std::max(1, int(level->GetWidth())), std::max(1, int(level->GetHeight())),
                   QImage::Format_RGB32);
    picture.fill(background);
    for (int x = 0; x < level->GetWidth(); ++x)
        for (int y = 0; y < level->GetHeight(); ++y)
            picture.setPixel(x, y, PictureColour(level->GetSquare(std::uint8_t(x), std::uint8_t(y)),
                                                 background));
    auto* data = new QMimeData;
    data->setText(ToQString(text));
    data->setImageData(picture);
    QGuiApplication::clipboard()->setMimeData(data);
}

// The editing commands work on the level being edited; each refreshes what it changed.
EditingLevel* Editing(Shell& shell) { return shell.GetGame().GetEditingLevel(); }

void AfterEdit(Shell& shell) {
    shell.Repaint();
    shell.RefreshStatus(false);
}

void actLevelNewExecute(Shell& shell) {
    shell.GetGame().AddLevel();
    shell.FullRefresh();
}

void actLevelDeleteExecute(Shell& shell) {
    if (!shell.Ask(ToQString(TranslateMessage("frmMain_sDeleteConfirmation")))) return;
    shell.GetGame().DeleteActiveLevel();
    shell.FullRefresh();
}

void actLevelApplyChangesExecute(Shell& shell) {
    shell.GetGame().ApplyChanges();
    shell.FullRefresh();
}

void actLevelPasteExecute(Shell& shell) {
    if (shell.GetGame().PasteLevel(FromQString(QGuiApplication::clipboard()->text())))
        shell.RefreshLevelList();
}

void actLevelModifyResizeExecute(Shell& shell) {
    EditingLevel* level = Editing(shell);
    if (level == nullptr) return;
    const auto size = TfrmResizeLevel::AskSize(&shell.Window(), level->GetWidth(), level->GetHeight());
    if (!size || !level->ResizeLevel(size->first, size->second)) return;
    shell.Repaint();
    shell.RefreshStatus(true);
    shell.RefreshLevelList();
}

void actLevelModifyRotateExecute(Shell& shell) {
    if (EditingLevel* level = Editing(shell)) level->RotateLevel();
    AfterEdit(shell);
}

void actLevelModifyFlipExecute(Shell& shell) {
    if (EditingLevel* level = Editing(shell)) level->FlipLevel();
    AfterEdit(shell);
}

template <std::int32_t Direction>
void ScrollExecute(Shell& shell) {
    if (EditingLevel* level = Editing(shell)) level->ScrollLevel(Direction);
    AfterEdit(shell);
}

template <int By>
void MoveExecute(Shell& shell) {
    shell.GetGame().MoveActiveLevel(By);
    shell.FullRefresh();
}

bool actLevelPasteUpdate(const CommandState& s) { return s.Edit(); }

constexpr int Image(ToolbarImage image) { return int(image); }

const Command Rows[] = {
    {"actLevelPrevious", "Level", "&Previous", "Go to the previous level", "PgUp", TagCaptionHint,
     Image(ToolbarImage::Previous), actLevelPreviousExecute, actLevelPreviousUpdate},
    {"actLevelNext", "Level", "&Next", "Go to the next level", "PgDown", TagCaptionHint,
     Image(ToolbarImage::Next), actLevelNextExecute, actLevelNextUpdate},
    {"actLevelChoose", "Level", "&Choose...", "Choose a level from the list", "J", TagCaptionHint,
     Image(ToolbarImage::Choose), actLevelChooseExecute, rules::Set},
    {"actLevelPreviousUnsolved", "Level", "Previous unsolved", "", "Ctrl+PgUp", TagCaptionOnly,
     NoImage, actLevelPreviousUnsolvedExecute, actLevelPreviousUpdate},
    {"actLevelNextUnsolved", "Level", "Next unsolved", "", "Ctrl+PgDown", TagCaptionOnly, NoImage,
     actLevelNextUnsolvedExecute, actLevelNextUpdate},
    {"actLevelRandomUnsolved", "Level", "Random unsolved", "", "", TagCaptionOnly, NoImage,
     actLevelRandomUnsolvedExecute, rules::SetAndLevel},
    {"actLevelAbout", "Level", "&About...", "", "", TagCaptionOnly, NoImage, actLevelAboutExecute,
     rules::Level},
    {"actLevelNew", "Level", "New", "Add a new level", "", TagCaptionHint,
     Image(ToolbarImage::LevelNew), actLevelNewExecute, rules::SetAndEdit},
    {"actLevelDelete", "Level", "Delete", "Delete the current level", "", TagCaptionHint,
     Image(ToolbarImage::LevelDelete), actLevelDeleteExecute, rules::LevelAndEdit},
    {"actLevelApplyChanges", "Level", "Appl&y changes", "Apply the changes to the current level",
     "", TagCaptionHint, Image(ToolbarImage::ApplyChanges), actLevelApplyChangesExecute, rules::LevelAndEdit},
    {"actLevelCopy", "Level", "Copy level", "", "", TagCaptionOnly, NoImage, actLevelCopyExecute,
     rules::Level},
    {"actLevelPaste", "Level", "Paste new level", "", "", TagCaptionOnly, NoImage,
     actLevelPasteExecute, actLevelPasteUpdate},
    {"actLevelModifyResize", "LevelModify", "&Resize...", "Resize level", "", TagCaptionHint,
     Image(ToolbarImage::Resize), actLevelModifyResizeExecute, rules::LevelAndEdit},
    {"actLevelModifyRotate", "LevelModify", "Rotate", "Rotate level 90 degrees to the right", "",
     TagCaptionHint, Image(ToolbarImage::Rotate), actLevelModifyRotateExecute, rules::LevelAndEdit},
    {"actLevelModifyFlip", "LevelModify", "Flip", "Flip the level", "", TagCaptionHint,
     Image(ToolbarImage::Flip), actLevelModifyFlipExecute, rules::LevelAndEdit},
    {"actLevelScrollUp", "LevelScroll", "&Up", "Scroll level up", "", TagCaptionHint,
     Image(ToolbarImage::ScrollUp), ScrollExecute<MoveUp>, rules::LevelAndEdit},
    {"actLevelScrollDown", "LevelScroll", "&Down", "Scroll level down", "", TagCaptionHint,
     Image(ToolbarImage::ScrollDown), ScrollExecute<MoveDown>, rules::LevelAndEdit},
    {"actLevelScrollLeft", "LevelScroll", "&Left", "Scroll level left", "", TagCaptionHint,
     Image(ToolbarImage::ScrollLeft), ScrollExecute<MoveLeft>, rules::LevelAndEdit},
    {"actLevelScrollRight", "LevelScroll", "&Right", "Scroll level right", "", TagCaptionHint,
     Image(ToolbarImage::ScrollRight), ScrollExecute<MoveRight>, rules::LevelAndEdit},
    {"actLevelMoveUp", "LevelMove", "&Up", "Move level up in list", "", TagCaptionHint,
     Image(ToolbarImage::LevelMoveUp), MoveExecute<-1>, rules::LevelAndEdit},
    {"actLevelMoveDown", "LevelMove", "&Down", "Move level down in list", "", TagCaptionHint,
     Image(ToolbarImage::LevelMoveDown), MoveExecute<1>, rules::LevelAndEdit},
};

}  // namespace

std::span<const Command> LevelCommands() { return Rows; }

bool SolverCommandEnabled(const CommandState& s) { return s.Level() && s.Play(); }

void RunSolverCommand(Shell& shell, std::size_t index) {
    Game& game = shell.GetGame();
    if (game.GetCurrentLevel() == -1) {
        shell.ShowText(QStringLiteral("ERROR"));
        return;
    }
    // The list is read again: the entry runs the plug-in at its place now.
    const std::vector<std::string> solvers = ListSolvers(GetSolversFolder());
    if (index >= solvers.size()) return;
    // A playback must not step the level while the solver works on it.
    shell.Playback().Stop();
    if (TfrmSolver::RunSolver(&shell.Window(), solvers[index], game) == QDialog::Accepted)
        shell.Dispatch("actPlaybackPlay");
    shell.Repaint();
    shell.RefreshStatus(true);
}

}  // namespace bw
