#include "app/Players.h"

#include "support/ShellTestSupport.h"
#include "view/StatusPanels.h"
#include "dialogs/TfrmEnterPlayerName.h"
#include "dialogs/TranslateWindow.h"
#include "config/Config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace bw {
namespace {

class PlayersTest : public shelltest::ShellFixture {
protected:
    // Runs Change player, answering the dialog with the action; returns whether it was
    // shown.
    bool RunChangePlayer(std::function<void(TfrmEnterPlayerName&)> answer) {
        bool shown = false;
        auto guard = shelltest::WhenModalShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmEnterPlayerName*>(modal);
            ASSERT_NE(dialog, nullptr);
            shown = true;
            answer(*dialog);
        });
        ChangePlayer(*game_, nullptr, [this] { ++refreshes_; });
        return shown;
    }
    static QStringList Listed(const QComboBox* combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }
    void Touch(const std::string& name) { shelltest::PutFile(GetUsersFolder() + name, ""); }

    int refreshes_ = 0;
};

TEST_F(PlayersTest, KnownPlayersAreTheSaveFilesButTheGeneralOne) {
    EXPECT_TRUE(KnownPlayers(Prog() + "nowhere/").empty());
    Touch("Ann.sav");
    Touch("General.sav");
    Touch("GENERAL.SAV");
    Touch("Bob.SAV");
    Touch("notes.txt");
    Touch("sav");
    Touch(PlayerFileStem("General") + ".sav");
    std::filesystem::create_directories(GetUsersFolder() + "folder.sav");
    std::vector<std::string> players = KnownPlayers();
    std::sort(players.begin(), players.end());
    EXPECT_EQ(players, (std::vector<std::string>{"Ann", "Bob", "General"}));
}

TEST_F(PlayersTest, TypedNames) {
    struct Case {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {
        {"", "Anonymous"},        {"general", "Anonymous"}, {"General", "General"},
        {"GENERAL", "GENERAL"},   {" general", " general"}, {"Ann", "Ann"},
        {"a/b:c", "a/b:c"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerNameFromInput(c.typed), c.name) << c.typed;
    SetLanguageName("Deutsch");
    EXPECT_EQ(PlayerNameFromInput("general"), "Anonym");
}

TEST_F(PlayersTest, ChangePlayerPresetsAndAppliesTheDialog) {
    Touch("Ann.sav");
    Touch("General.sav");
    SetLastUserName("Zoe");
    SetAskForPlayerAtStartup(true);
    const bool shown = RunChangePlayer([](TfrmEnterPlayerName& dialog) {
        EXPECT_EQ(dialog.comPlayerName->currentText(), "Zoe");
        EXPECT_TRUE(dialog.cbAskForPlayerAtStartup->isChecked());
        EXPECT_EQ(Listed(dialog.comPlayerName), QStringList({"Ann"}));
        dialog.comPlayerName->setEditText("Max");
        dialog.cbAskForPlayerAtStartup->setChecked(false);
        dialog.btnOK->click();
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(game_->GetPlayerName(), "Max");
    EXPECT_EQ(GetLastUserName(), "Max");
    EXPECT_FALSE(GetAskForPlayerAtStartup());
    EXPECT_EQ(refreshes_, 1);
}

TEST_F(PlayersTest, GeneralIsAnonymousButCapitalGeneralIsAPlayer) {
    RunChangePlayer([](TfrmEnterPlayerName& dialog) {
        dialog.comPlayerName->setEditText("general");
        dialog.btnOK->click();
    });
    EXPECT_EQ(game_->GetPlayerName(), "Anonymous");
    EXPECT_EQ(GetLastUserName(), "Anonymous");

    RunChangePlayer([](TfrmEnterPlayerName& dialog) {
        dialog.comPlayerName->setEditText("General");
        dialog.btnOK->click();
    });
    EXPECT_EQ(game_->GetPlayerName(), "General");
    // Its file is its own, and it comes back as a known player.
    EXPECT_NE(GetPersonalPositionFilePath("General"), GetGeneralPositionFilePath());
    OpenSet({{"Only", "Ann", shelltest::SmallBoard}});
    SaveRecord(GetPersonalPositionFilePath("General"), 0, "rR", 1);
    SaveRecord(GetGeneralPositionFilePath(), 0, "rrrR", 1);
    EXPECT_EQ(KnownPlayers(), (std::vector<std::string>{"General"}));
}

TEST_F(PlayersTest, ClosingTheDialogAppliesTheName) {
    SetAskForPlayerAtStartup(false);
    RunChangePlayer([](TfrmEnterPlayerName& dialog) {
        dialog.comPlayerName->setEditText("Closer");
        dialog.cbAskForPlayerAtStartup->setChecked(true);
        dialog.close();  // the close box
    });
    EXPECT_EQ(game_->GetPlayerName(), "Closer");
    EXPECT_EQ(GetLastUserName(), "Closer");
    EXPECT_TRUE(GetAskForPlayerAtStartup());

    RunChangePlayer([](TfrmEnterPlayerName& dialog) {
        dialog.comPlayerName->setEditText("Escaper");
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &escape);
        if (dialog.isVisible()) dialog.done(QDialog::Rejected);  // keeps the test finite
    });
    EXPECT_EQ(game_->GetPlayerName(), "Escaper");

    RunChangePlayer([](TfrmEnterPlayerName& dialog) {
        dialog.comPlayerName->setEditText("");
        dialog.close();
    });
    EXPECT_EQ(game_->GetPlayerName(), "Anonymous");
    EXPECT_EQ(refreshes_, 3);
}

TEST_F(PlayersTest, PlayerAtStartupInProgramFolderMode) {
    ASSERT_FALSE(IsPerUserMode());
    EXPECT_TRUE(ChangePlayerAvailable());
    SetAskForPlayerAtStartup(false);
    SetLastUserName("");
    game_->SetPlayerName("before");
    bool shown = false;
    {
        auto guard = shelltest::WhenModalShown([&](QWidget* modal) {
            shown = true;
            modal->close();
        });
        ChoosePlayerAtStartup(*game_, nullptr, "login", [this] { ++refreshes_; });
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(game_->GetPlayerName(), "");  // LastUserName unchanged, even empty
    EXPECT_EQ(GetLastUserName(), "");

    SetAskForPlayerAtStartup(true);
    SetLastUserName("Ann");
    {
        auto guard = shelltest::WhenModalShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmEnterPlayerName*>(modal);
            ASSERT_NE(dialog, nullptr);
            shown = true;
            dialog->btnOK->click();
        });
        ChoosePlayerAtStartup(*game_, nullptr, "login", [this] { ++refreshes_; });
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(game_->GetPlayerName(), "Ann");
    EXPECT_EQ(refreshes_, 1);
}

TEST_F(PlayersTest, PerUserModeUsesTheLoginAndOneFile) {
    system_.userDataFolder = temp_.Path() + "user/";
    system_.allUsersDataFolder = temp_.Path() + "all/";
    std::filesystem::create_directories(*system_.userDataFolder);
    std::filesystem::create_directories(*system_.allUsersDataFolder);
    std::filesystem::remove(ConfigFile());
    Restart();
    ASSERT_TRUE(IsPerUserMode());
    EXPECT_FALSE(ChangePlayerAvailable());
    SetAskForPlayerAtStartup(true);  // not asked in this mode

    bool shown = false;
    {
        auto guard = shelltest::WhenModalShown([&](QWidget* modal) {
            shown = true;
            modal->close();
        });
        ChoosePlayerAtStartup(*game_, nullptr, std::string(600, 'x'), {});
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(shown);
    EXPECT_EQ(game_->GetPlayerName(), std::string(MaxLoginNameLength, 'x'));

    // Two names, one personal file.
    EXPECT_EQ(GetPersonalPositionFilePath("Ann"), GetPersonalPositionFilePath("Bob"));
    OpenSet({{"Only", "Ann", shelltest::SmallBoard}});
    game_->OpenLevel(0);
    game_->SetPlayerName("Ann");
    SaveRecord(GetPersonalPositionFilePath("Ann"), 0, "rrR", 1);
    game_->SetPlayerName("Bob");
    EXPECT_EQ(StatusContent(*game_).Content(PanelMyBestByMoves), "3/1");
}

TEST_F(PlayersTest, DialogNamesTagsAndGermanTexts) {
    SetLanguageName("Deutsch");
    TfrmEnterPlayerName dialog;
    EXPECT_EQ(dialog.objectName(), "frmEnterPlayerName");
    EXPECT_EQ(Tag(&dialog), TagCaption);
    EXPECT_EQ(dialog.windowTitle(), "Namen eingeben");
    EXPECT_EQ(dialog.lblPlayerName->text(),
              QString::fromUtf8("Bitte geben Sie Ihren Namen ein oder wählen Sie einen aus der Liste:"));
    EXPECT_EQ(dialog.cbAskForPlayerAtStartup->text(), "Beim Programmstart fragen");
    EXPECT_EQ(dialog.btnOK->text(), "OK");
    EXPECT_EQ(dialog.comPlayerName->objectName(), "comPlayerName");
    EXPECT_TRUE(dialog.comPlayerName->isEditable());
    // OK and Help, but no cancel: a player is always chosen.
    std::vector<QString> buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        buttons.push_back(button->objectName());
    EXPECT_EQ(buttons, (std::vector<QString>{"btnOK", "btnHelp"}));
}

}  // namespace
}  // namespace bw
