#include "dialogs/TfrmAbout.h"
#include "dialogs/TfrmAboutSkin.h"
#include "dialogs/TfrmAboutTranslation.h"

#include "DialogTestSupport.h"
#include "view/Skin.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace bw {
namespace {

class AboutBoxTest : public test::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        QCoreApplication::setApplicationVersion("1.2.3");
    }
    void TearDown() override {
        QCoreApplication::setApplicationVersion({});
        DialogFixture::TearDown();
    }

    AboutBoxContent Content() {
        AboutBoxContent content;
        content.skinAuthor = "Skin \xE4uthor";
        content.levelSetAuthor = "Set <b>author</b>";
        content.levelCurrent = true;
        content.showSkinAbout = [this] { calls_.push_back("skin"); };
        content.showLevelSetProperties = [this] { calls_.push_back("set"); };
        content.showTranslationAbout = [this] { calls_.push_back("translation"); };
        return content;
    }

    std::vector<std::string> calls_;
};

TEST_F(AboutBoxTest, ShowsVersionAuthorsAndTranslator) {
    TfrmAbout about(Content());
    EXPECT_TRUE(about.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(about.lblVersion->text(), "Version: 1.2.3");
    EXPECT_EQ(about.lblSkinAuthor->text(), QString::fromUtf8("Skin \xC3\xA4uthor"));
    EXPECT_EQ(about.lblLevelSetAuthor->text(), "Set <b>author</b>");
    EXPECT_EQ(about.lblLevelSetAuthor->textFormat(), Qt::PlainText);
    EXPECT_EQ(about.lblTranslator->text(), "Boxwright developers");
    EXPECT_EQ(about.lblTranslatorCaption->text(), "Translator:");
    EXPECT_EQ(about.btnSkinMore->text(), "More...");
    EXPECT_TRUE(about.btnLevelSetMore->isEnabled());
    EXPECT_TRUE(about.lblWebAddress->text().contains(ProgramWebAddress));

    QCoreApplication::setApplicationVersion({});
    SetLanguageName("Deutsch");
    AboutBoxContent content = Content();
    content.levelCurrent = false;
    TfrmAbout german(content);
    EXPECT_EQ(german.lblVersion->text(), "Version: unbekannt");
    EXPECT_EQ(german.lblTranslator->text(), QString::fromUtf8("Boxwright-Entwickler"));
    EXPECT_EQ(german.lblTranslatorCaption->text(), QString::fromUtf8("\xC3\x9C" "bersetzer:"));
    EXPECT_EQ(german.btnTranslationMore->text(), "Mehr...");
    EXPECT_FALSE(german.btnLevelSetMore->isEnabled());
}

TEST_F(AboutBoxTest, MoreButtonsCallTheirCallbacks) {
    TfrmAbout about(Content());
    about.btnTranslationMore->click();
    about.btnSkinMore->click();
    about.btnLevelSetMore->click();
    EXPECT_EQ(calls_, (std::vector<std::string>{"translation", "skin", "set"}));

    TfrmAbout without(AboutBoxContent{});  // no callbacks: the buttons do nothing
    without.btnSkinMore->click();
    without.btnTranslationMore->click();
}

TEST_F(AboutBoxTest, LinkOpensTheWebPageAndItsMenuCopiesTheAddress) {
    TfrmAbout about(Content());
    emit about.lblWebAddress->linkActivated(ProgramWebAddress);
    EXPECT_EQ(opened_, (std::vector<QUrl>{QUrl("https://boxwright.org/")}));

    QGuiApplication::clipboard()->setText("something else");
    ASSERT_TRUE(test::ShowAndWait(&about));
    QStringList items;
    QTimer::singleShot(50, [&items, &about] {
        if (QApplication::activePopupWidget() == about.pmWebAddress) {
            for (QAction* action : about.pmWebAddress->actions()) items << action->text();
            about.miCopyWebAddress->trigger();
        }
        about.pmWebAddress->close();
    });
    emit about.lblWebAddress->customContextMenuRequested(QPoint(2, 2));
    EXPECT_EQ(items, QStringList{"Copy"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://boxwright.org/");
}

TEST_F(AboutBoxTest, OkAndEscapeClose) {
    // A box that stayed open would be accepted by the safety timer.
    TfrmAbout escaped(Content());
    QTimer::singleShot(3000, &escaped, &QDialog::accept);
    test::WhenModal<TfrmAbout>([](TfrmAbout* about) { test::PressKey(about, Qt::Key_Escape); });
    EXPECT_EQ(escaped.exec(), QDialog::Rejected);

    TfrmAbout closed(Content());
    QTimer::singleShot(3000, &closed, &QDialog::reject);
    test::WhenModal<TfrmAbout>([](TfrmAbout* about) { about->btnOK->click(); });
    EXPECT_EQ(closed.exec(), QDialog::Accepted);
}

class AboutSkinTest : public test::DialogFixture {};

TEST_F(AboutSkinTest, ShowsTheHeaderOfTheSkinFile) {
    Skin circle;
    ASSERT_TRUE(circle.Load(std::string(BW_SOURCE_DIR) + "/data/skins/Circle/Circle.ini"));
    TfrmAboutSkin dialog(circle);
    EXPECT_EQ(dialog.windowTitle(), "About skin");
    EXPECT_EQ(dialog.edtName->text(), "Circle");
    EXPECT_EQ(dialog.edtAuthor->text(), "The Boxwright developers");
    EXPECT_TRUE(dialog.edtAuthor->isReadOnly());
    EXPECT_EQ(dialog.edtCopyright->text(), "(c) The Boxwright developers");
    // Each "\n" of the file is a line break, and only one.
    const QStringList lines = dialog.memDescription->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("The default skin of Boxwright"));
    EXPECT_TRUE(lines[1].startsWith("Drawn by"));
    EXPECT_TRUE(dialog.memDescription->isReadOnly());
    // No website or e-mail in the file: the default text, which is no link.
    EXPECT_EQ(dialog.lblWebsiteLink->text(), "Unknown");
    EXPECT_EQ(dialog.lblEmailLink->text(), "Unknown");
    EXPECT_EQ(dialog.lblWebsiteLink->textFormat(), Qt::PlainText);
}

TEST_F(AboutSkinTest, WebsiteAndEmailAreLinks) {
    const std::string path = Prog() + "skins/Test/Test.ini";
    test::PutFile(path,
                  "[header]\r\nname=Test\r\nwebsite=www.example.org/skins\r\n"
                  "email=painter@example.org\r\n");
    Skin skin;
    ASSERT_TRUE(skin.Load(path));
    TfrmAboutSkin dialog(skin);
    EXPECT_EQ(dialog.memDescription->toPlainText(), "Test");  // the name stands in
    EXPECT_EQ(dialog.edtAuthor->text(), "Unknown");
    EXPECT_EQ(dialog.lblWebsiteLink->textFormat(), Qt::RichText);
    EXPECT_TRUE(dialog.lblWebsiteLink->text().contains(">www.example.org/skins<"));
    emit dialog.lblWebsiteLink->linkActivated({});
    emit dialog.lblEmailLink->linkActivated({});
    EXPECT_EQ(opened_, (std::vector<QUrl>{QUrl("http://www.example.org/skins"),
                                          QUrl("mailto:painter@example.org")}));
}

TEST(SkinLinkTest, OnlyAddressesBecomeLinks) {
    EXPECT_EQ(WebsiteUrl("https://a.example.org/x"), QUrl("https://a.example.org/x"));
    EXPECT_EQ(WebsiteUrl(" www.example.org "), QUrl("http://www.example.org"));
    for (const char* text : {"", "Unknown", "see my page", "file:///etc/passwd", "javascript:x.y"})
        EXPECT_TRUE(WebsiteUrl(text).isEmpty()) << text;
    EXPECT_EQ(EmailUrl("a.b@example.org"), QUrl("mailto:a.b@example.org"));
    EXPECT_EQ(EmailUrl("mailto:a@example.org"), QUrl("mailto:a@example.org"));
    for (const char* text : {"", "Unknown", "@example.org", "a@", "a b@example.org", "a@b@c"})
        EXPECT_TRUE(EmailUrl(text).isEmpty()) << text;
}

class AboutTranslationTest : public test::DialogFixture {};

TEST_F(AboutTranslationTest, FieldsComeFromTheLanguageWithoutFallback) {
    TfrmAboutTranslation german("Deutsch");
    EXPECT_EQ(german.windowTitle(), "About translation");  // the current language's texts
    EXPECT_EQ(german.edtLanguage->text(), "Deutsch");
    EXPECT_EQ(german.edtVersion->text(), "1.0");
    EXPECT_EQ(german.edtTranslator->text(), "Boxwright-Entwickler");
    EXPECT_TRUE(german.memNotes->toPlainText().startsWith("Die deutschen Texte"));
    EXPECT_TRUE(german.edtLanguage->isReadOnly());
    EXPECT_TRUE(german.memNotes->isReadOnly());

    // English has a Version and a Translator; a file without them shows empty fields.
    test::PutFile(LanguageFile("Testisch.txt"),
                  "[Translation]\r\nLanguageName=Testisch\r\nWebsite=https://t.example.org/\r\n"
                  "Email=t@example.org\r\nNotes=Nur ein Test\r\n");
    TfrmAboutTranslation test("Testisch");
    EXPECT_EQ(test.edtLanguage->text(), "Testisch");
    EXPECT_EQ(test.edtVersion->text(), "");
    EXPECT_EQ(test.edtTranslator->text(), "");
    EXPECT_EQ(test.edtWebsite->text(), "https://t.example.org/");
    EXPECT_EQ(test.edtEmail->text(), "t@example.org");
    EXPECT_EQ(test.memNotes->toPlainText(), "Nur ein Test");

    SetLanguageName("Deutsch");
    TfrmAboutTranslation inGerman("English");
    EXPECT_EQ(inGerman.windowTitle(), QString::fromUtf8("\xC3\x9C" "ber die \xC3\x9C" "bersetzung"));
    EXPECT_EQ(inGerman.edtLanguage->text(), "English");
    EXPECT_EQ(inGerman.edtTranslator->text(), "Boxwright developers");
}

}  // namespace
}  // namespace bw
