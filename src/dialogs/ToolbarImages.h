// The images of the main window's commands and toolbar buttons, drawn at run time so
// they are sharp at every size and need no files.
#pragma once

#include <QIcon>

namespace bw {

enum class ToolbarImage {
    ChangePlayer,
    OpenLevelSet,
    Previous,
    Next,
    Choose,
    OpenPosition,
    SavePosition,
    BackToStart,
    Undo,
    Redo,
    Play,
    Stop,
    ItemNone,
    ItemGround,
    ItemStore,
    ItemObject,
    ItemObjectStore,
    ItemMover,
    ItemMoverStore,
    ItemWall,
    LevelNew,
    LevelDelete,
    ApplyChanges,
    Resize,
    Rotate,
    Flip,
    ScrollUp,
    ScrollDown,
    ScrollLeft,
    ScrollRight,
    LevelMoveUp,
    LevelMoveDown,
    ToolPencil,
    ToolDropper,
    ToolFill,
    ToolLine,
    ToolRectangle,
    ToolFilledRectangle,
    QuicksaveSave,
    QuicksaveDelete,
    Help,
};

// The image in the sizes toolbars and menus use (16 to 48 pixels).
QIcon ToolbarIcon(ToolbarImage image);

}  // namespace bw
