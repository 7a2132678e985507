#include "platform/Folders.h"

#include "platform/Files.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace bw {
namespace {

namespace fs = std::filesystem;

EnvLookup Env(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

class FoldersTest : public test::ScratchFolder {
protected:
    FoldersTest() : ScratchFolder("bw-folders-") {}
    void SetUp() override {
        ScratchFolder::SetUp();
        home_ = PathOf("home/");
        fs::create_directories(home_);
    }

    void UserDirs(const std::string& text, const std::string& folder = {}) {
        std::string dir = folder.empty() ? home_ + ".config/" : folder;
        fs::create_directories(dir);
        ASSERT_TRUE(WriteFileBytes(dir + "user-dirs.dirs", text));
    }

    std::string home_;
};

TEST_F(FoldersTest, UserDataFolderPrefersAnAbsoluteXdgDataHome) {
    EXPECT_EQ(UserDataFolder(Env({{"HOME", home_}, {"XDG_DATA_HOME", "/srv/data"}})),
              "/srv/data/");
    EXPECT_EQ(UserDataFolder(Env({{"HOME", home_}, {"XDG_DATA_HOME", "/srv/data/"}})),
              "/srv/data/");
    EXPECT_EQ(UserDataFolder(Env({{"HOME", home_}, {"XDG_DATA_HOME", "rel/data"}})),
              home_ + ".local/share/");
    EXPECT_EQ(UserDataFolder(Env({{"HOME", home_}, {"XDG_DATA_HOME", ""}})),
              home_ + ".local/share/");
    std::string noSlash = home_.substr(0, home_.size() - 1);
    EXPECT_EQ(UserDataFolder(Env({{"HOME", noSlash}})), home_ + ".local/share/");
}

TEST_F(FoldersTest, DocumentsFolderComesFromTheUserDirectories) {
    struct Case {
        std::string file;  // empty: no file
        std::string expected;
        const char* what;
    };
    const Case cases[] = {
        {"", home_ + "Documents/", "no user-dirs.dirs"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         home_ + "Dokumente/", "relative to home"},
        {"XDG_DOCUMENTS_DIR=\"/data/papers\"", "/data/papers/", "absolute"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home_, "home itself"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", home_ + "My \"Docs\"/", "escaped quotes"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", home_ + "B/",
         "the last assignment"},
        {"XDG_DOCUMENTS_DIR=$HOME/Unquoted\n", home_ + "Documents/", "unquoted is invalid"},
        {"XDG_DOCUMENTS_DIR=\"Relative\"\n", home_ + "Documents/", "relative is invalid"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEX/a\"\n", home_ + "Documents/", "not the home variable"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/open\n", home_ + "Documents/", "unclosed quote"},
        {std::string("\0\xFF\n", 3), home_ + "Documents/", "binary junk"},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        fs::remove(home_ + ".config/user-dirs.dirs", ignored);
        if (!c.file.empty()) UserDirs(c.file);
        EXPECT_EQ(DocumentsFolder(Env({{"HOME", home_}})), c.expected) << c.what;
    }
}

TEST_F(FoldersTest, DocumentsFolderReadsTheConfigFolderOfXdgConfigHome) {
    std::string config = home_ + "elsewhere/";
    UserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", config);
    UserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Wrong\"\n");
    EXPECT_EQ(DocumentsFolder(Env({{"HOME", home_}, {"XDG_CONFIG_HOME", config}})),
              home_ + "Papers/");
}

TEST_F(FoldersTest, AllUsersDataFolderOnlyWhenItIsAFolder) {
    EXPECT_EQ(AllUsersDataFolder(home_), home_);
    EXPECT_EQ(AllUsersDataFolder(home_ + "missing/"), std::nullopt);
    ASSERT_TRUE(WriteFileBytes(home_ + "file", "x"));
    EXPECT_EQ(AllUsersDataFolder(home_ + "file"), std::nullopt);
}

TEST(FoldersLocaleTest, LocaleNamesMapToWindowsPrimaryLanguages) {
    const std::pair<const char*, int> cases[] = {
        {"en_US.UTF-8", 9},  {"en", 9},          {"de_DE.UTF-8", 7}, {"de_AT@euro", 7},
        {"DE_de", 7},        {"fr_FR", 12},      {"fr_CA.utf8", 12}, {"nl_NL", 19},
        {"nl_BE@euro", 19},  {"es_ES", 10},      {"it_IT", 16},      {"pt_BR", 22},
        {"pl_PL", 21},       {"ru_RU", 25},      {"sv_SE", 29},      {"da_DK", 6},
        {"fi_FI", 11},       {"cs_CZ", 5},       {"hu_HU", 14},      {"ja_JP", 17},
        {"zh_CN", 4},        {"nb_NO", 20},      {"nn_NO", 20},      {"tr_TR", 31},
        {"C", 9},            {"POSIX", 9},       {"C.UTF-8", 9},     {"xx_YY", 0},
        {"", 0},             {"eo", 0},
    };
    for (auto [name, id] : cases) EXPECT_EQ(WindowsPrimaryLanguage(name), id) << name;
}

TEST(FoldersLocaleTest, LocaleComesFromTheFirstSetVariable) {
    EXPECT_EQ(LocaleLanguageId(Env({{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR"},
                                    {"LANG", "it_IT"}})), 7);
    EXPECT_EQ(LocaleLanguageId(Env({{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"},
                                    {"LANG", "it_IT"}})), 12);
    EXPECT_EQ(LocaleLanguageId(Env({{"LANG", "it_IT"}})), 16);
    EXPECT_EQ(LocaleLanguageId(Env({})), 9) << "nothing set is the C locale";
}

TEST(FoldersSystemTest, SystemValuesNameFoldersEndingInSlash) {
    SystemValues values = QuerySystemValues();
    ASSERT_FALSE(values.programFolder.empty());
    EXPECT_EQ(values.programFolder.front(), '/');
    EXPECT_EQ(values.programFolder.back(), '/');
    // The folder of this very test program.
    EXPECT_TRUE(fs::is_regular_file(values.programFolder + program_invocation_short_name))
        << values.programFolder;
    if (values.userDataFolder) {
        EXPECT_EQ(values.userDataFolder->back(), '/');
    }
    if (values.allUsersDataFolder) {
        EXPECT_EQ(values.allUsersDataFolder->back(), '/');
    }
    EXPECT_FALSE(values.loginName.empty());
    EXPECT_LE(values.loginName.size(), 500u);
}

}  // namespace
}  // namespace bw
