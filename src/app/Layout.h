// Where the commands stand: the menus, the toolbars, the context menus and the key map,
// each a list of names. The window builds its widgets from these lists alone.
#pragma once

#include <cstdint>
#include <span>

namespace bw {

struct LayoutItem {
    enum Kind : std::uint8_t {
        CommandItem,  // a command row, by name
        Separator,    // named when something hides it, else ""
        Submenu,      // a menu of Menus(), by name
        Placeholder,  // the disabled "(none)" item of a menu filled at run time
        Alias,        // an item of its own caption that runs another command
        ItemButtons,  // the eight editor item buttons
        ToolButtons,  // the six editor tool buttons
    };
    Kind kind;
    const char* name;
    const char* caption = "";  // Placeholder and Alias
    const char* target = "";   // Alias: the command it runs
};

struct MenuLayout {
    const char* name;     // objectName, also the translation component
    const char* caption;  // "" for context menus
    std::span<const LayoutItem> items;
};

// The menu bar's menus in order, then their submenus (each after the menu it hangs in).
std::span<const MenuLayout> MainMenus();
// Context menus of the board, the level list header, the status bar and the cool bar.
std::span<const MenuLayout> ContextMenus();
// tbStandard, tbEdit, and the quick-save window's own toolbar (tbQuicksave).
std::span<const MenuLayout> Toolbars();

// The keys the window takes before the focused control, whatever modifiers are held:
// the four steps and a few commands on single letters.
struct KeyBinding {
    int key;              // Qt::Key
    std::int32_t step;    // a direction, or 0
    const char* command;  // a command name when step is 0
};
std::span<const KeyBinding> KeyMap();

}  // namespace bw
