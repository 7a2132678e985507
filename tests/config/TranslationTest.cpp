#include "config/Translation.h"

#include "config/Config.h"
#include "config/ConfigTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bw {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::PutFile;

class TranslationTest : public test::ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        PutFile(LanguageFile("English.txt"),
                "[Translation]\r\nLangID=1033\r\nfrmMain_sUntitled=Untitled\r\n"
                "frmMain_sAnonymous=Anonymous\r\nWebsite=https://example.org/en\r\n"
                "frmMain_lblLevels_Caption=Levels\r\nfrmOpenPosition_sMoves=\" moves, \"\r\n");
        PutFile(LanguageFile("Deutsch.txt"),
                "[translation]\r\nlangid=1031\r\nFRMMAIN_SUNTITLED=Unbenannt\r\n"
                "frmMain_lblLevels_Caption=\r\n");
    }
};

TEST_F(TranslationTest, TranslateLooksUpTheLanguageThenEnglish) {
    struct Case {
        const char* language;
        const char* key;
        bool fallback;
        std::string expected;
        const char* what;
    };
    const Case cases[] = {
        {"Deutsch", "frmMain_sUntitled", true, "Unbenannt", "own text, keys ignore case"},
        {"Deutsch", "frmMain_sAnonymous", true, "Anonymous", "missing key from English"},
        {"Deutsch", "frmMain_sAnonymous", false, "", "missing key without fallback"},
        {"Deutsch", "frmMain_lblLevels_Caption", true, "Levels", "an empty text falls back"},
        {"Deutsch", "Website", false, "", "about-translation fields do not fall back"},
        {"Deutsch", "frmMain_sNowhere", true, "", "missing everywhere"},
        {"English", "frmMain_sNowhere", true, "", "missing in English itself"},
        {"Dansk", "frmMain_sUntitled", true, "Untitled", "missing language file"},
        {"Dansk", "frmMain_sUntitled", false, "", "missing file without fallback"},
        {"english", "frmMain_sUntitled", true, "Untitled", "first-run name of English"},
        {"DEUTSCH", "frmMain_sUntitled", true, "Unbenannt", "file name ignores case"},
        {"", "frmMain_sUntitled", true, "Untitled", "empty language name"},
        {"Deutsch", "frmOpenPosition_sMoves", true, " moves, ", "quotes keep the blanks"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translate(c.language, c.key, c.fallback), c.expected) << c.what;
}

TEST_F(TranslationTest, UpperCaseFileNamesAreFound) {
    fs::rename(LanguageFile("Deutsch.txt"), LanguageFile("DEUTSCH.TXT"));
    EXPECT_EQ(Translate("Deutsch", "frmMain_sUntitled", true), "Unbenannt");
    EXPECT_EQ(LanguageFilePath("deutsch"), LanguageFile("DEUTSCH.TXT"));
    EXPECT_EQ(ListLanguages(), (std::vector<std::string>{"DEUTSCH", "English"}));
}

TEST_F(TranslationTest, WithoutAnEnglishFileEverythingMissingIsEmpty) {
    fs::remove(LanguageFile("English.txt"));
    EXPECT_EQ(Translate("Deutsch", "frmMain_sUntitled", true), "Unbenannt");
    EXPECT_EQ(Translate("Deutsch", "frmMain_sAnonymous", true), "");
    EXPECT_EQ(Translate("Dansk", "frmMain_sUntitled", true), "");
}

TEST_F(TranslationTest, MessagesFollowLanguageNameAndTheFileAsItIsNow) {
    EXPECT_EQ(TranslateMessage("frmMain_sUntitled"), "Untitled") << "LanguageName defaults to English";
    SetLanguageName("Deutsch");
    EXPECT_EQ(TranslateMessage("frmMain_sUntitled"), "Unbenannt");
    EXPECT_EQ(TranslateMessage("frmMain_sAnonymous"), "Anonymous");
    PutFile(LanguageFile("Deutsch.txt"), "[Translation]\r\nfrmMain_sAnonymous=Anonym\r\n");
    EXPECT_EQ(TranslateMessage("frmMain_sAnonymous"), "Anonym") << "nothing is cached";
    EXPECT_EQ(TranslateMessage("frmMain_sUntitled"), "Untitled");
    SetLanguageName("english");
    EXPECT_EQ(TranslateMessage("frmMain_sAnonymous"), "Anonymous");
}

TEST_F(TranslationTest, DamagedLanguageFilesGiveTheFallback) {
    std::string binary;
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
    const std::pair<std::string, const char*> files[] = {
        {"", "empty"},
        {binary, "binary"},
        {std::string(3 * 1024 * 1024, '='), "huge"},
        {"frmMain_sUntitled=outside\r\n[Translation]\r\nfrmMain_sUntitled\r\n", "lines without ="},
    };
    for (const auto& [bytes, what] : files) {
        PutFile(LanguageFile("Deutsch.txt"), bytes);
        EXPECT_EQ(Translate("Deutsch", "frmMain_sUntitled", true), "Untitled") << what;
        EXPECT_EQ(Translate("Deutsch", "frmMain_sUntitled", false), "") << what;
    }
}

TEST_F(TranslationTest, ListLanguagesNamesTheTextFilesSortedByByte) {
    PutFile(LanguageFile("a.b.txt"), "");
    PutFile(LanguageFile("Espa\xF1ol.txt"), "");
    PutFile(LanguageFile("Readme.md"), "");
    PutFile(LanguageFile("notes.txt.bak"), "");
    PutFile(LanguageFile("Upper.TXT"), "");
    fs::create_directories(LanguageFile("Folder.txt"));
    EXPECT_EQ(ListLanguages(), (std::vector<std::string>{"Deutsch", "English", "Espa\xF1ol",
                                                         "Upper", "a.b"}));
}

TEST_F(TranslationTest, NoLanguagesFolderListsNothing) {
    fs::remove_all(Prog() + "languages");
    EXPECT_TRUE(ListLanguages().empty());
    fs::create_directories(Prog() + "languages");
    EXPECT_TRUE(ListLanguages().empty());
    EXPECT_EQ(TranslateMessage("frmMain_sUntitled"), "");
}

}  // namespace
}  // namespace bw
