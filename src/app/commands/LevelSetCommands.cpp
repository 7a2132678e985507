// The LevelSet menu: open, new, save as, close, properties.
#include "app/Shell.h"
#include "app/TfrmMain.h"
#include "app/commands/Command.h"
#include "config/Config.h"
#include "dialogs/OpenLevelSetDialog.h"
#include "dialogs/TfrmAboutLevelSet.h"
#include "dialogs/ToolbarImages.h"
#include "level/LevelSet.h"

namespace bw {

namespace {

void actLevelSetOpenExecute(Shell& shell) {
    if (!shell.MaySetGo()) return;
    OpenLevelSetChoice choice;
    if (!RunOpenLevelSetDialog(&shell.Window(), choice)) return;
    std::unique_ptr<LevelSet> set;
    const int result = LoadChosenLevelSet(choice, set);
    if (result == LoadOk) {
        SetActiveLevelSet(choice.paths);
        shell.GetSession().InstallLevelSet(std::move(set));
        shell.GetGame().OpenLevel(0);
    } else {
        ShowLoadResultMessage(&shell.Window(), result);
    }
    shell.FullRefresh();
    if (result == LoadOk) shell.ReportCut();
}

void actLevelSetNewExecute(Shell& shell) {
    if (!shell.MaySetGo()) return;
    shell.GetSession().NewLevelSet();
    shell.SetMode(ModeEdit);
    shell.GetGame().OpenLevel(0);
    shell.FullRefresh();
}

void actLevelSetSaveAsExecute(Shell& shell) {
    const LevelSet* set = shell.GetGame().GetLevelSet();
    if (set == nullptr) return;
    switch (shell.SaveLevelSetAs(*set)) {
    case SaveChoice::Saved: shell.GetGame().SetSetChanged(false); break;
    case SaveChoice::Failed: shell.ShowMessage("frmMain_sLevelSetSaveFailed", true); break;
    case SaveChoice::Cancelled: break;
    }
}

void actLevelSetCloseExecute(Shell& shell) {
    if (!shell.MaySetGo()) return;
    shell.GetSession().CloseLevelSet();
    shell.FullRefresh();
}

void actLevelSetAboutExecute(Shell& shell) {
    LevelSet* set = shell.GetGame().GetLevelSet();
    if (set == nullptr) return;
    if (!TfrmAboutLevelSet::Run(&shell.Window(), *set, shell.GetSession().PlayerRecords())) return;
    shell.GetGame().SetSetChanged(true);
    shell.RefreshStatus(true);
    shell.RefreshLevelList();
}

const Command Rows[] = {
    {"actLevelSetOpen", "LevelSet", "&Open LevelSet...", "Open a LevelSet", "Ctrl+O", TagCaptionHint,
     int(ToolbarImage::OpenLevelSet), actLevelSetOpenExecute},
    {"actLevelSetNew", "LevelSet", "New", "", "", TagCaptionOnly, NoImage, actLevelSetNewExecute},
    {"actLevelSetSaveAs", "LevelSet", "Save &as...", "", "", TagCaptionOnly, NoImage,
     actLevelSetSaveAsExecute, rules::Set},
    {"actLevelSetClose", "LevelSet", "&Close", "", "", TagCaptionOnly, NoImage,
     actLevelSetCloseExecute, rules::Set},
    {"actLevelSetAbout", "LevelSet", "A&bout LevelSet...", "", "", TagCaptionOnly, NoImage,
     actLevelSetAboutExecute, rules::Set},
};

}  // namespace

std::span<const Command> LevelSetCommands() { return Rows; }

}  // namespace bw
