// The key registry, and config.ini held in memory between the file's changes.
#include "config/Config.h"
#include "config/ConfigKeys.h"

#include "config/ConfigTestSupport.h"
#include "platform/Ini.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bw {
namespace {

using test::Print;

namespace fs = std::filesystem;
using test::FileText;
using test::PutFile;

class ConfigStoreTest : public test::ConfigFixture {};

// The keys in the order of the store's documentation table.
const std::vector<std::string> DocumentedOrder = {
    "Sound", "LeftLevelView", "StatusbarVisible", "AskForPlayerAtStartup", "AutoLevelAdvance",
    "AutoSaveComputerSolution", "RightClickUndo", "SaveWindowPosition", "WindowMaximized",
    "MousePushing", "MultiUndo", "ShowPossibleTargets", "ChooseLevelShowOnlyUnsolved",
    "RememberMovesWhenBackToStart", "UseSkinnedCursors", "WhenSaveSolution",
    "PlaybackSpeedMouse", "PlaybackSpeedPlay", "PlaybackSpeedUndo", "ActiveLevel",
    "MousePushingOptimize", "WindowWidth", "WindowHeight", "WindowLeft", "WindowTop",
    "LevelsViewWidth", "LevelsViewNrWidth", "LevelsViewTitleWidth", "LevelsViewAuthorWidth",
    "LevelsViewSizeWidth", "ChooseLevelViewStyle", "NrOfRecentSkins", "ToolbarsVisible",
    "LastUserName", "ActiveSkin", "ActiveLevelSet", "FolderUsers", "FolderLevels",
    "StatusbarPanelOrder", "LanguageName"};

std::vector<std::string> RegistryNames() {
    std::vector<std::string> names;
    for (const ConfigKey& key : ConfigKeys()) names.emplace_back(key.name);
    return names;
}

TEST_F(ConfigStoreTest, TheRegistryHoldsEveryKeyOnceInTheDocumentedOrder) {
    EXPECT_EQ(RegistryNames(), DocumentedOrder);
    std::set<std::string> lowered;
    for (const ConfigKey& key : ConfigKeys()) {
        std::string lower(key.name);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(lowered.insert(lower).second) << "twice, up to case: " << key.name;
        EXPECT_EQ(FindConfigKey(lower), &key) << "found without regard to case";
    }
    EXPECT_EQ(FindConfigKey("NoSuchKey"), nullptr);
    EXPECT_EQ(FindConfigKey(""), nullptr);
    EXPECT_EQ(FindConfigKey("Item0"), nullptr) << "recent skins are not General keys";
}

// Each key's named getter, printed; a key of the registry without a getter here fails.
std::vector<std::pair<std::string, std::function<std::string()>>> NamedGetters() {
#define BW_GETTER(Name) {#Name, [] { return Print(Get##Name()); }}
    return {
        BW_GETTER(Sound), BW_GETTER(LeftLevelView), BW_GETTER(StatusbarVisible),
        BW_GETTER(AskForPlayerAtStartup), BW_GETTER(AutoLevelAdvance),
        BW_GETTER(AutoSaveComputerSolution), BW_GETTER(RightClickUndo),
        BW_GETTER(SaveWindowPosition), BW_GETTER(WindowMaximized), BW_GETTER(MousePushing),
        BW_GETTER(MultiUndo), BW_GETTER(ShowPossibleTargets),
        BW_GETTER(ChooseLevelShowOnlyUnsolved), BW_GETTER(RememberMovesWhenBackToStart),
        BW_GETTER(UseSkinnedCursors), BW_GETTER(WhenSaveSolution), BW_GETTER(PlaybackSpeedMouse),
        BW_GETTER(PlaybackSpeedPlay), BW_GETTER(PlaybackSpeedUndo), BW_GETTER(ActiveLevel),
        BW_GETTER(MousePushingOptimize), BW_GETTER(WindowWidth), BW_GETTER(WindowHeight),
        BW_GETTER(WindowLeft), BW_GETTER(WindowTop), BW_GETTER(LevelsViewWidth),
        BW_GETTER(LevelsViewNrWidth), BW_GETTER(LevelsViewTitleWidth),
        BW_GETTER(LevelsViewAuthorWidth), BW_GETTER(LevelsViewSizeWidth),
        BW_GETTER(ChooseLevelViewStyle), BW_GETTER(NrOfRecentSkins), BW_GETTER(ToolbarsVisible),
        BW_GETTER(LastUserName), BW_GETTER(ActiveSkin), BW_GETTER(ActiveLevelSet),
        BW_GETTER(FolderUsers), BW_GETTER(FolderLevels), BW_GETTER(StatusbarPanelOrder),
        BW_GETTER(LanguageName),
    };
#undef BW_GETTER
}

// The row's default, printed as its getter prints it.
std::string PrintedDefault(const ConfigKey& key) {
    switch (key.type) {
    case ConfigType::Bool: return Print(key.defaultInt != 0);
    case ConfigType::Int:
    case ConfigType::BitSet: return Print(key.defaultInt);
    case ConfigType::String: return Print(std::string(key.defaultText));
    case ConfigType::IntList:
    case ConfigType::PathList: return key.defaultText.empty() ? "[]" : "a list default";
    }
    return "?";
}

// What access by name reads for the key, printed.
std::string PrintedByName(const ConfigKey& key) {
    switch (key.type) {
    case ConfigType::Bool: return Print(GetConfigBool(key.name));
    case ConfigType::Int:
    case ConfigType::BitSet: return Print(GetConfigInt(key.name));
    case ConfigType::String: return Print(GetConfigString(key.name));
    case ConfigType::IntList: return Print(GetConfigIntList(key.name));
    case ConfigType::PathList: return Print(GetConfigPathList(key.name));
    }
    return "?";
}

TEST_F(ConfigStoreTest, EveryRowsDefaultIsWhatItsGetterReadsWithoutTheKey) {
    const auto getters = NamedGetters();
    std::vector<std::string> covered;
    for (const auto& entry : getters) covered.push_back(entry.first);
    ASSERT_EQ(covered, RegistryNames()) << "one named getter per row";
    const std::pair<const char*, const char*> files[] = {
        {nullptr, "no file"}, {"", "empty file"}, {"[General]\r\nOther=1\r\n", "other keys only"}};
    for (const auto& [bytes, what] : files) {
        if (bytes) PutFile(ConfigFile(), bytes);
        Restart();
        for (std::size_t i = 0; i < getters.size(); ++i) {
            const ConfigKey& key = ConfigKeys()[i];
            EXPECT_EQ(getters[i].second(), PrintedDefault(key)) << what << ": " << key.name;
            EXPECT_EQ(PrintedByName(key), PrintedDefault(key)) << what << ": " << key.name;
        }
    }
}

TEST_F(ConfigStoreTest, RangesAreThoseOfTheKeysThatHaveOneAndBoundTheRead) {
    struct Range {
        const char* name;
        int min, max;
    };
    const Range expected[] = {
        {"WhenSaveSolution", 0, 3},     {"PlaybackSpeedMouse", 0, 5}, {"PlaybackSpeedPlay", 0, 5},
        {"PlaybackSpeedUndo", 0, 5},    {"MousePushingOptimize", 0, 1},
        {"ChooseLevelViewStyle", 1, 2}, {"NrOfRecentSkins", 0, 9},
    };
    std::size_t ranged = 0;
    for (const ConfigKey& key : ConfigKeys()) {
        const Range* range = nullptr;
        for (const Range& r : expected)
            if (key.name == r.name) range = &r;
        EXPECT_EQ(key.HasRange(), range != nullptr) << key.name;
        if (!range) continue;
        ++ranged;
        EXPECT_EQ(key.type, ConfigType::Int) << key.name;
        EXPECT_EQ(key.min, range->min) << key.name;
        EXPECT_EQ(key.max, range->max) << key.name;
        EXPECT_GE(key.defaultInt, key.min) << key.name;
        EXPECT_LE(key.defaultInt, key.max) << key.name;
        const std::pair<int, int> reads[] = {{key.min, key.min},
                                             {key.max, key.max},
                                             {key.min - 1, key.defaultInt},
                                             {key.max + 1, key.defaultInt}};
        for (auto [written, read] : reads) {
            PutFile(ConfigFile(),
                    "[General]\r\n" + std::string(key.name) + "=" + std::to_string(written) + "\r\n");
            EXPECT_EQ(GetConfigInt(key.name), read) << key.name << "=" << written;
        }
    }
    EXPECT_EQ(ranged, std::size(expected));
}

TEST_F(ConfigStoreTest, FirstRunWritesItsRowsInRowOrder) {
    ASSERT_TRUE(WriteFirstRunDefaults());
    std::vector<std::string> written;
    const std::string text = FileText(ConfigFile());
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = text.find("\r\n", begin);
        std::string line = text.substr(begin, end - begin);
        if (line.find('=') != std::string::npos) written.push_back(line.substr(0, line.find('=')));
        begin = end == std::string::npos ? text.size() : end + 2;
    }
    std::vector<std::string> rows;
    for (const ConfigKey& key : ConfigKeys()) {
        if (key.firstRun == FirstRun::None) continue;
        rows.emplace_back(key.name);
        if (key.firstRun == FirstRun::Default) {
            EXPECT_EQ(ReadIniValue(ConfigFile(), "General", key.name), key.DefaultText())
                << key.name;
        }
    }
    EXPECT_EQ(written, rows);
    // The keys the first start leaves out: the window and list geometry and the folders.
    std::vector<std::string> left;
    for (const std::string& name : DocumentedOrder)
        if (std::find(written.begin(), written.end(), name) == written.end()) left.push_back(name);
    EXPECT_EQ(left, (std::vector<std::string>{"WindowWidth", "WindowHeight", "WindowLeft",
                                              "WindowTop", "LevelsViewWidth", "LevelsViewNrWidth",
                                              "LevelsViewTitleWidth", "LevelsViewAuthorWidth",
                                              "LevelsViewSizeWidth", "FolderUsers",
                                              "FolderLevels"}));
}

TEST_F(ConfigStoreTest, AccessByNameIsTheStoreOfTheNamedAccessors) {
    SetConfigInt("windowwidth", 900);
    SetConfigBool("SOUND", false);
    SetConfigInt("ToolbarsVisible", 3);
    SetConfigString("LanguageName", "Deutsch");
    SetConfigIntList("StatusbarPanelOrder", {4, 2});
    SetConfigPathList("ActiveLevelSet", {"/a.txt", "/b.txt"});
    EXPECT_EQ(GetWindowWidth(), 900);
    EXPECT_FALSE(GetSound());
    EXPECT_EQ(GetToolbarsVisible(), 3);
    EXPECT_EQ(GetLanguageName(), "Deutsch");
    EXPECT_EQ(GetStatusbarPanelOrder(), (std::vector<int>{4, 2}));
    EXPECT_EQ(GetActiveLevelSet(), (std::vector<std::string>{"/a.txt", "/b.txt"}));
    EXPECT_EQ(GetConfigString("ActiveLevelSet"), "/a.txt|/b.txt") << "a path list as its text";
    EXPECT_EQ(ReadIniValue(ConfigFile(), "General", "WindowWidth"), "900");
    SetWindowHeight(600);
    EXPECT_EQ(GetConfigInt("WindowHeight"), 600);

    // A key of another type, or no key, reads as nothing and writes nothing.
    const std::string before = FileText(ConfigFile());
    SetConfigInt("Sound", 5);
    SetConfigBool("WindowWidth", true);
    SetConfigString("WindowWidth", "7");
    SetConfigIntList("ActiveLevelSet", {1});
    SetConfigPathList("StatusbarPanelOrder", {"x"});
    SetConfigString("NoSuchKey", "x");
    SetConfigInt("", 1);
    EXPECT_EQ(FileText(ConfigFile()), before);
    EXPECT_FALSE(GetConfigBool("WindowWidth"));
    EXPECT_EQ(GetConfigInt("Sound"), 0);
    EXPECT_EQ(GetConfigString("WindowWidth"), "");
    EXPECT_TRUE(GetConfigIntList("ActiveLevelSet").empty());
    EXPECT_EQ(GetConfigInt("NoSuchKey"), 0);
}

timespec ModTime(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mtim;
}

void SetModTime(const std::string& path, timespec time) {
    const timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

ino_t Inode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

// The way another program may change the file, each leaving only one of the stat fields
// the store compares different.
struct OutsideEdit {
    const char* what;
    std::function<void(const std::string& path)> edit;
    std::string expected;  // GetWindowWidth afterwards, printed
};

TEST_F(ConfigStoreTest, AnEditByAnotherWriterIsSeenByTheNextGet) {
    const std::string sameSize = "[General]\r\nWindowWidth=901\r\n";
    const OutsideEdit edits[] = {
        {"rewritten in place, same size", [&](const std::string& path) { PutFile(path, sameSize); },
         "901"},
        {"same size and time, new file renamed over it",
         [&](const std::string& path) {
             timespec time = ModTime(path);
             ino_t inode = Inode(path);
             PutFile(path + ".new", sameSize);
             SetModTime(path + ".new", time);
             ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
             ASSERT_NE(Inode(path), inode);
         },
         "901"},
        {"same file and time, other size",
         [&](const std::string& path) {
             timespec time = ModTime(path);
             PutFile(path, "[General]\r\nWindowWidth=9010\r\n");
             SetModTime(path, time);
         },
         "9010"},
        {"same file and size, a nanosecond later",
         [&](const std::string& path) {
             timespec time = ModTime(path);
             PutFile(path, sameSize);
             time.tv_nsec = (time.tv_nsec + 1) % 1000000000;
             SetModTime(path, time);
         },
         "901"},
        {"deleted", [](const std::string& path) { fs::remove(path); }, "750"},
    };
    for (const OutsideEdit& e : edits) {
        SetWindowWidth(900);
        ASSERT_EQ(FileText(ConfigFile()), "[General]\r\nWindowWidth=900\r\n");
        e.edit(ConfigFile());
        EXPECT_EQ(Print(GetWindowWidth()), e.expected) << "after a set: " << e.what;

        // The same after a read of the file rather than a write.
        PutFile(ConfigFile(), "[General]\r\nWindowWidth=900\r\n");
        ASSERT_EQ(GetWindowWidth(), 900);
        e.edit(ConfigFile());
        EXPECT_EQ(Print(GetWindowWidth()), e.expected) << "after a get: " << e.what;
        fs::remove(ConfigFile());
    }
    // A file that appears where there was none.
    EXPECT_EQ(GetWindowWidth(), 750);
    PutFile(ConfigFile(), "[General]\r\nWindowWidth=640\r\n");
    EXPECT_EQ(GetWindowWidth(), 640);
}

// An edit that leaves the file's stat as it was cannot be seen without reading the file,
// so it shows which reads came from memory.
void EditUnnoticeably(const std::string& path, const std::string& bytes) {
    timespec time = ModTime(path);
    ino_t inode = Inode(path);
    ASSERT_EQ(FileText(path).size(), bytes.size());
    PutFile(path, bytes);
    SetModTime(path, time);
    ASSERT_EQ(Inode(path), inode);
}

TEST_F(ConfigStoreTest, AnUnchangedFileIsServedFromMemory) {
    SetWindowWidth(900);
    SetSound(false);
    const std::string edited = "[General]\r\nWindowWidth=901\r\nSound=1\r\n";
    EditUnnoticeably(ConfigFile(), edited);
    EXPECT_EQ(GetWindowWidth(), 900) << "a get after a set reads the set value from memory";
    EXPECT_FALSE(GetSound());
    EXPECT_EQ(GetConfigInt("WindowWidth"), 900);

    Restart();
    EXPECT_EQ(GetWindowWidth(), 901) << "start-up forgets what was held";
    EXPECT_TRUE(GetSound());
    EditUnnoticeably(ConfigFile(), "[General]\r\nWindowWidth=902\r\nSound=0\r\n");
    EXPECT_EQ(GetWindowWidth(), 901) << "a get after a get reads from memory";
    EXPECT_TRUE(GetSound());

    // A setter starts from the held content, as it matches the file's stat.
    SetWindowHeight(600);
    EXPECT_EQ(FileText(ConfigFile()), "[General]\r\nWindowWidth=901\r\nSound=1\r\nWindowHeight=600\r\n");
}

TEST_F(ConfigStoreTest, RecentSkinsAreHeldLikeTheGeneralKeys) {
    PutFile(ConfigFile(), "[General]\r\nNrOfRecentSkins=2\r\n"
                          "[RecentSkins]\r\nItem0=/s/A.ini\r\nItem1=/s/Z.ini\r\n");
    AddRecentSkin("/s/B.ini");
    EXPECT_EQ(FileText(ConfigFile()), "[General]\r\nNrOfRecentSkins=2\r\n"
                                      "[RecentSkins]\r\nItem0=/s/B.ini\r\nItem1=/s/A.ini\r\n");
    EditUnnoticeably(ConfigFile(), "[General]\r\nNrOfRecentSkins=2\r\n"
                                   "[RecentSkins]\r\nItem0=/s/C.ini\r\nItem1=/s/D.ini\r\n");
    EXPECT_EQ(GetRecentSkins(), (std::vector<std::string>{"/s/B.ini", "/s/A.ini"}));
    PutFile(ConfigFile(), "[RecentSkins]\r\nItem0=/s/C.ini\r\n");
    EXPECT_EQ(GetRecentSkins(), (std::vector<std::string>{"/s/C.ini"}));
}

TEST_F(ConfigStoreTest, AFailedWriteLeavesTheFilesValueToTheNextGet) {
    // Through a link to a file whose name leaves no room for the temporary file's suffix,
    // the file reads but no write can replace it.
    const std::string target = temp_.Path() + std::string(250, 'c');
    PutFile(target, "[General]\r\nWindowWidth=640\r\n[RecentSkins]\r\nItem0=/s/A.ini\r\n");
    ASSERT_EQ(::symlink(target.c_str(), ConfigFile().c_str()), 0);
    Restart();
    ASSERT_FALSE(WriteIniString(ConfigFile(), "General", "WindowWidth", "1")) << "the set-up";
    const std::string before = FileText(target);

    EXPECT_EQ(GetWindowWidth(), 640);
    SetWindowWidth(900);
    AddRecentSkin("/s/B.ini");
    SetSound(false);
    EXPECT_EQ(FileText(target), before);
    EXPECT_EQ(GetWindowWidth(), 640);
    EXPECT_EQ(GetRecentSkins(), (std::vector<std::string>{"/s/A.ini"}));
    EXPECT_TRUE(GetSound());
}

}  // namespace
}  // namespace bw
