#include "config/ConfigKeys.h"

#include "config/ConfigFile.h"
#include "platform/Ini.h"

#include <charconv>
#include <iterator>
#include <optional>

namespace bw {

namespace {

constexpr std::string_view GeneralSection = "General";
constexpr std::size_t MaxPathListItem = 999;

using T = ConfigType;
using F = FirstRun;

constexpr ConfigKey BoolKey(std::string_view name, bool value, FirstRun firstRun) {
    return {name, T::Bool, value ? 1 : 0, {}, INT_MIN, INT_MAX, firstRun};
}

constexpr ConfigKey IntKey(std::string_view name, int value, FirstRun firstRun) {
    return {name, T::Int, value, {}, INT_MIN, INT_MAX, firstRun};
}

constexpr ConfigKey RangeKey(std::string_view name, int value, int min, int max, FirstRun firstRun) {
    return {name, T::Int, value, {}, min, max, firstRun};
}

constexpr ConfigKey TextKey(std::string_view name, ConfigType type, std::string_view value,
                  FirstRun firstRun) {
    return {name, type, 0, value, INT_MIN, INT_MAX, firstRun};
}

constexpr ConfigKey KeyTable[] = {
    BoolKey("Sound", true, F::Default),
    BoolKey("LeftLevelView", true, F::Default),
    BoolKey("StatusbarVisible", true, F::Default),
    BoolKey("AskForPlayerAtStartup", true, F::Default),
    BoolKey("AutoLevelAdvance", true, F::Default),
    BoolKey("AutoSaveComputerSolution", true, F::Default),
    BoolKey("RightClickUndo", false, F::Default),
    BoolKey("SaveWindowPosition", true, F::Default),
    BoolKey("WindowMaximized", false, F::Default),
    BoolKey("MousePushing", true, F::Default),
    BoolKey("MultiUndo", false, F::Default),
    BoolKey("ShowPossibleTargets", true, F::Default),
    BoolKey("ChooseLevelShowOnlyUnsolved", false, F::Default),
    BoolKey("RememberMovesWhenBackToStart", true, F::Default),
    BoolKey("UseSkinnedCursors", true, F::Default),
    RangeKey("WhenSaveSolution", 3, 0, 3, F::Default),
    RangeKey("PlaybackSpeedMouse", 2, 0, 5, F::Default),
    RangeKey("PlaybackSpeedPlay", 2, 0, 5, F::Default),
    RangeKey("PlaybackSpeedUndo", 3, 0, 5, F::Default),
    IntKey("ActiveLevel", 0, F::Default),
    RangeKey("MousePushingOptimize", 1, 0, 1, F::Default),
    IntKey("WindowWidth", 750, F::None),
    IntKey("WindowHeight", 550, F::None),
    IntKey("WindowLeft", 20, F::None),
    IntKey("WindowTop", 20, F::None),
    IntKey("LevelsViewWidth", 209, F::None),
    IntKey("LevelsViewNrWidth", 41, F::None),
    IntKey("LevelsViewTitleWidth", 75, F::None),
    IntKey("LevelsViewAuthorWidth", 75, F::None),
    IntKey("LevelsViewSizeWidth", 50, F::None),
    RangeKey("ChooseLevelViewStyle", 1, 1, 2, F::Default),
    RangeKey("NrOfRecentSkins", 4, 0, 9, F::Default),
    {"ToolbarsVisible", T::BitSet, 1, {}, INT_MIN, INT_MAX, F::Default},
    TextKey("LastUserName", T::String, "", F::Computed),
    TextKey("ActiveSkin", T::String, "", F::Computed),
    TextKey("ActiveLevelSet", T::PathList, "", F::Computed),
    TextKey("FolderUsers", T::String, "[Plovast]users/", F::None),
    TextKey("FolderLevels", T::String, "[Plovast]levels/", F::None),
    TextKey("StatusbarPanelOrder", T::IntList, "", F::Computed),
    TextKey("LanguageName", T::String, "English", F::Computed),
};

}  // namespace

std::optional<int> ParseConfigInt(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

namespace {

// The decimal integer the text starts with.
std::optional<int> ParseLeadingInt(std::string_view text) {
    std::size_t length = 0;
    if (length < text.size() && (text[length] == '+' || text[length] == '-')) ++length;
    std::size_t digits = length;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
    if (length == digits) return std::nullopt;
    return ParseConfigInt(text.substr(0, length));
}

std::vector<int> DecodeIntList(std::string_view text) {
    std::vector<int> values;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find(' ', begin);
        if (end == std::string_view::npos) end = text.size();
        std::optional<int> value = ParseConfigInt(text.substr(begin, end - begin));
        if (!value) break;
        values.push_back(*value);
        begin = end + 1;
    }
    return values;
}

std::vector<std::string> DecodePathList(std::string_view text) {
    std::vector<std::string> paths;
    if (text.empty()) return paths;
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = text.find('|', begin);
        std::string_view item = text.substr(begin, end == std::string_view::npos ? end : end - begin);
        paths.emplace_back(item.substr(0, MaxPathListItem));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    return paths;
}

std::optional<std::string> ReadText(const ConfigKey& key) {
    return config_file::Read(GeneralSection, key.name);
}

void WriteText(const ConfigKey& key, std::string_view text) {
    config_file::Write(GeneralSection, key.name, text);
}

bool Is(const ConfigKey& key, ConfigType type) { return key.type == type; }

bool IsText(const ConfigKey& key) { return Is(key, T::String) || Is(key, T::PathList); }

}  // namespace

std::string ConfigKey::DefaultText() const {
    switch (type) {
    case ConfigType::Bool:
    case ConfigType::Int:
    case ConfigType::BitSet: return std::to_string(defaultInt);
    case ConfigType::String:
    case ConfigType::IntList:
    case ConfigType::PathList: break;
    }
    return std::string(defaultText);
}

const std::vector<ConfigKey>& ConfigKeys() {
    static const std::vector<ConfigKey> keys(std::begin(KeyTable), std::end(KeyTable));
    return keys;
}

const ConfigKey* FindConfigKey(std::string_view name) {
    for (const ConfigKey& key : ConfigKeys())
        if (EqualNoCase(key.name, name)) return &key;
    return nullptr;
}

std::string EncodeConfigIntList(const std::vector<int>& values) {
    std::string text;
    for (int value : values) {
        if (!text.empty()) text += ' ';
        text += std::to_string(value);
    }
    return text;
}

std::string EncodeConfigPathList(const std::vector<std::string>& paths) {
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) text += '|';
        text += paths[i];
    }
    return text;
}

bool GetConfigBool(const ConfigKey& key) {
    if (!Is(key, T::Bool)) return false;
    std::optional<std::string> text = ReadText(key);
    std::optional<int> value = text ? ParseConfigInt(*text) : std::nullopt;
    return value ? *value != 0 : key.defaultInt != 0;
}

void SetConfigBool(const ConfigKey& key, bool value) {
    if (Is(key, T::Bool)) WriteText(key, value ? "1" : "0");
}

int GetConfigInt(const ConfigKey& key) {
    if (!Is(key, T::Int) && !Is(key, T::BitSet)) return 0;
    std::optional<std::string> text = ReadText(key);
    if (!text) return key.defaultInt;
    std::optional<int> value = Is(key, T::BitSet) ? ParseLeadingInt(*text) : ParseConfigInt(*text);
    if (!value || *value < key.min || *value > key.max) return key.defaultInt;
    return *value;
}

void SetConfigInt(const ConfigKey& key, int value) {
    if (Is(key, T::Int) || Is(key, T::BitSet)) WriteText(key, std::to_string(value));
}

std::string GetConfigString(const ConfigKey& key) {
    if (!IsText(key)) return {};
    return ReadText(key).value_or(std::string(key.defaultText));
}

void SetConfigString(const ConfigKey& key, const std::string& value) {
    if (IsText(key)) WriteText(key, value);
}

std::vector<int> GetConfigIntList(const ConfigKey& key) {
    if (!Is(key, T::IntList)) return {};
    return DecodeIntList(ReadText(key).value_or(std::string(key.defaultText)));
}

void SetConfigIntList(const ConfigKey& key, const std::vector<int>& values) {
    if (Is(key, T::IntList)) WriteText(key, EncodeConfigIntList(values));
}

std::vector<std::string> GetConfigPathList(const ConfigKey& key) {
    if (!Is(key, T::PathList)) return {};
    return DecodePathList(ReadText(key).value_or(std::string(key.defaultText)));
}

void SetConfigPathList(const ConfigKey& key, const std::vector<std::string>& paths) {
    if (Is(key, T::PathList)) WriteText(key, EncodeConfigPathList(paths));
}

bool GetConfigBool(std::string_view name) {
    const ConfigKey* key = FindConfigKey(name);
    return key && GetConfigBool(*key);
}
void SetConfigBool(std::string_view name, bool value) {
    if (const ConfigKey* key = FindConfigKey(name)) SetConfigBool(*key, value);
}
int GetConfigInt(std::string_view name) {
    const ConfigKey* key = FindConfigKey(name);
    return key ? GetConfigInt(*key) : 0;
}
void SetConfigInt(std::string_view name, int value) {
    if (const ConfigKey* key = FindConfigKey(name)) SetConfigInt(*key, value);
}
std::string GetConfigString(std::string_view name) {
    const ConfigKey* key = FindConfigKey(name);
    return key ? GetConfigString(*key) : std::string();
}
void SetConfigString(std::string_view name, const std::string& value) {
    if (const ConfigKey* key = FindConfigKey(name)) SetConfigString(*key, value);
}
std::vector<int> GetConfigIntList(std::string_view name) {
    const ConfigKey* key = FindConfigKey(name);
    return key ? GetConfigIntList(*key) : std::vector<int>();
}
void SetConfigIntList(std::string_view name, const std::vector<int>& values) {
    if (const ConfigKey* key = FindConfigKey(name)) SetConfigIntList(*key, values);
}
std::vector<std::string> GetConfigPathList(std::string_view name) {
    const ConfigKey* key = FindConfigKey(name);
    return key ? GetConfigPathList(*key) : std::vector<std::string>();
}
void SetConfigPathList(std::string_view name, const std::vector<std::string>& paths) {
    if (const ConfigKey* key = FindConfigKey(name)) SetConfigPathList(*key, paths);
}

}  // namespace bw
