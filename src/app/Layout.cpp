#include "app/Layout.h"

#include "engine/PlayingLevel.h"

#include <Qt>

namespace bw {

namespace {

constexpr LayoutItem Cmd(const char* name) { return {LayoutItem::CommandItem, name}; }
constexpr LayoutItem Sep(const char* name = "") { return {LayoutItem::Separator, name}; }
constexpr LayoutItem Sub(const char* name) { return {LayoutItem::Submenu, name}; }
constexpr LayoutItem None(const char* name) { return {LayoutItem::Placeholder, name, "(none)"}; }
constexpr LayoutItem Alias(const char* name, const char* caption, const char* target) {
    return {LayoutItem::Alias, name, caption, target};
}

constexpr LayoutItem Game[] = {
    Cmd("actGameChangePlayer"), Sep("miGameChangePlayerSeparator"), Sub("miGameMode"),
    Cmd("actGameSettings"), Sep(), Cmd("actGameExit"),
};
constexpr LayoutItem GameMode[] = {Cmd("actGameModePlaying"), Cmd("actGameModeEdit")};
constexpr LayoutItem View[] = {
    Sub("miViewSkin"), Sub("miViewToolbars"), Cmd("actViewLevels"), Cmd("actViewStatusbar"),
    Cmd("actViewConfigStatusbar"), Cmd("actViewFullScreen"), Sep(), Cmd("actViewPosition"),
    Cmd("actViewQuicksaves"),
};
constexpr LayoutItem ViewSkin[] = {
    Cmd("actViewSkinLoad"), Cmd("actViewSkinLoadDefault"), Sub("miViewSkinRecent"), Sep(),
    Cmd("actViewSkinViewSource"), Cmd("actViewSkinAbout"),
};
constexpr LayoutItem ViewSkinRecent[] = {None("miViewSkinRecentNone")};
constexpr LayoutItem ViewToolbars[] = {Cmd("actViewToolbarsStandard"), Cmd("actViewToolbarsEdit")};
constexpr LayoutItem LevelSet[] = {
    Cmd("actLevelSetOpen"), Cmd("actLevelSetNew"), Cmd("actLevelSetSaveAs"),
    Cmd("actLevelSetClose"), Sep(), Cmd("actLevelSetAbout"),
};
constexpr LayoutItem Level[] = {
    Cmd("actLevelPrevious"), Cmd("actLevelNext"), Cmd("actLevelChoose"), Sep(),
    Cmd("actLevelPreviousUnsolved"), Cmd("actLevelNextUnsolved"), Cmd("actLevelRandomUnsolved"),
    Sep(), Sub("miLevelSolvers"), Sep(), Cmd("actLevelNew"), Cmd("actLevelDelete"),
    Cmd("actLevelApplyChanges"), Sub("miLevelModify"), Sub("miLevelScroll"), Sub("miLevelMove"),
    Sep(), Cmd("actLevelCopy"), Cmd("actLevelPaste"), Sep(), Cmd("actLevelAbout"),
};
constexpr LayoutItem LevelSolvers[] = {None("miLevelSolversNone")};
constexpr LayoutItem LevelModify[] = {
    Cmd("actLevelModifyResize"), Cmd("actLevelModifyRotate"), Cmd("actLevelModifyFlip"),
};
constexpr LayoutItem LevelScroll[] = {
    Cmd("actLevelScrollUp"), Cmd("actLevelScrollDown"), Cmd("actLevelScrollLeft"),
    Cmd("actLevelScrollRight"),
};
constexpr LayoutItem LevelMove[] = {Cmd("actLevelMoveUp"), Cmd("actLevelMoveDown")};
constexpr LayoutItem Position[] = {
    Cmd("actPositionOpen"), Cmd("actPositionSave"), Cmd("actPositionImport"), Sep(),
    Sub("miPositionCopy"), Cmd("actPositionPaste"), Sep(), Sub("miPositionMacro"),
    Cmd("actPositionOptimize"), Sep(), Cmd("actPositionUndo"), Cmd("actPositionRedo"),
    Cmd("actPositionBackToStart"),
};
constexpr LayoutItem PositionCopy[] = {
    Cmd("actPositionCopyBefore"), Cmd("actPositionCopyAfter"), Cmd("actPositionCopyAll"),
};
constexpr LayoutItem PositionMacro[] = {
    Cmd("actPositionMacroPlay"), Cmd("actPositionMacroRecord"), Cmd("actPositionMacroStop"),
};
constexpr LayoutItem Playback[] = {Cmd("actPlaybackPlay"), Cmd("actPlaybackStop")};
constexpr LayoutItem Help[] = {Cmd("actHelpHelp"), Cmd("actHelpAbout")};

constexpr MenuLayout Menus[] = {
    {"miGame", "&Game", Game},
    {"miGameMode", "Mode", GameMode},
    {"miView", "&View", View},
    {"miViewSkin", "Skin", ViewSkin},
    {"miViewSkinRecent", "&Recent", ViewSkinRecent},
    {"miViewToolbars", "&Toolbars", ViewToolbars},
    {"miLevelSet", "L&evelSet", LevelSet},
    {"miLevel", "&Level", Level},
    {"miLevelSolvers", "&Solvers", LevelSolvers},
    {"miLevelModify", "Modify", LevelModify},
    {"miLevelScroll", "Scroll", LevelScroll},
    {"miLevelMove", "Move", LevelMove},
    {"miPosition", "&Position", Position},
    {"miPositionCopy", "&Copy", PositionCopy},
    {"miPositionMacro", "&Macro", PositionMacro},
    {"miPlayback", "Pla&yback", Playback},
    {"miHelp", "&Help", Help},
};

constexpr LayoutItem Field[] = {
    Cmd("actViewSkinLoad"), Cmd("actViewSkinLoadDefault"), Sub("miFieldSkinRecent"), Sep(),
    Cmd("actViewSkinAbout"),
};
constexpr LayoutItem FieldSkinRecent[] = {None("miFieldSkinRecentNone")};
constexpr LayoutItem LevelsHeader[] = {Alias("miLevelsHeaderClose", "Close", "actViewLevels")};
constexpr LayoutItem Statusbar[] = {
    Cmd("actViewConfigStatusbar"), Alias("miStatusbarClose", "Close", "actViewStatusbar"),
};
constexpr LayoutItem ToolbarsMenu[] = {Cmd("actViewToolbarsStandard"), Cmd("actViewToolbarsEdit")};

constexpr MenuLayout Contexts[] = {
    {"pmField", "", Field},
    {"miFieldSkinRecent", "&Recent", FieldSkinRecent},
    {"pmLevelsHeader", "", LevelsHeader},
    {"pmStatusbar", "", Statusbar},
    {"pmToolbars", "", ToolbarsMenu},
};

constexpr LayoutItem Standard[] = {
    Cmd("actGameChangePlayer"), Sep("tbStandardChangePlayerSeparator"), Cmd("actLevelSetOpen"),
    Sep(), Cmd("actLevelPrevious"), Cmd("actLevelNext"), Cmd("actLevelChoose"), Sep(),
    Cmd("actPositionOpen"), Cmd("actPositionSave"), Sep(), Cmd("actPositionBackToStart"),
    Cmd("actPositionUndo"), Cmd("actPositionRedo"), Sep(), Cmd("actPlaybackPlay"),
    Cmd("actPlaybackStop"),
};
constexpr LayoutItem Edit[] = {
    {LayoutItem::ItemButtons, "items"}, Sep(), Cmd("actLevelNew"), Cmd("actLevelDelete"),
    Cmd("actLevelApplyChanges"), Sep(), Cmd("actLevelModifyResize"), Cmd("actLevelModifyRotate"),
    Cmd("actLevelModifyFlip"), Sep(), Cmd("actLevelScrollUp"), Cmd("actLevelScrollDown"),
    Cmd("actLevelScrollLeft"), Cmd("actLevelScrollRight"), Sep(), Cmd("actLevelMoveUp"),
    Cmd("actLevelMoveDown"), Sep(), {LayoutItem::ToolButtons, "tools"},
};
constexpr LayoutItem Quicksave[] = {Cmd("actQuicksaveSave"), Cmd("actQuicksaveDelete")};

constexpr MenuLayout Bars[] = {
    {"tbStandard", "", Standard},
    {"tbEdit", "", Edit},
    {"tbQuicksave", "", Quicksave},
};

constexpr KeyBinding Keys[] = {
    {Qt::Key_Up, MoveUp, ""},          {Qt::Key_Left, MoveLeft, ""},
    {Qt::Key_Right, MoveRight, ""},    {Qt::Key_Down, MoveDown, ""},
    {Qt::Key_U, 0, "actPositionUndo"}, {Qt::Key_R, 0, "actPositionRedo"},
    {Qt::Key_B, 0, "actLevelNext"},    {Qt::Key_Z, 0, "actLevelPrevious"},
    {Qt::Key_F3, 0, "actLevelChoose"},
};

}  // namespace

std::span<const MenuLayout> MainMenus() { return Menus; }
std::span<const MenuLayout> ContextMenus() { return Contexts; }
std::span<const MenuLayout> Toolbars() { return Bars; }
std::span<const KeyBinding> KeyMap() { return Keys; }

}  // namespace bw
