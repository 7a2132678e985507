#include "dialogs/Help.h"

#include "DialogTestSupport.h"
#include "dialogs/TfrmAbout.h"
#include "dialogs/TfrmAboutLevel.h"
#include "dialogs/TfrmAboutLevelSet.h"
#include "dialogs/TfrmAboutSkin.h"
#include "dialogs/TfrmAboutTranslation.h"
#include "dialogs/TfrmConfigStatusbar.h"
#include "dialogs/TfrmEnterPlayerName.h"
#include "dialogs/TfrmEnterPositionName.h"
#include "dialogs/TfrmMacroRecordNew.h"
#include "dialogs/TfrmMacrosList.h"
#include "dialogs/TfrmOpenPosition.h"
#include "dialogs/TranslateWindow.h"
#include "config/Translation.h"
#include "level/LevelSet.h"
#include "view/QtText.h"
#include "view/Skin.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace bw {
namespace {

class HelpTest : public test::DialogFixture {};

TEST_F(HelpTest, TheLanguagesPageComesFirstThenTheEnglishOne) {
    SetLanguageName("Deutsch");
    const std::string german = PutHelpPage("Deutsch", "both.html");
    PutHelpPage("English", "both.html");
    const std::string english = PutHelpPage("English", "english.html");
    EXPECT_EQ(HelpPagePath("both.html"), german);
    EXPECT_EQ(HelpPagePath("english.html"), english);
    EXPECT_EQ(HelpPagePath("nowhere.html"), "");
    // A folder of that name is no page.
    std::filesystem::create_directories(Prog() + "doc/Deutsch/folder.html");
    EXPECT_EQ(HelpPagePath("folder.html"), "");

    EXPECT_TRUE(OpenHelpPage("english.html"));
    test::WhenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });  // no such page
    EXPECT_FALSE(OpenHelpPage("nowhere.html"));
    EXPECT_TRUE(OpenHelpPage("both.html"));
    EXPECT_EQ(opened_, (std::vector<QUrl>{FileUrl(english), FileUrl(german)}));
}

// A page that is missing, or that the desktop has no program for, is not a silent click:
// a message says so over the window the player used.
TEST_F(HelpTest, APageThatCannotBeOpenedIsReported) {
    PutHelpPage("English", "page.html");
    struct Case {
        const char* what;
        const char* page;
        bool desktopOpens;
        const char* messageKey;  // nullptr: no message
    } cases[] = {
        {"opened", "page.html", true, nullptr},
        {"no program for it", "page.html", false, "Help_sOpenFailed"},
        {"no such page", "missing.html", true, "Help_sPageMissing"},
    };
    for (const char* language : {"English", "Deutsch"}) {
        SetLanguageName(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.what);
            desktopOpens_ = c.desktopOpens;
            QDialog dialog;
            dialog.setObjectName("frmTest");
            auto* row = new QHBoxLayout(&dialog);
            QPushButton* help = AddHelpButton(&dialog, row, c.page);
            std::optional<QString> message;
            QWidget* messageOver = nullptr;
            QString messageCaption;
            test::WhenModal<QDialog>([&](QDialog* shown) {
                if (c.messageKey != nullptr)
                    test::WhenModal<QMessageBox>([&](QMessageBox* box) {
                        message = box->text();
                        messageOver = box->parentWidget();
                        messageCaption = box->windowTitle();
                        box->accept();
                    });
                help->click();
                shown->accept();
            });
            dialog.exec();
            if (c.messageKey == nullptr) {
                EXPECT_FALSE(message.has_value());
                continue;
            }
            ASSERT_TRUE(message.has_value());
            const QString text = QString::fromUtf8(Translate(language, c.messageKey, false));
            EXPECT_FALSE(text.isEmpty());
            EXPECT_TRUE(message->startsWith(text)) << message->toStdString();
            // What could not be opened is named, so the player can find it by hand.
            EXPECT_TRUE(message->contains(c.page)) << message->toStdString();
            EXPECT_EQ(messageOver, &dialog);
            EXPECT_EQ(messageCaption, "Boxwright");
        }
    }
}

// An address from a dialog (the about box's web link) that the desktop cannot take.
TEST_F(HelpTest, AnAddressTheDesktopRefusesIsReported) {
    const QUrl address(QStringLiteral("https://example.org/boxwright"));
    desktopOpens_ = true;
    EXPECT_TRUE(OpenUrl(address));
    desktopOpens_ = false;
    std::optional<QString> message;
    test::WhenModal<QMessageBox>([&message](QMessageBox* box) {
        message = box->text();
        box->accept();
    });
    EXPECT_FALSE(OpenUrl(address));
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(message->startsWith(ToQString(TranslateMessage("Help_sOpenFailed"))));
    EXPECT_TRUE(message->contains(address.toString()));
    EXPECT_EQ(opened_, (std::vector<QUrl>{address, address}));
}

// Openers written before they could answer still fit; they count as opened.
TEST_F(HelpTest, AnOpenerWithoutAnswerCountsAsOpened) {
    int calls = 0;
    const UrlOpener before = SetUrlOpener([&calls](const QUrl&) { ++calls; });
    EXPECT_TRUE(OpenUrl(QUrl(QStringLiteral("https://example.org/"))));
    EXPECT_EQ(calls, 1);
    SetUrlOpener(before);
}

TEST_F(HelpTest, ButtonAndF1OpenThePage) {
    PutHelpPage("English", "page.html");
    QDialog dialog;
    dialog.setObjectName("frmTest");
    auto* edit = new QLineEdit(&dialog);
    auto* row = new QHBoxLayout(&dialog);
    row->addWidget(edit);
    QPushButton* button = AddHelpButton(&dialog, row, "page.html");
    EXPECT_EQ(button->objectName(), "btnHelp");
    EXPECT_EQ(button->text(), "Help");
    EXPECT_EQ(Tag(button), TagCaption);
    EXPECT_EQ(button->parent(), &dialog);

    button->click();
    test::PressKey(edit, Qt::Key_F1);  // reaches the dialog: the edit has no use for it
    test::PressKey(&dialog, Qt::Key_F1);
    test::PressKey(edit, Qt::Key_F2);
    const QUrl page = FileUrl(Prog() + "doc/English/page.html");
    EXPECT_EQ(opened_, (std::vector<QUrl>{page, page, page}));

    QDialog boxed;
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, &boxed);
    QPushButton* boxedHelp = AddHelpButton(&boxed, box, "page.html");
    EXPECT_EQ(box->buttonRole(boxedHelp), QDialogButtonBox::HelpRole);
    boxedHelp->click();
    EXPECT_EQ(opened_.size(), 4u);
}

// Each dialog's button names its own page.
TEST_F(HelpTest, EachDialogAsksForItsPage) {
    LevelSet set;
    StoredLevel level(5, 4);
    Skin skin;
    struct Case {
        const char* page;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const Case cases[] = {
        {"dialogopenposition.html",
         [] { return std::make_unique<TfrmOpenPosition>(1u, "Level", "tester"); }},
        {"dialogconfigstatusbar.html", [] { return std::make_unique<TfrmConfigStatusbar>(); }},
        {"dialogplayername.html", [] { return std::make_unique<TfrmEnterPlayerName>(); }},
        {"dialogpositionname.html", [] { return std::make_unique<TfrmEnterPositionName>(); }},
        {"dialogaboutlevelset.html",
         [&set] { return std::make_unique<TfrmAboutLevelSet>(set, std::vector<PositionData>{}); }},
        {"dialogaboutlevel.html", [&level] { return std::make_unique<TfrmAboutLevel>(level); }},
        {"dialogmacros.html", [] { return std::make_unique<TfrmMacroRecordNew>("Macro1"); }},
        {"dialogmacros.html",
         [] { return std::make_unique<TfrmMacrosList>(std::vector<std::string>{"Macro1"}); }},
        {"dialogaboutskin.html", [&skin] { return std::make_unique<TfrmAboutSkin>(skin); }},
        {"dialogabouttranslation.html",
         [] { return std::make_unique<TfrmAboutTranslation>("English"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const std::string path = PutHelpPage("English", c.page);
        std::unique_ptr<QDialog> dialog = c.make();
        auto* button = dialog->findChild<QPushButton*>("btnHelp");
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->text().isEmpty());  // the language file has its caption
        opened_.clear();
        button->click();
        test::PressKey(dialog.get(), Qt::Key_F1);
        EXPECT_EQ(opened_, (std::vector<QUrl>{FileUrl(path), FileUrl(path)}));
        std::filesystem::remove(path);
    }

    // The borderless about box has none.
    TfrmAbout about(AboutBoxContent{});
    EXPECT_EQ(about.findChild<QPushButton*>("btnHelp"), nullptr);
}

}  // namespace
}  // namespace bw
