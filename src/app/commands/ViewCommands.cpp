// The View menu: skins, toolbars, panels, the position and quick-save windows.
#include "app/LevelList.h"
#include "app/Shell.h"
#include "app/StatusBar.h"
#include "app/TfrmMain.h"
#include "app/commands/Command.h"
#include "config/Config.h"
#include "config/Translation.h"
#include "dialogs/Help.h"
#include "dialogs/TfrmAboutSkin.h"
#include "dialogs/TfrmConfigStatusbar.h"
#include "dialogs/TfrmGotoPosition.h"
#include "dialogs/TfrmQuicksave.h"
#include "view/QtText.h"

#include <QAction>
#include <QFileDialog>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

namespace bw {

namespace {

void actViewSkinLoadExecute(Shell& shell) {
    QFileDialog dialog(&shell.Window());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(PathToQString(GetSkinsFolder()));
    dialog.setNameFilters(
        {ToQString(TranslateMessage("frmMain_sFileTypeSKN")) + QStringLiteral(" (*.ini *.INI)"),
         ToQString(TranslateMessage("frmMain_sFileTypeALL")) + QStringLiteral(" (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    shell.LoadSkin(PathFromQString(dialog.selectedFiles().front()));
}

void actViewSkinLoadDefaultExecute(Shell& shell) { shell.LoadSkin(GetDefaultSkinPath()); }

// The desktop opens the skin file with its program for that type (a text editor for an
// .ini file) and the game does not wait for it.
void actViewSkinViewSourceExecute(Shell& shell) {
    const std::string& path = shell.GetGame().GetSkin().GetPath();
    if (!path.empty()) OpenUrl(QUrl::fromLocalFile(PathToQString(path)));
}

void actViewSkinAboutExecute(Shell& shell) {
    TfrmAboutSkin::Run(&shell.Window(), shell.GetGame().GetSkin());
}

void ToggleToolbar(QToolBar* bar, int bit) {
    const bool show = bar->isHidden();
    bar->setVisible(show);
    const int bits = GetToolbarsVisible();
    SetToolbarsVisible(show ? bits | bit : bits & ~bit);
}

void actViewToolbarsStandardExecute(Shell& shell) {
    ToggleToolbar(shell.Window().tbStandard, ToolbarStandard);
}
bool actViewToolbarsStandardChecked(const CommandState& s) { return s.standardToolbar; }

void actViewToolbarsEditExecute(Shell& shell) { ToggleToolbar(shell.Window().tbEdit, ToolbarEdit); }
bool actViewToolbarsEditChecked(const CommandState& s) { return s.editToolbar; }

void actViewLevelsExecute(Shell& shell) {
    const bool show = shell.Window().pnlLevels->isHidden();
    shell.Window().ShowLevelsPanel(show);
    SetLeftLevelView(show);
}
bool actViewLevelsChecked(const CommandState& s) { return s.levelsPanel; }

void actViewPositionExecute(Shell& shell) {
    TfrmMain& window = shell.Window();
    if (window.frmGotoPosition) {
        window.frmGotoPosition->deleteLater();
        window.frmGotoPosition = nullptr;
        return;
    }
    window.frmGotoPosition = new TfrmGotoPosition(&window);
    QObject::connect(window.frmGotoPosition, &TfrmGotoPosition::positionChosen, &window,
                     [&shell](int moves) { shell.GoToPosition(moves); });
    QObject::connect(window.frmGotoPosition, &TfrmGotoPosition::closeRequested, &window,
                     [&shell] { shell.Dispatch("actViewPosition"); });
    window.frmGotoPosition->move(window.PositionWindowPlace(window.frmGotoPosition));
    window.frmGotoPosition->show();
    shell.RefreshStatus(true);
}
bool actViewPositionChecked(const CommandState& s) { return s.positionWindow; }

void actViewQuicksavesExecute(Shell& shell) {
    TfrmMain& window = shell.Window();
    if (window.frmQuicksave) {
        window.frmQuicksave->deleteLater();
        window.frmQuicksave = nullptr;
        return;
    }
    window.frmQuicksave = new TfrmQuicksave(shell.Action("actQuicksaveSave"),
                                            shell.Action("actQuicksaveDelete"), &window);
    QObject::connect(window.frmQuicksave, &TfrmQuicksave::closeRequested, &window,
                     [&shell] { shell.Dispatch("actViewQuicksaves"); });
    QObject::connect(window.frmQuicksave, &TfrmQuicksave::loadRequested, &window,
                     [&shell](int index) { shell.LoadQuicksave(index); });
    window.frmQuicksave->Refresh(shell.GetGame().GetPlayingLevel()
                                     ? &shell.GetSession().Quicksaves()
                                     : nullptr);
    window.frmQuicksave->move(window.QuicksaveWindowPlace(window.frmQuicksave));
    window.frmQuicksave->show();
}
bool actViewQuicksavesChecked(const CommandState& s) { return s.quicksaveWindow; }

void actViewStatusbarExecute(Shell& shell) {
    const bool show = shell.Window().sbStatusbar->isHidden();
    shell.Window().ShowStatusbar(show);
    SetStatusbarVisible(show);
    shell.RefreshStatus(true);
}
bool actViewStatusbarChecked(const CommandState& s) { return s.statusbar; }

void actViewFullScreenExecute(Shell& shell) {
    TfrmMain& window = shell.Window();
    window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
}
bool actViewFullScreenChecked(const CommandState& s) { return s.fullScreen; }

void actViewConfigStatusbarExecute(Shell& shell) {
    TfrmConfigStatusbar frmConfigStatusbar(&shell.Window());
    if (frmConfigStatusbar.exec() == QDialog::Accepted) shell.RefreshStatus(true);
}

const Command Rows[] = {
    {"actViewSkinLoad", "ViewSkin", "&Load Skin", "", "", TagCaptionOnly, NoImage,
     actViewSkinLoadExecute},
    {"actViewSkinLoadDefault", "ViewSkin", "Load &default skin", "", "", TagCaptionOnly, NoImage,
     actViewSkinLoadDefaultExecute},
    {"actViewSkinViewSource", "ViewSkin", "&View source", "", "", TagCaptionOnly, NoImage,
     actViewSkinViewSourceExecute},
    {"actViewSkinAbout", "ViewSkin", "&About skin...", "", "", TagCaptionOnly, NoImage,
     actViewSkinAboutExecute},
    {"actViewToolbarsStandard", "ViewToolbars", "&Standard", "", "", TagCaptionOnly, NoImage,
     actViewToolbarsStandardExecute, nullptr, actViewToolbarsStandardChecked},
    {"actViewToolbarsEdit", "ViewToolbars", "&Edit", "", "", TagCaptionOnly, NoImage,
     actViewToolbarsEditExecute, nullptr, actViewToolbarsEditChecked},
    {"actViewLevels", "View", "&Levels", "", "", TagCaptionOnly, NoImage, actViewLevelsExecute,
     nullptr, actViewLevelsChecked},
    {"actViewPosition", "View", "&Position", "", "Ctrl+J", TagCaptionOnly, NoImage,
     actViewPositionExecute, nullptr, actViewPositionChecked},
    {"actViewQuicksaves", "View", "&Quicksaves", "", "", TagCaptionOnly, NoImage,
     actViewQuicksavesExecute, nullptr, actViewQuicksavesChecked},
    {"actViewStatusbar", "View", "&Statusbar", "", "", TagCaptionOnly, NoImage,
     actViewStatusbarExecute, nullptr, actViewStatusbarChecked},
    {"actViewConfigStatusbar", "View", "&Configure statusbar...", "", "", TagCaptionOnly, NoImage,
     actViewConfigStatusbarExecute},
    {"actViewFullScreen", "View", "&Full screen", "", "F11", TagCaptionOnly, NoImage,
     actViewFullScreenExecute, nullptr, actViewFullScreenChecked},
};

}  // namespace

std::span<const Command> ViewCommands() { return Rows; }

}  // namespace bw
