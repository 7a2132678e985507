#include "config/Config.h"

#include "config/Translation.h"
#include "platform/Ini.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace bw {

namespace {

constexpr const char* GeneralSection = "General";
constexpr const char* RecentSkinsSection = "RecentSkins";
constexpr const char* ConfigFileName = "config.ini";
constexpr const char* DataSubfolder = "Boxwright/";
constexpr std::size_t MaxPathListItem = 999;

struct ConfigState {
    SystemValues system;
    bool perUser = false;
    std::optional<bool> rememberMovesWhenBackToStart;
};

ConfigState& State() {
    static ConfigState state;
    return state;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Folder + "Boxwright/", created on every call as the position and config paths need it.
std::string DataFolder(const std::optional<std::string>& base) {
    std::string folder = AsFolder(base.value_or(std::string())) + DataSubfolder;
    // ~/.local/share need not exist yet on a fresh account, so the folders above are made
    // too; failure shows only as a config that is not written.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

// A whole decimal integer with an optional sign that fits an int.
std::optional<int> ParseInt(std::string_view text) {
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

// The decimal integer the text starts with.
std::optional<int> ParseLeadingInt(std::string_view text) {
    std::size_t length = 0;
    if (length < text.size() && (text[length] == '+' || text[length] == '-')) ++length;
    std::size_t digits = length;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') ++length;
    if (length == digits) return std::nullopt;
    return ParseInt(text.substr(0, length));
}

std::optional<std::string> ReadGeneral(const char* key) {
    return ReadIniValue(GetConfigFilePath(), GeneralSection, key);
}

void WriteGeneral(const char* key, std::string_view value) {
    WriteIniString(GetConfigFilePath(), GeneralSection, key, value);
}

struct BoolKey {
    const char* name;
    bool defaultValue;
};

struct IntKey {
    const char* name;
    int defaultValue;
    int min = INT_MIN;
    int max = INT_MAX;
};

struct StringKey {
    const char* name;
    const char* defaultValue;
};

bool Read(const BoolKey& key) {
    std::optional<std::string> text = ReadGeneral(key.name);
    std::optional<int> value = text ? ParseInt(*text) : std::nullopt;
    return value ? *value != 0 : key.defaultValue;
}

void Write(const BoolKey& key, bool value) { WriteGeneral(key.name, value ? "1" : "0"); }

int Read(const IntKey& key) {
    std::optional<std::string> text = ReadGeneral(key.name);
    std::optional<int> value = text ? ParseInt(*text) : std::nullopt;
    if (!value || *value < key.min || *value > key.max) return key.defaultValue;
    return *value;
}

void Write(const IntKey& key, int value) { WriteGeneral(key.name, std::to_string(value)); }

std::string Read(const StringKey& key) {
    return ReadGeneral(key.name).value_or(key.defaultValue);
}

void Write(const StringKey& key, const std::string& value) { WriteGeneral(key.name, value); }

constexpr BoolKey Sound{"Sound", true};
constexpr BoolKey LeftLevelView{"LeftLevelView", true};
constexpr BoolKey StatusbarVisible{"StatusbarVisible", true};
constexpr BoolKey AskForPlayerAtStartup{"AskForPlayerAtStartup", true};
constexpr BoolKey AutoLevelAdvance{"AutoLevelAdvance", true};
constexpr BoolKey AutoSaveComputerSolution{"AutoSaveComputerSolution", true};
constexpr BoolKey RightClickUndo{"RightClickUndo", false};
constexpr BoolKey SaveWindowPosition{"SaveWindowPosition", true};
constexpr BoolKey WindowMaximized{"WindowMaximized", false};
constexpr BoolKey MousePushing{"MousePushing", true};
constexpr BoolKey MultiUndo{"MultiUndo", false};
constexpr BoolKey ShowPossibleTargets{"ShowPossibleTargets", true};
constexpr BoolKey ChooseLevelShowOnlyUnsolved{"ChooseLevelShowOnlyUnsolved", false};
constexpr BoolKey RememberMovesWhenBackToStart{"RememberMovesWhenBackToStart", true};
constexpr BoolKey UseSkinnedCursors{"UseSkinnedCursors", true};

constexpr IntKey WhenSaveSolution{"WhenSaveSolution", 3, 0, 3};
constexpr IntKey PlaybackSpeedMouse{"PlaybackSpeedMouse", 2, 0, 5};
constexpr IntKey PlaybackSpeedPlay{"PlaybackSpeedPlay", 2, 0, 5};
constexpr IntKey PlaybackSpeedUndo{"PlaybackSpeedUndo", 3, 0, 5};
constexpr IntKey ActiveLevel{"ActiveLevel", 0};
constexpr IntKey MousePushingOptimize{"MousePushingOptimize", 1, 0, 1};
constexpr IntKey WindowWidth{"WindowWidth", 750};
constexpr IntKey WindowHeight{"WindowHeight", 550};
constexpr IntKey WindowLeft{"WindowLeft", 20};
constexpr IntKey WindowTop{"WindowTop", 20};
constexpr IntKey LevelsViewWidth{"LevelsViewWidth", 209};
constexpr IntKey LevelsViewNrWidth{"LevelsViewNrWidth", 41};
constexpr IntKey LevelsViewTitleWidth{"LevelsViewTitleWidth", 75};
constexpr IntKey LevelsViewAuthorWidth{"LevelsViewAuthorWidth", 75};
constexpr IntKey LevelsViewSizeWidth{"LevelsViewSizeWidth", 50};
constexpr IntKey ChooseLevelViewStyle{"ChooseLevelViewStyle", 1, 1, 2};
constexpr IntKey NrOfRecentSkins{"NrOfRecentSkins", 4, 0, 9};
constexpr IntKey ToolbarsVisible{"ToolbarsVisible", 1};

constexpr StringKey LastUserName{"LastUserName", ""};
constexpr StringKey ActiveSkin{"ActiveSkin", ""};
constexpr StringKey ActiveLevelSet{"ActiveLevelSet", ""};
constexpr StringKey FolderUsers{"FolderUsers", "[Plovast]users/"};
constexpr StringKey FolderLevels{"FolderLevels", "[Plovast]levels/"};
constexpr StringKey StatusbarPanelOrder{"StatusbarPanelOrder", ""};
constexpr StringKey LanguageName{"LanguageName", "English"};

// Written at first run, in this order, each with its default.
constexpr BoolKey FirstRunBools[] = {
    Sound, LeftLevelView, StatusbarVisible, AskForPlayerAtStartup, AutoLevelAdvance,
    AutoSaveComputerSolution, RightClickUndo, SaveWindowPosition, WindowMaximized,
    MousePushing, MultiUndo, ShowPossibleTargets, ChooseLevelShowOnlyUnsolved,
    RememberMovesWhenBackToStart, UseSkinnedCursors};
constexpr IntKey FirstRunInts[] = {
    WhenSaveSolution, PlaybackSpeedMouse, PlaybackSpeedPlay, PlaybackSpeedUndo, ActiveLevel,
    MousePushingOptimize, ChooseLevelViewStyle, NrOfRecentSkins, ToolbarsVisible};
constexpr int FirstRunPanelCount = 6;

std::string RecentSkinKey(int index) { return "Item" + std::to_string(index); }

std::string ReadRecentSkin(int index) {
    return ReadIniString(GetConfigFilePath(), RecentSkinsSection, RecentSkinKey(index));
}

void WriteRecentSkin(int index, const std::string& path) {
    WriteIniString(GetConfigFilePath(), RecentSkinsSection, RecentSkinKey(index), path);
}

// Low 8 bits of each language's LangID against the user's locale; the last match wins.
std::string FirstRunLanguage() {
    std::string chosen = "english";
    int locale = State().system.localeId & 0xFF;
    for (const std::string& name : ListLanguages()) {
        int id = ParseInt(Translate(name, "LangID", true)).value_or(0);
        if ((id & 0xFF) == locale) chosen = name;
    }
    return chosen;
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
}

bool WriteFirstRunDefaults() {
    if (FileExists(GetConfigFilePath())) return false;
    for (const BoolKey& key : FirstRunBools) Write(key, key.defaultValue);
    for (const IntKey& key : FirstRunInts) Write(key, key.defaultValue);
    SetLastUserName(State().system.loginName);
    SetActiveSkin(GetDefaultSkinPath());
    SetActiveLevelSet(GetLevelsFolder() + "Original levels.lp0");
    std::vector<int> panels;
    for (int i = 0; i < FirstRunPanelCount; ++i) panels.push_back(i);
    SetStatusbarPanelOrder(panels);
    SetLanguageName(FirstRunLanguage());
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
    if (state.perUser) return DataFolder(state.system.allUsersDataFolder) + "GeneralSaves.sav";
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
    int found = count;
    for (int i = 0; i < count; ++i) {
        if (EqualNoCase(ReadRecentSkin(i), skinPath)) {
            found = i;
            break;
        }
    }
    if (found == count) found = count - 1;
    for (int k = found - 1; k >= 0; --k) WriteRecentSkin(k + 1, ReadRecentSkin(k));
    WriteRecentSkin(0, skinPath);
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

bool GetSound() { return Read(Sound); }
void SetSound(bool value) { Write(Sound, value); }
bool GetLeftLevelView() { return Read(LeftLevelView); }
void SetLeftLevelView(bool value) { Write(LeftLevelView, value); }
bool GetStatusbarVisible() { return Read(StatusbarVisible); }
void SetStatusbarVisible(bool value) { Write(StatusbarVisible, value); }
bool GetAskForPlayerAtStartup() { return Read(AskForPlayerAtStartup); }
void SetAskForPlayerAtStartup(bool value) { Write(AskForPlayerAtStartup, value); }
bool GetAutoLevelAdvance() { return Read(AutoLevelAdvance); }
void SetAutoLevelAdvance(bool value) { Write(AutoLevelAdvance, value); }
bool GetAutoSaveComputerSolution() { return Read(AutoSaveComputerSolution); }
void SetAutoSaveComputerSolution(bool value) { Write(AutoSaveComputerSolution, value); }
bool GetRightClickUndo() { return Read(RightClickUndo); }
void SetRightClickUndo(bool value) { Write(RightClickUndo, value); }
bool GetSaveWindowPosition() { return Read(SaveWindowPosition); }
void SetSaveWindowPosition(bool value) { Write(SaveWindowPosition, value); }
bool GetWindowMaximized() { return Read(WindowMaximized); }
void SetWindowMaximized(bool value) { Write(WindowMaximized, value); }
bool GetMousePushing() { return Read(MousePushing); }
void SetMousePushing(bool value) { Write(MousePushing, value); }
bool GetMultiUndo() { return Read(MultiUndo); }
void SetMultiUndo(bool value) { Write(MultiUndo, value); }
bool GetShowPossibleTargets() { return Read(ShowPossibleTargets); }
void SetShowPossibleTargets(bool value) { Write(ShowPossibleTargets, value); }
bool GetChooseLevelShowOnlyUnsolved() { return Read(ChooseLevelShowOnlyUnsolved); }
void SetChooseLevelShowOnlyUnsolved(bool value) { Write(ChooseLevelShowOnlyUnsolved, value); }

bool GetRememberMovesWhenBackToStart() {
    // Asked on every update of the command state.
    std::optional<bool>& cache = State().rememberMovesWhenBackToStart;
    if (!cache) cache = Read(RememberMovesWhenBackToStart);
    return *cache;
}

void SetRememberMovesWhenBackToStart(bool value) {
    Write(RememberMovesWhenBackToStart, value);
    State().rememberMovesWhenBackToStart.reset();
}

bool GetUseSkinnedCursors() { return Read(UseSkinnedCursors); }
void SetUseSkinnedCursors(bool value) { Write(UseSkinnedCursors, value); }

int GetWhenSaveSolution() { return Read(WhenSaveSolution); }
void SetWhenSaveSolution(int value) { Write(WhenSaveSolution, value); }
int GetPlaybackSpeedMouse() { return Read(PlaybackSpeedMouse); }
void SetPlaybackSpeedMouse(int value) { Write(PlaybackSpeedMouse, value); }
int GetPlaybackSpeedPlay() { return Read(PlaybackSpeedPlay); }
void SetPlaybackSpeedPlay(int value) { Write(PlaybackSpeedPlay, value); }
int GetPlaybackSpeedUndo() { return Read(PlaybackSpeedUndo); }
void SetPlaybackSpeedUndo(int value) { Write(PlaybackSpeedUndo, value); }
int GetActiveLevel() { return Read(ActiveLevel); }
void SetActiveLevel(int value) { Write(ActiveLevel, value); }
int GetMousePushingOptimize() { return Read(MousePushingOptimize); }
void SetMousePushingOptimize(int value) { Write(MousePushingOptimize, value); }
int GetWindowWidth() { return Read(WindowWidth); }
void SetWindowWidth(int value) { Write(WindowWidth, value); }
int GetWindowHeight() { return Read(WindowHeight); }
void SetWindowHeight(int value) { Write(WindowHeight, value); }
int GetWindowLeft() { return Read(WindowLeft); }
void SetWindowLeft(int value) { Write(WindowLeft, value); }
int GetWindowTop() { return Read(WindowTop); }
void SetWindowTop(int value) { Write(WindowTop, value); }
int GetLevelsViewWidth() { return Read(LevelsViewWidth); }
void SetLevelsViewWidth(int value) { Write(LevelsViewWidth, value); }
int GetLevelsViewNrWidth() { return Read(LevelsViewNrWidth); }
void SetLevelsViewNrWidth(int value) { Write(LevelsViewNrWidth, value); }
int GetLevelsViewTitleWidth() { return Read(LevelsViewTitleWidth); }
void SetLevelsViewTitleWidth(int value) { Write(LevelsViewTitleWidth, value); }
int GetLevelsViewAuthorWidth() { return Read(LevelsViewAuthorWidth); }
void SetLevelsViewAuthorWidth(int value) { Write(LevelsViewAuthorWidth, value); }
int GetLevelsViewSizeWidth() { return Read(LevelsViewSizeWidth); }
void SetLevelsViewSizeWidth(int value) { Write(LevelsViewSizeWidth, value); }
int GetChooseLevelViewStyle() { return Read(ChooseLevelViewStyle); }
void SetChooseLevelViewStyle(int value) { Write(ChooseLevelViewStyle, value); }
int GetNrOfRecentSkins() { return Read(NrOfRecentSkins); }
void SetNrOfRecentSkins(int value) { Write(NrOfRecentSkins, value); }

int GetToolbarsVisible() {
    std::optional<std::string> text = ReadGeneral(ToolbarsVisible.name);
    std::optional<int> value = text ? ParseLeadingInt(*text) : std::nullopt;
    return value.value_or(ToolbarsVisible.defaultValue);
}
void SetToolbarsVisible(int value) { Write(ToolbarsVisible, value); }

std::string GetLastUserName() { return Read(LastUserName); }
void SetLastUserName(const std::string& value) { Write(LastUserName, value); }
std::string GetActiveSkin() { return Read(ActiveSkin); }
void SetActiveSkin(const std::string& value) { Write(ActiveSkin, value); }

std::vector<std::string> GetActiveLevelSet() {
    std::string text = Read(ActiveLevelSet);
    std::vector<std::string> paths;
    if (text.empty()) return paths;
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = text.find('|', begin);
        std::string item = text.substr(begin, end == std::string::npos ? end : end - begin);
        if (item.size() > MaxPathListItem) item.resize(MaxPathListItem);
        paths.push_back(std::move(item));
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return paths;
}

void SetActiveLevelSet(const std::vector<std::string>& paths) {
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) text += '|';
        text += paths[i];
    }
    Write(ActiveLevelSet, text);
}

void SetActiveLevelSet(const std::string& value) { Write(ActiveLevelSet, value); }

std::string GetFolderUsers() { return Read(FolderUsers); }
void SetFolderUsers(const std::string& value) { Write(FolderUsers, value); }
std::string GetFolderLevels() { return Read(FolderLevels); }
void SetFolderLevels(const std::string& value) { Write(FolderLevels, value); }

std::vector<int> GetStatusbarPanelOrder() {
    std::string text = Read(StatusbarPanelOrder);
    std::vector<int> order;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find(' ', begin);
        if (end == std::string::npos) end = text.size();
        std::optional<int> value = ParseInt(std::string_view(text).substr(begin, end - begin));
        if (!value) break;
        order.push_back(*value);
        begin = end + 1;
    }
    return order;
}

void SetStatusbarPanelOrder(const std::vector<int>& order) {
    std::string text;
    for (int value : order) {
        if (!text.empty()) text += ' ';
        text += std::to_string(value);
    }
    Write(StatusbarPanelOrder, text);
}

std::string GetLanguageName() { return Read(LanguageName); }
void SetLanguageName(const std::string& value) { Write(LanguageName, value); }

}  // namespace bw
