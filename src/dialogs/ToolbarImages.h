// The images of the main window's commands and toolbar buttons, drawn at run time so
// they are sharp at every size and need no files.
#pragma once

#include <QIcon>
#include <QPixmap>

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

// The image at any size: drawn afresh from its paths for each size and device pixel ratio
// asked for, so a high-density screen gets pixels of its own rather than a scaled bitmap.
QIcon ToolbarIcon(ToolbarImage image);

// The image drawn into a square pixmap of size by size pixels at pixelRatio device pixels
// per pixel (the pixmap carries that ratio).
QPixmap RenderToolbarImage(ToolbarImage image, int size, qreal pixelRatio = 1);

}  // namespace bw
