// With German chosen, Qt's own buttons and dialogs speak German too.
#include "dialogs/QtTranslation.h"

#include "config/Config.h"
#include "config/ConfigTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace bw {
namespace {

class QtTranslationTest : public test::ConfigFixture {
protected:
    void SetUp() override {
        test::ConfigFixture::SetUp();
        test::PutFile(LanguageFile("English.txt"), "[Translation]\r\nLangID=1033\r\n");
        test::PutFile(LanguageFile("Deutsch.txt"), "[Translation]\r\nLangID=1031\r\n");
    }
    void TearDown() override {
        SetLanguageName("English");
        ApplyQtTranslation();
    }
    static QString Cancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }
};

TEST_F(QtTranslationTest, FollowsTheChosenLanguage) {
    SetLanguageName("Deutsch");
    EXPECT_TRUE(ApplyQtTranslation());
    EXPECT_EQ(Cancel(), QStringLiteral("Abbrechen"));

    SetLanguageName("English");
    EXPECT_FALSE(ApplyQtTranslation());
    EXPECT_EQ(Cancel(), QStringLiteral("Cancel"));
}

TEST_F(QtTranslationTest, ALanguageWithoutQtTextsLeavesQtInEnglish) {
    test::PutFile(LanguageFile("Klingon.txt"), "[Translation]\r\nLangID=0\r\n");
    SetLanguageName("Klingon");
    EXPECT_FALSE(ApplyQtTranslation());
    EXPECT_EQ(Cancel(), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace bw
