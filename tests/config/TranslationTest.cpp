#include "config/Translation.h"

#include "config/Config.h"
#include "config/ConfigTestSupport.h"
#include "platform/Ini.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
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
    EXPECT_EQ(TranslateMessage("frmMain_sAnonymous"), "Anonym") << "an edit is seen";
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

TEST_F(TranslationTest, AnUnchangedFileIsParsedOnceAndAnEditAgain) {
    SetLanguageName("Deutsch");
    const std::uint64_t before = LanguageFileParses();
    EXPECT_EQ(TranslateMessage("frmMain_sUntitled"), "Unbenannt");
    EXPECT_EQ(TranslateMessage("frmMain_sAnonymous"), "Anonymous");
    const std::uint64_t parses = LanguageFileParses();
    EXPECT_EQ(parses, before + 2) << "Deutsch, then English for the fallback";
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(TranslateMessage("FRMMAIN_SUNTITLED"), "Unbenannt");
        EXPECT_EQ(TranslateMessage("frmMain_sAnonymous"), "Anonymous");
        EXPECT_EQ(TranslateMessage("frmMain_sNowhere"), "");
    }
    EXPECT_EQ(LanguageFileParses(), parses) << "lookups in unchanged files do not parse";

    PutFile(LanguageFile("Deutsch.txt"), "[Translation]\r\nfrmMain_sUntitled=Neu\r\n");
    EXPECT_EQ(TranslateMessage("frmMain_sUntitled"), "Neu");
    EXPECT_EQ(TranslateMessage("frmMain_lblLevels_Caption"), "Levels");
    EXPECT_EQ(LanguageFileParses(), parses + 1) << "only the edited file is parsed again";

    // Same size, only the modification time differs.
    PutFile(LanguageFile("Deutsch.txt"), "[Translation]\r\nfrmMain_sUntitled=Alt\r\n");
    struct timespec times[2] = {{1000, 0}, {1000, 1}};
    ASSERT_EQ(::utimensat(AT_FDCWD, LanguageFile("Deutsch.txt").c_str(), times, 0), 0);
    EXPECT_EQ(TranslateMessage("frmMain_sUntitled"), "Alt");
    times[1].tv_nsec = 2;
    PutFile(LanguageFile("Deutsch.txt"), "[Translation]\r\nfrmMain_sUntitled=Neu\r\n");
    ASSERT_EQ(::utimensat(AT_FDCWD, LanguageFile("Deutsch.txt").c_str(), times, 0), 0);
    EXPECT_EQ(TranslateMessage("frmMain_sUntitled"), "Neu") << "a nanosecond tells them apart";

    // Replaced by another file of the same size and time: the inode differs.
    PutFile(LanguageFile("Other.txt"), "[Translation]\r\nfrmMain_sUntitled=Alt\r\n");
    ASSERT_EQ(::utimensat(AT_FDCWD, LanguageFile("Other.txt").c_str(), times, 0), 0);
    fs::rename(LanguageFile("Other.txt"), LanguageFile("Deutsch.txt"));
    EXPECT_EQ(TranslateMessage("frmMain_sUntitled"), "Alt");
}

TEST_F(TranslationTest, AFileThatGoesAwayGivesWhatAMissingFileGives) {
    EXPECT_EQ(Translate("Deutsch", "frmMain_sUntitled", true), "Unbenannt");
    fs::remove(LanguageFile("Deutsch.txt"));
    EXPECT_EQ(Translate("Deutsch", "frmMain_sUntitled", true), "Untitled") << "removed";
    EXPECT_EQ(Translate("Deutsch", "frmMain_sUntitled", false), "") << "removed";
    fs::create_directories(LanguageFile("Deutsch.txt"));
    EXPECT_EQ(Translate("Deutsch", "frmMain_sUntitled", true), "Untitled") << "a folder";
    EXPECT_EQ(Translate("Deutsch", "frmMain_sUntitled", false), "") << "a folder";
    fs::remove(LanguageFile("Deutsch.txt"));
    PutFile(LanguageFile("Deutsch.txt"), "[Translation]\r\nfrmMain_sUntitled=Wieder\r\n");
    EXPECT_EQ(Translate("Deutsch", "frmMain_sUntitled", false), "Wieder") << "made again";
    fs::remove_all(Prog() + "languages");
    EXPECT_EQ(Translate("Deutsch", "frmMain_sUntitled", true), "") << "no folder";
}

// The kept texts answer as a lookup of the INI layer in the file's bytes does.
TEST_F(TranslationTest, KeptTextsFollowTheIniRules) {
    const std::string files[] = {
        "\xEF\xBB\xBF[Translation]\nA=bom\n",
        "[Translation]\rA=cr\rB = 'single' \r\nC=\"double\"\nD=\"mixed'\nE=\"\nF=''\n",
        "[Translation]\nA=first\na=second\n[Other]\nB=other\n[ TRANSLATION ]\nA=third\nB=late\n",
        "A=outside\n[Translation\n  ;A=comment\n =nameless\nA\t=\t tabs \t\n[Translation]x\nC=after\n",
        "[Translation]\nKey With Spaces = v = w \n\xC4=upper\n\xE4=lower\n[Trans]\nZ=no\n",
        "[Translation]\nA=\nA=not first\n;B=x\n[Translation\xC4]\nB=no\n",
    };
    const char* keys[] = {"A", "a", " B ", "C", "D", "E", "F", "Key With Spaces", "key with spaces",
                          "\xC4", "\xE4", "Z", "", "A=", "Translation", ";A", ";B"};
    long second = 1000;
    for (const std::string& bytes : files) {
        PutFile(LanguageFile("Deutsch.txt"), bytes);
        // Files of equal size written within one clock tick must still differ.
        struct timespec times[2] = {{++second, 0}, {second, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, LanguageFile("Deutsch.txt").c_str(), times, 0), 0);
        for (const char* key : keys)
            EXPECT_EQ(Translate("Deutsch", key, false),
                      FindIniValue(bytes, "Translation", key).value_or(""))
                << "key \"" << key << "\" in " << bytes;
    }
}

}  // namespace
}  // namespace bw
