#include "config/Config.h"

#include "config/ConfigTestSupport.h"
#include "platform/Ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace bw {
namespace {

using test::Print;

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::FileText;
using test::PutFile;

class ConfigTest : public test::ConfigFixture {};

// Every key: its name in the file, its default, a value of its own and that value's text.
struct KeyCase {
    const char* name;
    std::function<std::string()> get;  // the value, printed
    std::string defaultValue;
    std::function<void()> set;
    std::string written;
    std::string shown;  // the value, printed
};

#define BW_KEY(Name, defaultText, value, writtenText)                                     \
    KeyCase {                                                                              \
        #Name, [] { return Print(Get##Name()); }, defaultText, [] { Set##Name(value); },   \
            writtenText, Print(value)                                                      \
    }

std::vector<KeyCase> AllKeys() {
    return {
        BW_KEY(Sound, "true", false, "0"),
        BW_KEY(LeftLevelView, "true", false, "0"),
        BW_KEY(StatusbarVisible, "true", false, "0"),
        BW_KEY(AskForPlayerAtStartup, "true", false, "0"),
        BW_KEY(AutoLevelAdvance, "true", false, "0"),
        BW_KEY(AutoSaveComputerSolution, "true", false, "0"),
        BW_KEY(RightClickUndo, "false", true, "1"),
        BW_KEY(SaveWindowPosition, "true", false, "0"),
        BW_KEY(WindowMaximized, "false", true, "1"),
        BW_KEY(MousePushing, "true", false, "0"),
        BW_KEY(MultiUndo, "false", true, "1"),
        BW_KEY(ShowPossibleTargets, "true", false, "0"),
        BW_KEY(ChooseLevelShowOnlyUnsolved, "false", true, "1"),
        BW_KEY(RememberMovesWhenBackToStart, "true", false, "0"),
        BW_KEY(UseSkinnedCursors, "true", false, "0"),
        BW_KEY(WhenSaveSolution, "3", 1, "1"),
        BW_KEY(PlaybackSpeedMouse, "2", 5, "5"),
        BW_KEY(PlaybackSpeedPlay, "2", 0, "0"),
        BW_KEY(PlaybackSpeedUndo, "3", 4, "4"),
        BW_KEY(ActiveLevel, "0", 65535, "65535"),
        BW_KEY(MousePushingOptimize, "1", 0, "0"),
        BW_KEY(WindowWidth, "750", 1024, "1024"),
        BW_KEY(WindowHeight, "550", 768, "768"),
        BW_KEY(WindowLeft, "20", -8, "-8"),
        BW_KEY(WindowTop, "20", 0, "0"),
        BW_KEY(LevelsViewWidth, "209", 300, "300"),
        BW_KEY(LevelsViewNrWidth, "41", 30, "30"),
        BW_KEY(LevelsViewTitleWidth, "75", 120, "120"),
        BW_KEY(LevelsViewAuthorWidth, "75", 90, "90"),
        BW_KEY(LevelsViewSizeWidth, "50", 60, "60"),
        BW_KEY(ChooseLevelViewStyle, "1", 2, "2"),
        BW_KEY(NrOfRecentSkins, "4", 9, "9"),
        BW_KEY(ToolbarsVisible, "1", 3, "3"),
        BW_KEY(LastUserName, "''", "Anna Lee"s, "Anna Lee"),
        BW_KEY(ActiveSkin, "''", "/skins/Dots/Dots.ini"s, "/skins/Dots/Dots.ini"),
        BW_KEY(ActiveLevelSet, "[]", (std::vector<std::string>{"/a/x.txt", "/b/y.sls"}),
               "/a/x.txt|/b/y.sls"),
        BW_KEY(FolderUsers, "'[Plovast]users/'", "[AppData]Players/"s, "[AppData]Players/"),
        BW_KEY(FolderLevels, "'[Plovast]levels/'", "/srv/levels/"s, "/srv/levels/"),
        BW_KEY(StatusbarPanelOrder, "[]", (std::vector<int>{5, 0, 3}), "5 0 3"),
        BW_KEY(LanguageName, "'English'", "Deutsch"s, "Deutsch"),
    };
}

TEST_F(ConfigTest, EveryKeyReadsItsDefaultWhenMissing) {
    for (const KeyCase& key : AllKeys()) EXPECT_EQ(key.get(), key.defaultValue) << key.name;
    EXPECT_FALSE(fs::exists(ConfigFile())) << "reading writes nothing";
}

TEST_F(ConfigTest, EverySetterWritesItsKeyAndTheGetterReadsItBack) {
    for (const KeyCase& key : AllKeys()) {
        key.set();
        EXPECT_EQ(ReadIniValue(ConfigFile(), "General", key.name), key.written) << key.name;
        Restart();  // so the one cached key is read from the file too
        EXPECT_EQ(key.get(), key.shown) << key.name;
    }
}

TEST_F(ConfigTest, DamagedFilesReadAsDefaults) {
    std::string binary;
    std::mt19937 random(3);
    for (int i = 0; i < 100000; ++i) binary += static_cast<char>(random() & 0xFF);
    std::string huge(2 * 1024 * 1024, 'x');
    const std::pair<std::string, const char*> files[] = {
        {"", "empty"},
        {binary, "binary"},
        {huge + "\r\n" + huge, "huge lines without ="},
        {"[General]\r\nSound\r\nWhenSaveSolution\r\n=3\r\n[General\r\n", "lines without ="},
        {"Sound=0\r\nWhenSaveSolution=0\r\n", "keys outside any section"},
        {"[General]\r\nSound=yes\r\nWhenSaveSolution=two\r\nWindowWidth=99999999999\r\n"
         "RightClickUndo=\r\nActiveLevel=1.5\r\nToolbarsVisible=x3\r\n",
         "values of the wrong type"},
    };
    for (const auto& [bytes, what] : files) {
        PutFile(ConfigFile(), bytes);
        Restart();
        for (const KeyCase& key : AllKeys())
            EXPECT_EQ(key.get(), key.defaultValue) << what << ": " << key.name;
        EXPECT_TRUE(GetRecentSkins().empty()) << what;
    }
}

struct RawCase {
    const char* key;
    const char* text;
    std::function<std::string()> get;
    std::string expected;
};

TEST_F(ConfigTest, ValuesAreDecodedByTheirKeysType) {
    const RawCase cases[] = {
        {"Sound", "0", [] { return Print(GetSound()); }, "false"},
        {"Sound", "2", [] { return Print(GetSound()); }, "true"},
        {"RightClickUndo", "-1", [] { return Print(GetRightClickUndo()); }, "true"},
        {"RightClickUndo", "yes", [] { return Print(GetRightClickUndo()); }, "false"},
        {"Sound", "", [] { return Print(GetSound()); }, "true"},
        {"WhenSaveSolution", "2abc", [] { return Print(GetWhenSaveSolution()); }, "3"},
        {"ToolbarsVisible", "2abc", [] { return Print(GetToolbarsVisible()); }, "2"},
        {"ToolbarsVisible", "abc", [] { return Print(GetToolbarsVisible()); }, "1"},
        {"ToolbarsVisible", "0", [] { return Print(GetToolbarsVisible()); }, "0"},
        {"WhenSaveSolution", "0", [] { return Print(GetWhenSaveSolution()); }, "0"},
        {"WhenSaveSolution", "4", [] { return Print(GetWhenSaveSolution()); }, "3"},
        {"PlaybackSpeedPlay", "5", [] { return Print(GetPlaybackSpeedPlay()); }, "5"},
        {"PlaybackSpeedPlay", "6", [] { return Print(GetPlaybackSpeedPlay()); }, "2"},
        {"PlaybackSpeedUndo", "-1", [] { return Print(GetPlaybackSpeedUndo()); }, "3"},
        {"ChooseLevelViewStyle", "0", [] { return Print(GetChooseLevelViewStyle()); }, "1"},
        {"NrOfRecentSkins", "10", [] { return Print(GetNrOfRecentSkins()); }, "4"},
        {"NrOfRecentSkins", "0", [] { return Print(GetNrOfRecentSkins()); }, "0"},
        {"WindowLeft", "-30", [] { return Print(GetWindowLeft()); }, "-30"},
        {"WindowLeft", "+30", [] { return Print(GetWindowLeft()); }, "30"},
        {"WindowWidth", " 800 ", [] { return Print(GetWindowWidth()); }, "800"},
        {"WindowWidth", "2147483648", [] { return Print(GetWindowWidth()); }, "750"},
        {"WindowWidth", "8 00", [] { return Print(GetWindowWidth()); }, "750"},
        {"ActiveLevel", "70000", [] { return Print(GetActiveLevel()); }, "70000"},
        {"StatusbarPanelOrder", "3 1", [] { return Print(GetStatusbarPanelOrder()); }, "[3,1,]"},
        {"StatusbarPanelOrder", "3 x 1", [] { return Print(GetStatusbarPanelOrder()); }, "[3,]"},
        {"StatusbarPanelOrder", "-2 4", [] { return Print(GetStatusbarPanelOrder()); }, "[-2,4,]"},
        {"StatusbarPanelOrder", "x", [] { return Print(GetStatusbarPanelOrder()); }, "[]"},
        {"StatusbarPanelOrder", "", [] { return Print(GetStatusbarPanelOrder()); }, "[]"},
        {"ActiveLevelSet", "/a/x.txt|/b/y.txt", [] { return Print(GetActiveLevelSet()); },
         "['/a/x.txt','/b/y.txt',]"},
        {"ActiveLevelSet", "", [] { return Print(GetActiveLevelSet()); }, "[]"},
        {"ActiveLevelSet", "/one", [] { return Print(GetActiveLevelSet()); }, "['/one',]"},
        {"LanguageName", "", [] { return Print(GetLanguageName()); }, "''"},
        {"LastUserName", "  Bob  ", [] { return Print(GetLastUserName()); }, "'Bob'"},
    };
    for (const RawCase& c : cases) {
        PutFile(ConfigFile(), "[General]\r\n"s + c.key + "=" + c.text + "\r\n");
        Restart();
        EXPECT_EQ(c.get(), c.expected) << c.key << "=" << c.text;
    }
}

TEST_F(ConfigTest, PathListItemsAreCutTo999Bytes) {
    std::string longPath(1500, 'p');
    SetActiveLevelSet(std::vector<std::string>{longPath, "/short"});
    std::vector<std::string> paths = GetActiveLevelSet();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], std::string(999, 'p'));
    EXPECT_EQ(paths[1], "/short");
    SetActiveLevelSet("");
    EXPECT_TRUE(GetActiveLevelSet().empty());
    EXPECT_EQ(ReadIniValue(ConfigFile(), "General", "ActiveLevelSet"), "");
}

TEST_F(ConfigTest, StringsReadBackWithTheirBlanksAndQuotes) {
    for (std::string name : {" Anna ", "\"Bob\"", "'", "Carl\tLee"}) {
        SetLastUserName(name);
        EXPECT_EQ(GetLastUserName(), name);
    }
}

TEST_F(ConfigTest, AValueEditedInTheFileIsSeenByTheNextRead) {
    SetSound(false);
    SetWindowWidth(900);
    EXPECT_FALSE(GetSound());
    PutFile(ConfigFile(), "; edited by hand\n[GENERAL]\nsound = 1\nWindowWidth=640\n");
    EXPECT_TRUE(GetSound());
    EXPECT_EQ(GetWindowWidth(), 640);
    SetWindowWidth(700);
    EXPECT_EQ(FileText(ConfigFile()), "; edited by hand\n[GENERAL]\nsound = 1\nWindowWidth=700\n");
}

// The key asked on every command update is held in memory like every other key, so it no
// longer keeps its first read until its setter: an edit made outside is seen at once.
TEST_F(ConfigTest, RememberMovesWhenBackToStartFollowsTheFileLikeEveryKey) {
    PutFile(ConfigFile(), "[General]\r\nRememberMovesWhenBackToStart=0\r\n");
    EXPECT_FALSE(GetRememberMovesWhenBackToStart());
    PutFile(ConfigFile(), "[General]\r\nRememberMovesWhenBackToStart=1\r\n");
    EXPECT_TRUE(GetRememberMovesWhenBackToStart()) << "an edit made outside is seen";
    SetRememberMovesWhenBackToStart(false);
    EXPECT_EQ(ReadIniValue(ConfigFile(), "General", "RememberMovesWhenBackToStart"), "0");
    EXPECT_FALSE(GetRememberMovesWhenBackToStart());
    PutFile(ConfigFile(), "[General]\r\nRememberMovesWhenBackToStart=1\r\n");
    EXPECT_TRUE(GetRememberMovesWhenBackToStart()) << "also after the setter";
    PutFile(ConfigFile(), "[General]\r\nSound=0\r\n");
    EXPECT_FALSE(GetSound());
    PutFile(ConfigFile(), "[General]\r\nSound=1\r\n");
    EXPECT_TRUE(GetSound());
}

TEST_F(ConfigTest, ProgramFolderModeWhenConfigIniLiesBesideTheProgram) {
    system_.userDataFolder = temp_.Path() + "data/";
    system_.allUsersDataFolder = temp_.Path() + "shared/";
    PutFile(ConfigFile(), "[General]\r\nSound=0\r\n");
    Restart();
    EXPECT_FALSE(IsPerUserMode());
    EXPECT_EQ(GetConfigFilePath(), ConfigFile());
    EXPECT_FALSE(GetSound());
    EXPECT_FALSE(WriteFirstRunDefaults()) << "the file exists";
    EXPECT_EQ(GetPersonalPositionFilePath("Anna"), Prog() + "users/Anna.sav");
    EXPECT_EQ(GetPersonalPositionFilePath("Bob"), Prog() + "users/Bob.sav");
    EXPECT_EQ(GetGeneralPositionFilePath(), Prog() + "users/General.sav");
    EXPECT_FALSE(fs::exists(Prog() + "users")) << "no folder made in program-folder mode";
    EXPECT_FALSE(fs::exists(temp_.Path() + "data/Boxwright"));

    // Without it the next start is per user and writes fresh defaults there.
    fs::remove(ConfigFile());
    Restart();
    EXPECT_TRUE(IsPerUserMode());
    EXPECT_EQ(GetConfigFilePath(), temp_.Path() + "data/Boxwright/config.ini");
    EXPECT_TRUE(WriteFirstRunDefaults());
    EXPECT_TRUE(fs::is_regular_file(temp_.Path() + "data/Boxwright/config.ini"));
    EXPECT_TRUE(GetSound());
    EXPECT_FALSE(fs::exists(ConfigFile()));
}

TEST_F(ConfigTest, PerUserModeNeedsBothDataFolders) {
    struct Case {
        bool user, allUsers, perUser;
    };
    for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                   Case{false, false, false}}) {
        system_.userDataFolder.reset();
        system_.allUsersDataFolder.reset();
        if (c.user) system_.userDataFolder = temp_.Path() + "data";
        if (c.allUsers) system_.allUsersDataFolder = temp_.Path() + "shared";
        Restart();
        EXPECT_EQ(IsPerUserMode(), c.perUser) << c.user << c.allUsers;
        if (!c.perUser) {
            EXPECT_EQ(GetConfigFilePath(), ConfigFile());
        }
    }
}

TEST_F(ConfigTest, PerUserModeKeepsOnePersonalFileForEveryPlayer) {
    system_.userDataFolder = temp_.Path() + "data/";
    system_.allUsersDataFolder = temp_.Path() + "shared/";
    Restart();
    ASSERT_TRUE(IsPerUserMode());
    EXPECT_EQ(GetPersonalPositionFilePath("Anna"), temp_.Path() + "data/Boxwright/Saves.sav");
    EXPECT_EQ(GetPersonalPositionFilePath("Bob"), temp_.Path() + "data/Boxwright/Saves.sav");
    EXPECT_EQ(GetGeneralPositionFilePath(), temp_.Path() + "shared/Boxwright/GeneralSaves.sav");
    EXPECT_TRUE(fs::is_directory(temp_.Path() + "data/Boxwright"));
    EXPECT_TRUE(fs::is_directory(temp_.Path() + "shared/Boxwright"));
    // The folder is made again when it went away.
    fs::remove_all(temp_.Path() + "data/Boxwright");
    SetSound(false);
    EXPECT_FALSE(GetSound());
}

TEST_F(ConfigTest, FirstRunWritesTheDefaultsInOrder) {
    ASSERT_TRUE(WriteFirstRunDefaults());
    EXPECT_EQ(FileText(ConfigFile()),
              "[General]\r\n"
              "Sound=1\r\nLeftLevelView=1\r\nStatusbarVisible=1\r\nAskForPlayerAtStartup=1\r\n"
              "AutoLevelAdvance=1\r\nAutoSaveComputerSolution=1\r\nRightClickUndo=0\r\n"
              "SaveWindowPosition=1\r\nWindowMaximized=0\r\nMousePushing=1\r\nMultiUndo=0\r\n"
              "ShowPossibleTargets=1\r\nChooseLevelShowOnlyUnsolved=0\r\n"
              "RememberMovesWhenBackToStart=1\r\nUseSkinnedCursors=1\r\nWhenSaveSolution=3\r\n"
              "PlaybackSpeedMouse=2\r\nPlaybackSpeedPlay=2\r\nPlaybackSpeedUndo=3\r\n"
              "ActiveLevel=0\r\nMousePushingOptimize=1\r\nChooseLevelViewStyle=1\r\n"
              "NrOfRecentSkins=4\r\nToolbarsVisible=1\r\n"
              "LastUserName=tester\r\n"
              "ActiveSkin=" + Prog() + "skins/Circle/Circle.ini\r\n"
              "ActiveLevelSet=" + Prog() + "levels/Original levels.lp0\r\n"
              "StatusbarPanelOrder=0 1 2 3 4 5\r\n"
              "LanguageName=english\r\n");
    // Only when the file is missing.
    SetSound(false);
    EXPECT_FALSE(WriteFirstRunDefaults());
    EXPECT_FALSE(GetSound());
}

TEST_F(ConfigTest, FirstRunLanguageIsTheLastWhoseLangIdMatchesTheLocale) {
    PutFile(LanguageFile("English.txt"), "[Translation]\r\nLangID=1033\r\n");
    PutFile(LanguageFile("Deutsch.txt"), "[Translation]\r\nLangID=1031\r\n");
    PutFile(LanguageFile("Fran\xE7" "ais.txt"), "[Translation]\r\nLangID=12\r\n");
    PutFile(LanguageFile("Klingon.txt"), "[Translation]\r\nLangID=tlh\r\n");
    // No LangID of its own: English's, through the fallback.
    PutFile(LanguageFile("Zulu.txt"), "[Translation]\r\nOther=1\r\n");
    const std::pair<int, const char*> cases[] = {
        {7, "Deutsch"}, {1031, "Deutsch"}, {12, "Fran\xE7" "ais"}, {9, "Zulu"},
        {0, "Klingon"}, {19, "english"},
    };
    for (auto [locale, expected] : cases) {
        fs::remove(ConfigFile());
        system_.localeId = locale;
        Restart();
        ASSERT_TRUE(WriteFirstRunDefaults());
        EXPECT_EQ(GetLanguageName(), expected) << "locale " << locale;
    }
}

TEST_F(ConfigTest, FoldersDeriveFromTheProgramFolder) {
    EXPECT_EQ(GetProgramFolder(), Prog());
    EXPECT_EQ(GetSkinsFolder(), Prog() + "skins/");
    EXPECT_EQ(GetLanguagesFolder(), Prog() + "languages/");
    EXPECT_EQ(GetSolversFolder(), Prog() + "solvers/");
    EXPECT_EQ(GetUsersFolder(), Prog() + "users/");
    EXPECT_EQ(GetLevelsFolder(), Prog() + "levels/");
    PutFile(LanguageFile("English.txt"), "[Translation]\r\nDocDir=en\r\n");
    PutFile(LanguageFile("Deutsch.txt"), "[Translation]\r\nDocDir=de\r\n");
    EXPECT_EQ(GetDocumentationFolder(), Prog() + "doc/en/");
    SetLanguageName("Deutsch");
    EXPECT_EQ(GetDocumentationFolder(), Prog() + "doc/de/");
    // A program folder given without its slash gets one.
    system_.programFolder.pop_back();
    Restart();
    EXPECT_EQ(GetSkinsFolder(), Prog() + "/skins/");
}

TEST_F(ConfigTest, PlaceholdersExpandOnceEach) {
    system_.userDataFolder = temp_.Path() + "data";
    system_.programFolder = temp_.Path() + "[AppData]prog/";
    fs::create_directories(system_.programFolder);
    Restart();
    const std::string prog = temp_.Path() + "[AppData]prog/";
    const std::string data = temp_.Path() + "data/";
    const std::string docs = temp_.Path() + "docs/";
    const std::pair<const char*, std::string> cases[] = {
        {"[Plovast]users/", prog + "users/"},
        {"[AppData]Players/", data + "Players/"},
        {"[MyDocuments]Levels/", docs + "Levels/"},
        {"/plain/absolute/", "/plain/absolute/"},
        {"[Plovast][Plovast]", prog + prog},
        {"[MyDocuments][AppData]", docs + data},
        {"[plovast]x", "[plovast]x"},
        {"[Plovast", "[Plovast"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ExpandPlaceholders(text), expected) << text;

    SetFolderUsers("[AppData]Players/");
    SetFolderLevels("[MyDocuments]Plovast/");
    EXPECT_EQ(GetUsersFolder(), data + "Players/");
    EXPECT_EQ(GetLevelsFolder(), docs + "Plovast/");
    EXPECT_EQ(GetGeneralPositionFilePath(), data + "Players/General.sav");
}

TEST_F(ConfigTest, UnnamedFoldersExpandToASlash) {
    system_.userDataFolder.reset();
    system_.documentsFolder.clear();
    Restart();
    EXPECT_EQ(ExpandPlaceholders("[AppData]x/"), "/x/");
    EXPECT_EQ(ExpandPlaceholders("[MyDocuments]x/"), "/x/");
}

TEST_F(ConfigTest, RecentSkinsMoveToTheTop) {
    struct Case {
        const char* add;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"R", {"R", "P", "Q", "S"}},
        {"T", {"T", "P", "Q", "R"}},
        {"p", {"p", "Q", "R", "S"}},
        {"P", {"P", "Q", "R", "S"}},
        {"S", {"S", "P", "Q", "R"}},
    };
    for (const Case& c : cases) {
        PutFile(ConfigFile(),
                "[General]\r\nNrOfRecentSkins=4\r\n[RecentSkins]\r\n"
                "Item0=P\r\nItem1=Q\r\nItem2=R\r\nItem3=S\r\nItem4=old\r\n");
        AddRecentSkin(c.add);
        EXPECT_EQ(GetRecentSkins(), c.expected) << c.add;
        EXPECT_EQ(ReadIniValue(ConfigFile(), "RecentSkins", "Item4"), "old")
            << "items beyond the count are left alone";
    }
}

TEST_F(ConfigTest, RecentSkinsGrowFromEmptyAndSkipEmptyItems) {
    AddRecentSkin("/s/A.ini");
    AddRecentSkin("/s/B.ini");
    EXPECT_EQ(GetRecentSkins(), (std::vector<std::string>{"/s/B.ini", "/s/A.ini"}));
    // An empty item in the middle is skipped on reading and moves down when adding.
    PutFile(ConfigFile(), "[RecentSkins]\r\nItem0=A\r\nItem1=\r\nItem2=C\r\nItem3=D\r\nItem4=E\r\n");
    EXPECT_EQ(GetRecentSkins(), (std::vector<std::string>{"A", "C", "D"}));
    AddRecentSkin("X");
    EXPECT_EQ(GetRecentSkins(), (std::vector<std::string>{"X", "A", "C"}));
    SetNrOfRecentSkins(2);
    EXPECT_EQ(GetRecentSkins(), (std::vector<std::string>{"X", "A"}));
    SetNrOfRecentSkins(0);
    EXPECT_TRUE(GetRecentSkins().empty());
}

TEST_F(ConfigTest, WritesThatFailAreSilent) {
    system_.programFolder = temp_.Path() + "no such folder/";
    Restart();
    SetSound(false);
    AddRecentSkin("x");
    EXPECT_TRUE(GetSound());
    EXPECT_TRUE(GetRecentSkins().empty());
    EXPECT_TRUE(WriteFirstRunDefaults());
    EXPECT_FALSE(fs::exists(system_.programFolder));
}

}  // namespace
}  // namespace bw
