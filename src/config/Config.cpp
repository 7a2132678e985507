#include "config/Config.h"

#include "config/ConfigFile.h"
#include "config/ConfigKeys.h"
#include "config/Translation.h"
#include "platform/Folders.h"
#include "platform/Ini.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace bw {

namespace {

constexpr const char* RecentSkinsSection = "RecentSkins";
constexpr const char* ConfigFileName = "config.ini";
constexpr const char* DataSubfolder = "Boxwright/";
constexpr int FirstRunPanelCount = 6;

struct ConfigState {
    SystemValues system;
    bool perUser = false;
};

ConfigState& State() {
    static ConfigState state;
    return state;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string DataFolderPath(const std::optional<std::string>& base) {
    return AsFolder(base.value_or(std::string())) + DataSubfolder;
}

// Folder + "Boxwright/", created on every call as the position and config paths need it.
std::string DataFolder(const std::optional<std::string>& base) {
    std::string folder = DataFolderPath(base);
    // ~/.local/share need not exist yet on a fresh account, so the folders above are made
    // too; failure shows only as a config that is not written.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

// The same under the all-users folder, which every player of the machine writes to.
std::string SharedDataFolder(const std::optional<std::string>& base) {
    std::string folder = DataFolderPath(base);
    MakeSharedFolder(folder);
    return folder;
}

// The path without making its folder: reading needs none, and writing makes it.
std::string ConfigFilePath() {
    const ConfigState& state = State();
    if (state.perUser) return DataFolderPath(state.system.userDataFolder) + ConfigFileName;
    return state.system.programFolder + ConfigFileName;
}

// The row of a key that this file names; a misspelt name is a fault of this file.
const ConfigKey& Row(std::string_view name) {
    const ConfigKey* key = FindConfigKey(name);
    if (!key) std::abort();
    return *key;
}

std::string RecentSkinKey(int index) { return "Item" + std::to_string(index); }

std::string ReadRecentSkin(int index) {
    return config_file::Read(RecentSkinsSection, RecentSkinKey(index)).value_or(std::string());
}

// Low 8 bits of each language's LangID against the user's locale; the last match wins.
std::string FirstRunLanguage() {
    std::string chosen = "english";
    int locale = State().system.localeId & 0xFF;
    for (const std::string& name : ListLanguages()) {
        int id = ParseConfigInt(Translate(name, "LangID", true)).value_or(0);
        if ((id & 0xFF) == locale) chosen = name;
    }
    return chosen;
}

// What the first start writes for a key, as the file holds it.
std::string FirstRunText(const ConfigKey& key) {
    if (key.firstRun != FirstRun::Computed) return key.DefaultText();
    const std::string_view name = key.name;
    if (name == "LastUserName") return State().system.loginName;
    if (name == "ActiveSkin") return GetDefaultSkinPath();
    if (name == "ActiveLevelSet")
        return EncodeConfigPathList({GetLevelsFolder() + "Original levels.lp0"});
    if (name == "StatusbarPanelOrder") {
        std::vector<int> panels;
        for (int i = 0; i < FirstRunPanelCount; ++i) panels.push_back(i);
        return EncodeConfigIntList(panels);
    }
    if (name == "LanguageName") return FirstRunLanguage();
    return key.DefaultText();
}

}  // namespace

void InitConfig(const SystemValues& system) {
    ConfigState& state = State();
    state = ConfigState();
    state.system = system;
    state.system.programFolder = AsFolder(system.programFolder);
    state.system.documentsFolder = AsFolder(system.documentsFolder);
    if (system.userDataFolder) state.system.userDataFolder = AsFolder(*system.userDataFolder);
    if (system.allUsersDataFolder)
        state.system.allUsersDataFolder = AsFolder(*system.allUsersDataFolder);
    state.perUser = !FileExists(state.system.programFolder + ConfigFileName) &&
                    state.system.userDataFolder && state.system.allUsersDataFolder;
    config_file::Reset(ConfigFilePath(), state.perUser);
}

bool WriteFirstRunDefaults() {
    if (FileExists(GetConfigFilePath())) return false;
    // One replacement of the file: the same bytes as one setter after the other, without
    // a rename per key.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const ConfigKey& key : ConfigKeys())
        if (key.firstRun != FirstRun::None)
            entries.emplace_back(std::string(key.name), FirstRunText(key));
    config_file::Write("General", entries);
    return true;
}

bool IsPerUserMode() { return State().perUser; }

std::string GetConfigFilePath() {
    const ConfigState& state = State();
    if (state.perUser) return DataFolder(state.system.userDataFolder) + ConfigFileName;
    return state.system.programFolder + ConfigFileName;
}

std::string GetPersonalPositionFilePath(const std::string& playerName) {
    const ConfigState& state = State();
    if (state.perUser) return DataFolder(state.system.userDataFolder) + "Saves.sav";
    return GetUsersFolder() + PlayerFileStem(playerName) + ".sav";
}

std::string GetGeneralPositionFilePath() {
    const ConfigState& state = State();
    if (state.perUser) return SharedDataFolder(state.system.allUsersDataFolder) + "GeneralSaves.sav";
    return GetUsersFolder() + "General.sav";
}

std::string GetPositionFilePath(const std::string& playerName) {
    return playerName.empty() ? GetGeneralPositionFilePath()
                              : GetPersonalPositionFilePath(playerName);
}

namespace {

constexpr std::size_t MaxPlayerStem = 200;
constexpr char HexDigits[] = "0123456789ABCDEF";

bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|%").find(char(c)) !=
                                        std::string_view::npos;
}

void AppendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += HexDigits[c >> 4];
    out += HexDigits[c & 0x0F];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// FNV-1a: a stable hash that needs no library.
std::uint32_t NameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return hash;
}

}  // namespace

std::string PlayerFileStem(std::string_view playerName) {
    std::string stem;
    // Where each encoded byte starts, so a cut never splits an escape.
    std::vector<std::size_t> starts;
    const bool general = EqualNoCase(playerName, "general");
    for (std::size_t i = 0; i < playerName.size(); ++i) {
        const auto c = static_cast<unsigned char>(playerName[i]);
        starts.push_back(stem.size());
        if (NeedsEscape(c) || (i == 0 && (c == '.' || general))) AppendEscaped(stem, c);
        else stem += char(c);
    }
    if (stem.size() <= MaxPlayerStem) return stem;
    char suffix[10];
    std::snprintf(suffix, sizeof suffix, "~%08x", unsigned(NameHash(playerName)));
    std::size_t cut = 0;
    for (std::size_t start : starts)
        if (start + 9 <= MaxPlayerStem) cut = start;
    stem.resize(cut);
    return stem + suffix;
}

std::string PlayerNameFromFileStem(std::string_view stem) {
    std::string name;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        if (stem[i] == '%' && i + 2 < stem.size() && HexValue(stem[i + 1]) >= 0 &&
            HexValue(stem[i + 2]) >= 0) {
            name += char(HexValue(stem[i + 1]) * 16 + HexValue(stem[i + 2]));
            i += 2;
        } else {
            name += stem[i];
        }
    }
    return name;
}

std::string GetProgramFolder() { return State().system.programFolder; }
std::string GetSkinsFolder() { return GetProgramFolder() + "skins/"; }
std::string GetDefaultSkinPath() { return GetSkinsFolder() + "Circle/Circle.ini"; }
std::string GetLanguagesFolder() { return GetProgramFolder() + "languages/"; }
std::string GetSolversFolder() { return GetProgramFolder() + "solvers/"; }

std::string GetDocumentationFolder() {
    return GetProgramFolder() + "doc/" + Translate(GetLanguageName(), "DocDir", true) + "/";
}

std::string GetUsersFolder() { return ExpandPlaceholders(GetFolderUsers()); }
std::string GetLevelsFolder() { return ExpandPlaceholders(GetFolderLevels()); }

std::string ExpandPlaceholders(std::string_view text) {
    const SystemValues& system = State().system;
    const std::pair<std::string_view, std::string> replacements[] = {
        {"[Plovast]", system.programFolder},
        {"[MyDocuments]", AsFolder(system.documentsFolder.empty() ? "/" : system.documentsFolder)},
        {"[AppData]", AsFolder(system.userDataFolder.value_or("/"))},
    };
    // The placeholders cannot overlap one another, so one scan of the original text does
    // what three passes that skip inserted text do.
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        for (const auto& [placeholder, value] : replacements) {
            if (text.substr(i, placeholder.size()) == placeholder) {
                out += value;
                i += placeholder.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[i++];
    }
    return out;
}

void AddRecentSkin(const std::string& skinPath) {
    int count = GetNrOfRecentSkins();
    std::vector<std::string> items;
    int found = count;
    for (int i = 0; i < count; ++i) {
        items.push_back(ReadRecentSkin(i));
        if (EqualNoCase(items.back(), skinPath)) {
            found = i;
            break;
        }
    }
    if (found == count) found = count - 1;
    // The items shift down in one replacement of the file.
    std::vector<std::pair<std::string, std::string>> entries;
    for (int k = found - 1; k >= 0; --k) entries.emplace_back(RecentSkinKey(k + 1), items[k]);
    entries.emplace_back(RecentSkinKey(0), skinPath);
    config_file::Write(RecentSkinsSection, entries);
}

std::vector<std::string> GetRecentSkins() {
    std::vector<std::string> skins;
    int count = GetNrOfRecentSkins();
    for (int i = 0; i < count; ++i) {
        std::string item = ReadRecentSkin(i);
        if (!item.empty()) skins.push_back(std::move(item));
    }
    return skins;
}

// Each key's getter and setter, over its row of the registry.
#define BW_CONFIG_KEY(Type, Parameter, Name, Kind)                                      \
    Type Get##Name() {                                                                  \
        static const ConfigKey& key = Row(#Name);                                       \
        return GetConfig##Kind(key);                                                    \
    }                                                                                   \
    void Set##Name(Parameter value) {                                                   \
        static const ConfigKey& key = Row(#Name);                                       \
        SetConfig##Kind(key, value);                                                    \
    }

BW_CONFIG_KEY(bool, bool, Sound, Bool)
BW_CONFIG_KEY(bool, bool, LeftLevelView, Bool)
BW_CONFIG_KEY(bool, bool, StatusbarVisible, Bool)
BW_CONFIG_KEY(bool, bool, AskForPlayerAtStartup, Bool)
BW_CONFIG_KEY(bool, bool, AutoLevelAdvance, Bool)
BW_CONFIG_KEY(bool, bool, AutoSaveComputerSolution, Bool)
BW_CONFIG_KEY(bool, bool, RightClickUndo, Bool)
BW_CONFIG_KEY(bool, bool, SaveWindowPosition, Bool)
BW_CONFIG_KEY(bool, bool, WindowMaximized, Bool)
BW_CONFIG_KEY(bool, bool, MousePushing, Bool)
BW_CONFIG_KEY(bool, bool, MultiUndo, Bool)
BW_CONFIG_KEY(bool, bool, ShowPossibleTargets, Bool)
BW_CONFIG_KEY(bool, bool, ChooseLevelShowOnlyUnsolved, Bool)
BW_CONFIG_KEY(bool, bool, RememberMovesWhenBackToStart, Bool)
BW_CONFIG_KEY(bool, bool, UseSkinnedCursors, Bool)
BW_CONFIG_KEY(int, int, WhenSaveSolution, Int)
BW_CONFIG_KEY(int, int, PlaybackSpeedMouse, Int)
BW_CONFIG_KEY(int, int, PlaybackSpeedPlay, Int)
BW_CONFIG_KEY(int, int, PlaybackSpeedUndo, Int)
BW_CONFIG_KEY(int, int, ActiveLevel, Int)
BW_CONFIG_KEY(int, int, MousePushingOptimize, Int)
BW_CONFIG_KEY(int, int, WindowWidth, Int)
BW_CONFIG_KEY(int, int, WindowHeight, Int)
BW_CONFIG_KEY(int, int, WindowLeft, Int)
BW_CONFIG_KEY(int, int, WindowTop, Int)
BW_CONFIG_KEY(int, int, LevelsViewWidth, Int)
BW_CONFIG_KEY(int, int, LevelsViewNrWidth, Int)
BW_CONFIG_KEY(int, int, LevelsViewTitleWidth, Int)
BW_CONFIG_KEY(int, int, LevelsViewAuthorWidth, Int)
BW_CONFIG_KEY(int, int, LevelsViewSizeWidth, Int)
BW_CONFIG_KEY(int, int, ChooseLevelViewStyle, Int)
BW_CONFIG_KEY(int, int, NrOfRecentSkins, Int)
BW_CONFIG_KEY(int, int, ToolbarsVisible, Int)
BW_CONFIG_KEY(std::string, const std::string&, LastUserName, String)
BW_CONFIG_KEY(std::string, const std::string&, ActiveSkin, String)
BW_CONFIG_KEY(std::vector<std::string>, const std::vector<std::string>&, ActiveLevelSet, PathList)
BW_CONFIG_KEY(std::string, const std::string&, FolderUsers, String)
BW_CONFIG_KEY(std::string, const std::string&, FolderLevels, String)
BW_CONFIG_KEY(std::vector<int>, const std::vector<int>&, StatusbarPanelOrder, IntList)
BW_CONFIG_KEY(std::string, const std::string&, LanguageName, String)

#undef BW_CONFIG_KEY

// New and Close store the empty value as one plain string.
void SetActiveLevelSet(const std::string& value) {
    static const ConfigKey& key = Row("ActiveLevelSet");
    SetConfigString(key, value);
}

}  // namespace bw
