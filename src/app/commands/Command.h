// A command of the main window is one row: what the menus, toolbars and keys show of it,
// what it does and when it may run. Rows live in one file per menu (GameCommands.cpp ...);
// the shell turns them into QActions, lays them out by name and sends every trigger
// through one dispatch that checks the enable rule first.
#pragma once

#include <cstdint>
#include <span>

namespace bw {

class Shell;

// What the enable, checked and visible rules may look at, taken once per evaluation.
struct CommandState {
    int count = -1;    // levels of the open set, -1 without a set
    int current = -1;  // current level, -1 when none
    bool edit = false;
    bool canUndo = false;
    bool canRedo = false;
    bool moving = false;  // the forward playback timer runs
    bool recording = false;
    bool perUserMode = false;
    bool rememberMovesWhenBackToStart = true;
    // What is shown, for the checked marks of the View toggles.
    bool standardToolbar = false;
    bool editToolbar = false;
    bool levelsPanel = false;
    bool statusbar = false;
    bool positionWindow = false;
    bool quicksaveWindow = false;
    bool fullScreen = false;

    bool Set() const { return count != -1; }
    bool Level() const { return current != -1; }
    bool Play() const { return !edit; }
    bool Edit() const { return edit; }
};

using CommandRule = bool (*)(const CommandState&);
using CommandHandler = void (*)(Shell&);

// How a caption and a hint are translated (the "tag" of the translation layer).
enum CommandTag : std::uint8_t { TagNoTranslation = 0, TagCaptionOnly = 1, TagCaptionHint = 3 };

inline constexpr int NoImage = -1;

struct Command {
    const char* name;      // "actLevelNext"
    const char* category;  // "Level"
    const char* caption;   // "&Next"; empty for commands reached by shortcut only
    const char* hint;      // "" for none
    // Portable key text ("Ctrl+PgDown"), "" for none; further keys follow after "; ", the
    // first is the one menus show.
    const char* shortcut;
    CommandTag tag;
    int image;  // a ToolbarImage, or NoImage
    CommandHandler execute;
    CommandRule enabled = nullptr;  // nullptr: always
    CommandRule checked = nullptr;  // nullptr: not a toggle
    CommandRule visible = nullptr;  // nullptr: always
};

// The rows of each menu's file.
std::span<const Command> GameCommands();
std::span<const Command> ViewCommands();
std::span<const Command> LevelSetCommands();
std::span<const Command> LevelCommands();
std::span<const Command> PositionCommands();
std::span<const Command> PlaybackCommands();
std::span<const Command> HelpCommands();
std::span<const Command> QuicksaveCommands();

// The rules shared by many commands, with the words of the command tables.
namespace rules {
inline bool Level(const CommandState& s) { return s.Level(); }
inline bool Set(const CommandState& s) { return s.Set(); }
inline bool LevelAndPlay(const CommandState& s) { return s.Level() && s.Play(); }
inline bool LevelAndEdit(const CommandState& s) { return s.Level() && s.Edit(); }
inline bool SetAndEdit(const CommandState& s) { return s.Set() && s.Edit(); }
inline bool SetAndLevel(const CommandState& s) { return s.Set() && s.Level(); }
// Commands whose work arrives with a later part of the program stay disabled.
inline bool NotYet(const CommandState&) { return false; }
}  // namespace rules

}  // namespace bw
