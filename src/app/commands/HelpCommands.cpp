// The Help menu: the help pages and the about box.
#include "app/Shell.h"
#include "app/TfrmMain.h"
#include "app/commands/Command.h"
#include "config/Config.h"
#include "dialogs/Help.h"
#include "dialogs/TfrmAbout.h"
#include "dialogs/TfrmAboutSkin.h"
#include "dialogs/TfrmAboutTranslation.h"
#include "dialogs/ToolbarImages.h"
#include "level/LevelSet.h"

namespace bw {

namespace {

constexpr int Image(ToolbarImage image) { return int(image); }

void actHelpHelpExecute(Shell&) { OpenHelpPage("index.html"); }

void actHelpAboutExecute(Shell& shell) {
    Game& game = shell.GetGame();
    AboutBoxContent content;
    content.skinAuthor = game.GetSkin().GetAuthor();
    if (const LevelSet* set = game.GetLevelSet()) content.levelSetAuthor = set->GetAuthor();
    content.levelCurrent = game.GetCurrentLevel() != -1;
    content.showSkinAbout = [&shell] { TfrmAboutSkin::Run(&shell.Window(), shell.GetGame().GetSkin()); };
    content.showLevelSetProperties = [&shell] { shell.Dispatch("actLevelSetAbout"); };
    content.showTranslationAbout = [&shell] {
        TfrmAboutTranslation::Run(&shell.Window(), GetLanguageName());
    };
    TfrmAbout::Run(&shell.Window(), content);
}

const Command Help[] = {
    {"actHelpHelp", "Help", "&Help...", "", "F1", TagCaptionOnly, Image(ToolbarImage::Help),
     actHelpHelpExecute},
    {"actHelpAbout", "Help", "&About...", "", "", TagCaptionOnly, NoImage, actHelpAboutExecute},
};

}  // namespace

std::span<const Command> HelpCommands() { return Help; }

}  // namespace bw
