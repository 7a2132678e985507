// The command rows without a window: their enable and visibility rules over a table of
// states, and what must hold of the rows and the lists that place them.
#include "app/CommandTable.h"
#include "app/Layout.h"
#include "platform/Ini.h"

#include <QKeySequence>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace bw {
namespace {

const Command& Row(const std::string& name) {
    for (const Command* row : CommandTable::AllRows())
        if (name == row->name) return *row;
    throw std::runtime_error("no command " + name);
}

bool Runs(const std::string& name, const CommandState& state) {
    const Command& row = Row(name);
    return (row.enabled == nullptr || row.enabled(state)) &&
           (row.visible == nullptr || row.visible(state));
}

CommandState State(int count, int current) {
    CommandState s;
    s.count = count;
    s.current = current;
    return s;
}

// The commands of the table's columns, in order.
const char* const Columns[] = {
    "actLevelPrevious",     "actLevelNext",         "actLevelPreviousUnsolved",
    "actLevelNextUnsolved", "actLevelRandomUnsolved", "actLevelSetSaveAs",
    "actLevelSetAbout",     "actLevelAbout",        "actLevelCopy",
    "actPositionOpen",      "actPositionUndo",      "actPositionRedo",
    "actPositionBackToStart", "actPositionMultiUndo", "actPlaybackPlay",
    "actPlaybackStop",      "actPositionMacroRecord", "actPositionMacroStop",
    "actLevelChoose",       "actGameChangePlayer",
};

struct RuleCase {
    const char* what;
    CommandState state;
    const char* expected;  // one 0 or 1 per column
};

std::vector<RuleCase> Cases() {
    std::vector<RuleCase> cases;
    auto add = [&](const char* what, CommandState s, const char* expected) {
        cases.push_back({what, s, expected});
    };
    //                                                   prev next pu nu ru sa la ab cp op un re bs mu pl st rec stop cho chg
    add("no level set", State(-1, -1),                   "0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 1");
    add("a set without a current level", State(3, -1),   "0 0 0 0 0 1 1 0 0 0 0 0 0 1 0 0 0 0 1 1");
    add("first of three", State(3, 0),                   "0 1 0 1 1 1 1 1 1 1 0 0 0 1 0 0 1 0 1 1");
    auto middle = State(3, 1);
    middle.canUndo = middle.canRedo = true;
    add("middle level with history both ways", middle,   "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 1 0 1 1");
    add("last of three", State(3, 2),                    "1 0 1 0 1 1 1 1 1 1 0 0 0 1 0 0 1 0 1 1");
    add("the only level", State(1, 0),                   "0 0 0 0 1 1 1 1 1 1 0 0 0 1 0 0 1 0 1 1");
    auto moving = middle;
    moving.moving = true;
    add("during a playback", moving,                     "1 1 1 1 1 1 1 1 1 1 1 1 1 1 0 1 1 0 1 1");
    auto edit = middle;
    edit.edit = true;
    add("edit mode", edit,                               "1 1 1 1 1 1 1 1 1 0 1 1 1 1 0 0 0 0 1 1");
    auto recording = State(3, 1);
    recording.recording = true;
    add("recording a macro", recording,                  "1 1 1 1 1 1 1 1 1 1 0 0 0 1 0 0 0 1 1 1");
    auto reload = State(3, 1);
    reload.rememberMovesWhenBackToStart = false;
    add("back to start reloads", reload,                 "1 1 1 1 1 1 1 1 1 1 0 0 1 1 0 0 1 0 1 1");
    auto perUser = State(3, 1);
    perUser.perUserMode = true;
    add("per-user mode", perUser,                        "1 1 1 1 1 1 1 1 1 1 0 0 0 1 0 0 1 0 1 0");
    return cases;
}

TEST(CommandRules, EnableAndVisibilityOverATableOfStates) {
    for (const RuleCase& c : Cases()) {
        std::string got;
        for (const char* column : Columns) {
            if (!got.empty()) got += ' ';
            got += Runs(column, c.state) ? '1' : '0';
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(CommandRules, TogglesAreCheckedByWhatTheyShow) {
    CommandState s = State(3, 0);
    EXPECT_TRUE(Row("actGameModePlaying").checked(s));
    EXPECT_FALSE(Row("actGameModeEdit").checked(s));
    s.edit = true;
    EXPECT_FALSE(Row("actGameModePlaying").checked(s));
    EXPECT_TRUE(Row("actGameModeEdit").checked(s));
    const std::pair<const char*, bool CommandState::*> toggles[] = {
        {"actViewToolbarsStandard", &CommandState::standardToolbar},
        {"actViewToolbarsEdit", &CommandState::editToolbar},
        {"actViewLevels", &CommandState::levelsPanel},
        {"actViewStatusbar", &CommandState::statusbar},
        {"actViewPosition", &CommandState::positionWindow},
        {"actViewQuicksaves", &CommandState::quicksaveWindow},
    };
    for (const auto& [name, field] : toggles) {
        CommandState shown;
        shown.*field = true;
        ASSERT_NE(Row(name).checked, nullptr) << name;
        EXPECT_TRUE(Row(name).checked(shown)) << name;
        EXPECT_FALSE(Row(name).checked(CommandState{})) << name;
    }
}

// Every name a list places, with how often.
std::map<std::string, int> Placed() {
    std::map<std::string, int> placed;
    for (const auto lists : {MainMenus(), ContextMenus(), Toolbars()})
        for (const MenuLayout& layout : lists)
            for (const LayoutItem& item : layout.items) {
                if (item.kind == LayoutItem::CommandItem) ++placed[item.name];
                if (item.kind == LayoutItem::Alias) ++placed[item.target];
            }
    for (const KeyBinding& binding : KeyMap())
        if (binding.step == 0) ++placed[binding.command];
    return placed;
}

TEST(CommandRows, EveryRowIsReachableAndEveryPlacedNameIsARow) {
    const std::map<std::string, int> placed = Placed();
    std::set<std::string> names;
    for (const Command* row : CommandTable::AllRows()) {
        EXPECT_TRUE(names.insert(row->name).second) << "twice: " << row->name;
        EXPECT_TRUE(placed.count(row->name) || *row->shortcut)
            << row->name << " is in no menu, toolbar or key";
        EXPECT_TRUE(*row->category) << row->name;
        EXPECT_NE(row->execute, nullptr) << row->name;
    }
    for (const auto& [name, count] : placed) EXPECT_TRUE(names.count(name)) << name;
}

TEST(CommandRows, EveryKeyRunsOneThing) {
    std::map<int, std::string> keys;
    for (const Command* row : CommandTable::AllRows()) {
        for (const QKeySequence& sequence : CommandTable::Shortcuts(*row)) {
            ASSERT_EQ(sequence.count(), 1) << row->name << ": " << row->shortcut;
            const auto [at, fresh] = keys.emplace(sequence[0].toCombined(), row->name);
            EXPECT_TRUE(fresh) << row->name << " and " << at->second << " share "
                               << sequence.toString().toStdString();
        }
    }
    for (const KeyBinding& binding : KeyMap()) {
        const auto [at, fresh] = keys.emplace(binding.key, binding.step ? "a step" : binding.command);
        EXPECT_TRUE(fresh) << "key " << binding.key << " also runs " << at->second;
    }
}

TEST(CommandRows, CaptionsHintsAndMenusAreInBothLanguageFiles) {
    for (const char* language : {"English", "Deutsch"}) {
        const std::string file = std::string(BW_SOURCE_DIR) + "/data/languages/" + language + ".txt";
        auto has = [&](const std::string& key) {
            return ReadIniString(file, "Translation", key, "\x01") != "\x01";
        };
        for (const Command* row : CommandTable::AllRows()) {
            const std::string key = std::string("frmMain_") + row->name;
            if (row->tag & TagCaptionOnly) {
                EXPECT_TRUE(has(key + "_Caption")) << language << " " << key;
            }
            if (row->tag == TagCaptionHint) {
                EXPECT_TRUE(has(key + "_Hint")) << language << " " << key;
            }
        }
        for (const MenuLayout& layout : MainMenus()) {
            EXPECT_TRUE(has(std::string("frmMain_") + layout.name + "_Caption"))
                << language << " " << layout.name;
            for (const LayoutItem& item : layout.items) {
                if (item.kind == LayoutItem::Placeholder) {
                    EXPECT_TRUE(has(std::string("frmMain_") + item.name + "_Caption"))
                        << language << " " << item.name;
                }
            }
        }
    }
}

}  // namespace
}  // namespace bw
