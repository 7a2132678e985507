#include "app/Shell.h"

#include "app/InputRouter.h"
#include "app/LevelList.h"
#include "app/Players.h"
#include "app/StatusBar.h"
#include "app/TfrmMain.h"
#include "app/commands/SolverCommands.h"
#include "config/Config.h"
#include "config/Translation.h"
#include "dialogs/OpenLevelSetDialog.h"
#include "dialogs/TfrmAboutLevel.h"
#include "dialogs/TfrmEnterPositionName.h"
#include "dialogs/TfrmGotoPosition.h"
#include "dialogs/TfrmQuicksave.h"
#include "dialogs/TfrmSettings.h"
#include "level/LevelPack.h"
#include "level/LevelSet.h"
#include "platform/Ini.h"
#include "positions/PositionStore.h"
#include "solver/SolverHost.h"
#include "view/PaintSurface.h"
#include "view/QtText.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <initializer_list>
#include <optional>

namespace bw {

Shell::Shell(TfrmMain& window, Game& game) : window_(window), game_(game), session_(game) {
    playback_ = std::make_unique<PlaybackController>(
        game_,
        PlaybackController::Hooks{
            [this] {
                Repaint();
                RefreshStatus(false);
            },
            [this] { LevelFinished(); }, [this] { UpdateActions(); }},
        &window_);
    commands_ = std::make_unique<CommandTable>(&window_, *this, [this] { return Snapshot(); });
    router_ = std::make_unique<InputRouter>(window_, *this);
}

Shell::~Shell() {
    router_.reset();
    if (playback_) playback_->Stop();
}

void Shell::StartUp(const SystemValues& system, const std::vector<std::string>& arguments) {
    // 7. The level set.
    session_.OpenAtStartup(arguments);
    // 8.
    RefreshLevelList();
    // 9. Views: each command toggles from the hidden design state and writes its key back.
    if (GetLeftLevelView()) Dispatch("actViewLevels");
    const int toolbars = GetToolbarsVisible();
    if (toolbars & ToolbarStandard) Dispatch("actViewToolbarsStandard");
    if (toolbars & ToolbarEdit) Dispatch("actViewToolbarsEdit");
    if (GetStatusbarVisible()) Dispatch("actViewStatusbar");
    // 10. Player; the command and its separators are there only outside per-user mode.
    const bool canChangePlayer = ChangePlayerAvailable();
    for (const char* separator : {"miGameChangePlayerSeparator", "tbStandardChangePlayerSeparator"})
        if (auto* item = window_.findChild<QAction*>(separator)) item->setVisible(canChangePlayer);
    // The prompt stands over the window it belongs to, not alone before it.
    if (canChangePlayer && GetAskForPlayerAtStartup()) {
        window_.show();
        RefreshStatus(true);
    }
    ChoosePlayerAtStartup(game_, &window_, system.loginName, [this] { RefreshStatus(true); });
    // 11.
    RefreshStatus(true);
    // 12.
    ApplyBoardContextMenuRule();
    // 13.
    window_.setAcceptDrops(true);
    // 14.
    BuildRecentSkinsMenus();
    BuildSolversMenu();
    // 15.
    router_->ResetPress();

    // The enable rules run whenever the program goes idle.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, commands_.get(),
                         [this] { UpdateActions(); });
    UpdateActions();
}

CommandState Shell::Snapshot() const {
    CommandState state;
    state.count = game_.GetLevelCount();
    state.current = game_.GetCurrentLevel();
    state.edit = game_.GetMode() == ModeEdit;
    if (const ActiveLevel* level = game_.GetActiveLevel()) {
        state.canUndo = level->CanUndo();
        state.canRedo = level->CanRedo();
    }
    state.moving = playback_->IsMoving();
    state.recording = game_.IsRecordingMacro();
    state.perUserMode = IsPerUserMode();
    state.rememberMovesWhenBackToStart = GetRememberMovesWhenBackToStart();
    state.standardToolbar = !window_.tbStandard->isHidden();
    state.editToolbar = !window_.tbEdit->isHidden();
    state.levelsPanel = !window_.pnlLevels->isHidden();
    state.statusbar = !window_.sbStatusbar->isHidden();
    state.positionWindow = !window_.frmGotoPosition.isNull();
    state.quicksaveWindow = !window_.frmQuicksave.isNull();
    state.fullScreen = window_.isFullScreen();
    return state;
}

// ---- Refreshing ----------------------------------------------------------------------

void Shell::Repaint() { game_.Paint(); }

namespace {

// What keeps a played level from being solved as it stands, "" when nothing does.
const char* LevelProblemKey(const PlayingLevel* level) {
    if (level == nullptr) return "";
    std::uint8_t x = 0, y = 0;
    if (!level->FindMover(x, y)) return "frmMain_sLevelWithoutMover";
    if (level->CountObjects() > level->CountStores())
        return "frmMain_sLevelMoreObjectsThanStores";
    return "";
}

}  // namespace

void Shell::RefreshStatus(bool full) {
    window_.statusPanels->Refresh(game_, full);
    if (full) {
        RefreshWindowTitle(&window_, game_);
        const char* problem = LevelProblemKey(game_.GetPlayingLevel());
        window_.lblLevelProblem->setText(*problem ? ToQString(TranslateMessage(problem)) : QString());
        window_.lblLevelProblem->setVisible(*problem != '\0');
    }
    if (window_.frmGotoPosition) {
        const PlayingLevel* playing = game_.GetPlayingLevel();
        const int moves = playing ? playing->GetMoveCount() : 0;
        window_.frmGotoPosition->SetPosition(moves + (playing ? playing->GetRedoCount() : 0),
                                             moves);
    }
}

void Shell::RefreshLevelList() {
    window_.lvLevels->RefreshLevelList();
    // The list follows the play: the current level is always in view.
    window_.lvLevels->ShowCurrentLevel(game_.GetCurrentLevel());
}

void Shell::FullRefresh() {
    // A new or closed set took the quicksaves with it.
    if (window_.frmQuicksave)
        window_.frmQuicksave->Refresh(game_.GetPlayingLevel() ? &session_.Quicksaves() : nullptr);
    Repaint();
    RefreshStatus(true);
    RefreshLevelList();
}

// ---- Levels and the level-finished sequence ------------------------------------------

bool Shell::EditedLevelModified() const { return game_.IsLevelModified(); }

void Shell::ApplyChangesPrompt() {
    if (game_.GetMode() != ModeEdit || !EditedLevelModified()) return;
    if (Ask(ToQString(TranslateMessage("frmMain_sApplyChanges"))))
        Dispatch("actLevelApplyChanges");
}

bool Shell::MaySetGo() {
    ApplyChangesPrompt();
    const LevelSet* set = game_.GetLevelSet();
    if (set == nullptr || !game_.IsSetChanged()) return true;
    const auto answer = QMessageBox::question(
        &window_, ApplicationTitleText(), ToQString(TranslateMessage("frmMain_sSaveChangedLevelSet")),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::No) return true;
    if (answer != QMessageBox::Yes) return false;
    switch (SaveLevelSetAs(*set)) {
    case SaveChoice::Saved: game_.SetSetChanged(false); return true;
    case SaveChoice::Failed: ShowMessage("frmMain_sLevelSetSaveFailed", true); return false;
    case SaveChoice::Cancelled: return false;
    }
    return false;
}

void Shell::GoToLevel(int index) {
    ApplyChangesPrompt();
    game_.OpenLevel(index);
    RefreshLevelList();
    RefreshStatus(true);
    Repaint();
}

void Shell::LevelFinished() {
    const PlayingLevel* playing = game_.GetPlayingLevel();
    if (playing != nullptr && playing->GetStoredLevel() != nullptr) {
        const std::vector<PositionData> records = PositionsOfLevel(
            session_.PlayerRecords(), playing->GetStoredLevel()->BoardChecksum());
        switch (SolutionPromptFor(GetWhenSaveSolution(), records,
                                  std::uint32_t(playing->GetMoveCount()),
                                  std::uint32_t(playing->GetPushCount()))) {
        case SolutionPrompt::NoPrompt: break;
        case SolutionPrompt::AskName: AskNameAndSave(); break;
        case SolutionPrompt::AskWhetherToSave:
            if (Ask(ToQString(TranslateMessage("frmMain_sLevelFinishQuestion1")) +
                    QStringLiteral("\n\n") +
                    ToQString(TranslateMessage("frmMain_sLevelFinishQuestion2"))))
                AskNameAndSave();
            break;
        }
    }
    if (GetAutoLevelAdvance()) GoToLevel(AdvanceTarget(game_.GetLevelCount(), game_.GetCurrentLevel()));
    else RefreshStatus(true);
}

void Shell::AskNameAndSave() {
    if (std::optional<std::string> name = TfrmEnterPositionName::AskPositionName(&window_))
        SavePositionAs(*name);
}

bool Shell::SavePositionAs(const std::string& name) {
    if (SavePosition(game_.GetPlayingLevel(), name, session_.PlayerFile()) == StoreResult::Failed) {
        ShowMessage("frmMain_sSaveFailed", true);
        return false;
    }
    RefreshStatus(true);
    return true;
}

void Shell::ShowLevelProperties(int index) {
    LevelSet* set = game_.GetLevelSet();
    if (set == nullptr || index < 0) return;
    StoredLevel* level = set->GetLevel(std::uint16_t(index));
    if (level == nullptr || !TfrmAboutLevel::Run(&window_, *level)) return;
    game_.SetSetChanged(true);
    RefreshLevelList();
    RefreshStatus(true);
}

// ---- Playback, steps, undo and redo --------------------------------------------------

void Shell::StartPlayback(PlaybackKind kind) { playback_->Start(kind); }

void Shell::StepKey(std::int32_t direction) {
    if (playback_->IsMoving() || playback_->IsUndoing()) {
        playback_->Stop();
        return;
    }
    const std::int32_t result = game_.Step(direction);
    Repaint();
    RefreshStatus(false);
    if (result & MoveSolved) LevelFinished();
}

void Shell::Undo(bool group) {
    const bool paced = group && GetPlaybackSpeedUndo() >= InstantPlaybackSpeed;
    const std::int32_t record = game_.UndoStep();
    if (!paced) {
        Repaint();
        RefreshStatus(false);
    }
    if (!group) return;
    if ((record & MoveGroupFirst) || !(record & (MoveGroupLast | MoveGroupInner))) {
        Repaint();
        RefreshStatus(false);
    } else {
        playback_->StartUndo();
    }
}

void Shell::Redo(bool group) {
    const bool paced = group && GetPlaybackSpeedUndo() >= InstantPlaybackSpeed;
    const int level = game_.GetCurrentLevel();
    const std::int32_t result = game_.RedoStep();
    if (!paced) {
        Repaint();
        RefreshStatus(false);
    }
    if (result & MoveSolved) LevelFinished();
    if (!group) return;
    // A finished level may have moved on to the next one: its group ends there.
    if ((result & MoveGroupLast) || !(result & (MoveGroupFirst | MoveGroupInner)) ||
        game_.GetCurrentLevel() != level) {
        Repaint();
        RefreshStatus(false);
    } else {
        StartPlayback(PlaybackGroupRedo);
    }
}

void Shell::GoToPosition(int moves) {
    PlayingLevel* playing = game_.GetPlayingLevel();
    if (playing == nullptr) return;
    while (playing->GetMoveCount() != moves) {
        const int m = playing->GetMoveCount();
        if (m < moves - 1) {
            if (game_.RedoStep() == 0) break;
        } else if (m == moves - 1) {
            Dispatch("actPositionRedo");
            break;
        } else if (m > moves + 1) {
            if (game_.UndoStep() == 0) break;
        } else {
            Dispatch("actPositionUndo");
            break;
        }
    }
}

// ---- Modes ---------------------------------------------------------------------------

void Shell::SetMode(Mode mode) {
    if (mode == ModePlay) {
        ApplyChangesPrompt();
        game_.SetMode(ModePlay);
        window_.lvLevels->SetReorderEnabled(false);
    } else {
        game_.SetMode(ModeEdit);
        game_.SetEditorItem(Square(window_.PressedItem()));
        if (window_.tbEdit->isHidden()) Dispatch("actViewToolbarsEdit");
        window_.lvLevels->SetReorderEnabled(true);
    }
    Repaint();
    RefreshStatus(true);
}

// ---- Skins and run-time menus --------------------------------------------------------

void Shell::LoadSkin(const std::string& path) {
    game_.LoadSkin(path);
    Repaint();
    RefreshStatus(true);
    BuildRecentSkinsMenus();
}

void Shell::BuildRecentSkinsMenus() {
    QMenu* menus[] = {window_.Menu("miViewSkinRecent"), window_.Menu("miFieldSkinRecent")};
    QAction* placeholders[] = {window_.findChild<QAction*>("miViewSkinRecentNone"),
                               window_.findChild<QAction*>("miFieldSkinRecentNone")};
    const bool shown = GetNrOfRecentSkins() != 0;
    for (QMenu* menu : menus) menu->menuAction()->setVisible(shown);
    if (!shown) return;
    for (QAction* old : recentSkinCommands_) old->deleteLater();
    recentSkinCommands_.clear();
    const std::vector<std::string> skins = GetRecentSkins();
    for (int m = 0; m < 2; ++m) {
        menus[m]->clear();
        if (skins.empty()) menus[m]->addAction(placeholders[m]);
    }
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const QString name = ToQString(ReadIniString(skins[i], "header", "name", "Unnamed"));
        auto* command = new QAction(QStringLiteral("&%1: %2").arg(i + 1).arg(name), &window_);
        command->setObjectName(QStringLiteral("actViewSkinRecent%1").arg(i + 1));
        QObject::connect(command, &QAction::triggered, &window_, [this, command] {
            // The entry's place is the digit after "&" in its caption.
            const QString caption = command->text();
            if (caption.size() < 2 || !caption[1].isDigit()) return;
            const std::vector<std::string> recent = GetRecentSkins();
            const int position = caption[1].digitValue() - 1;
            if (position >= 0 && position < int(recent.size()))
                LoadSkin(recent[std::size_t(position)]);
        });
        recentSkinCommands_.push_back(command);
        for (QMenu* menu : menus) menu->addAction(command);
    }
}

void Shell::BuildSolversMenu() {
    QMenu* menu = window_.Menu("miLevelSolvers");
    auto* none = window_.findChild<QAction*>("miLevelSolversNone");
    if (menu == nullptr || none == nullptr) return;
    none->setEnabled(false);
    for (QAction* old : solverCommands_) old->deleteLater();
    solverCommands_.clear();
    menu->clear();
    menu->addAction(none);
    const std::vector<std::string> solvers = ListSolvers(GetSolversFolder());
    for (std::size_t i = 0; i < solvers.size(); ++i) {
        const SolverProbe probe = ProbeSolver(solvers[i], SolverMenuNameSize);
        if (!probe.loaded) continue;  // a plug-in that cannot be loaded gets no entry
        if (solverCommands_.empty()) menu->clear();
        auto* command = new QAction(ToQString(SolverDisplayName(solvers[i], probe)), &window_);
        command->setObjectName(QStringLiteral("actLevelSolver%1").arg(i + 1));
        // The entry runs the plug-in at its place in the list, as the rule allows now.
        QObject::connect(command, &QAction::triggered, &window_, [this, i] {
            if (SolverCommandEnabled(Snapshot())) RunSolverCommand(*this, i);
            UpdateActions();
        });
        solverCommands_.push_back(command);
        menu->addAction(command);
    }
    UpdateActions();
}

void Shell::UpdateActions() {
    const CommandState state = Snapshot();
    commands_->Update(state);
    const bool enabled = SolverCommandEnabled(state);
    for (QAction* command : solverCommands_) command->setEnabled(enabled);
}

void Shell::ApplyBoardContextMenuRule() {
    window_.pbField->setContextMenuPolicy(GetRightClickUndo() ? Qt::PreventContextMenu
                                                              : Qt::CustomContextMenu);
}

void Shell::ApplySettings(const TfrmSettings& settings) {
    const auto write = [&settings](std::initializer_list<std::string_view> keys) {
        for (const std::string_view key : keys) settings.WriteKey(key);
    };
    write({"WhenSaveSolution", "PlaybackSpeedMouse", "PlaybackSpeedPlay", "PlaybackSpeedUndo"});
    // A playback under way goes on at its new pace; one that became instant keeps its last.
    const auto repace = [](QTimer* timer, int speed) {
        if (timer->isActive() && speed < InstantPlaybackSpeed)
            timer->setInterval(PlaybackInterval(speed));
    };
    repace(playback_->tmrMove, PlaybackSpeedOf(playback_->Kind()));
    repace(playback_->tmrUndoMove, GetPlaybackSpeedUndo());

    write({"LanguageName"});
    window_.ApplyLanguage();
    RefreshStatus(true);
    RefreshLevelList();

    write({"MousePushing", "MousePushingOptimize", "ShowPossibleTargets", "Sound",
           "AutoLevelAdvance", "AskForPlayerAtStartup", "AutoSaveComputerSolution", "MultiUndo",
           "RightClickUndo"});
    ApplyBoardContextMenuRule();

    write({"SaveWindowPosition", "UseSkinnedCursors", "NrOfRecentSkins"});
    // The pointer over the board takes the new rule now, not at the next move.
    const QPoint at = window_.pbField->mapFromGlobal(QCursor::pos());
    window_.pbField->setCursor(game_.GetSkin().CursorShape(
        game_.PointerState(router_->PressX(), router_->PressY(), at.x(), at.y()),
        window_.pbField->devicePixelRatioF()));
    BuildRecentSkinsMenus();

    write({"RememberMovesWhenBackToStart"});
    Repaint();
    UpdateActions();
}

void Shell::LoadQuicksave(int index) {
    const PlayingLevel* saved = session_.Quicksaves().Item(index);
    if (saved == nullptr || game_.GetPlayingLevel() == nullptr) return;
    playback_->Stop();
    // A copy: the quick save stays as it was for the next load.
    const PlayingLevel copy = *saved;
    if (!game_.LoadPlayingLevel(copy)) return;
    RefreshLevelList();
    RefreshStatus(true);
    Repaint();
}

void Shell::OpenDroppedFiles(const std::vector<std::string>& paths) {
    if (!MaySetGo()) return;
    const int result = session_.OpenFiles(paths);
    FullRefresh();
    if (result == LoadOk) ReportCut();
}

void Shell::ReportCut() {
    const LevelSet* set = game_.GetLevelSet();
    if (set == nullptr) return;
    if (set->IsTruncated())
        ShowText(ToQString(TranslateMessage(LevelSetTruncatedMessageKey))
                     .replace(QLatin1String("%d"), QString::number(set->GetCount())),
                 true);
    // A damaged pack still opens, with empty levels; saving over it would make that final.
    for (const std::string& path : GetActiveLevelSet())
        if (const unsigned unread = UnreadLevelPackRecords(path))
            ShowText(ToQString(TranslateMessage("frmMain_sLevelPackDamaged"))
                         .arg(QFileInfo(PathToQString(path)).fileName(), QString::number(unread)),
                     true);
}

SaveChoice Shell::SaveLevelSetAs(const LevelSet& set) {
    LevelSetFormat format = FormatTXT;
    const SaveChoice choice = RunSaveLevelSetDialog(&window_, set, &format);
    if (choice == SaveChoice::Saved && format == FormatLP0)
        if (const unsigned cut = LevelPackCutStrings(set))
            ShowText(ToQString(TranslateMessage("frmMain_sLevelPackStringsCut")).arg(cut), true);
    return choice;
}

// ---- Messages ------------------------------------------------------------------------

void Shell::ShowMessage(const char* key, bool warning) {
    ShowText(ToQString(TranslateMessage(key)), warning);
}

void Shell::ShowText(const QString& text, bool warning) {
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information,
                    ApplicationTitleText(), text, QMessageBox::Ok, &window_);
    box.exec();
}

bool Shell::Ask(const QString& question) {
    return QMessageBox::question(&window_, ApplicationTitleText(), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace bw
