#include "dialogs/TfrmConfigStatusbar.h"

#include "support/ShellTestSupport.h"
#include "view/StatusPanels.h"
#include "dialogs/TranslateWindow.h"
#include "config/Config.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace bw {
namespace {

class ConfigStatusbarTest : public shelltest::ShellFixture {
protected:
    static QStringList Entries(const QListWidget* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
        return texts;
    }
    static QStringList Names(std::initializer_list<int> ids) {
        QStringList names;
        for (const int id : ids) names << StatusPanelName(id);
        return names;
    }
    static void Select(QListWidget* list, int row) {
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(ConfigStatusbarTest, OpensWithTheCurrentOrder) {
    SetStatusbarPanelOrder({5, 0, 3});
    TfrmConfigStatusbar dialog;
    EXPECT_EQ(Entries(dialog.lbActive), Names({5, 0, 3}));
    EXPECT_EQ(Entries(dialog.lbAvailable), Names({1, 2, 4, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(dialog.lbActive->item(0)->text(), "Player name");

    SetStatusbarPanelOrder({});
    TfrmConfigStatusbar empty;
    EXPECT_EQ(empty.lbActive->count(), 0);
    EXPECT_EQ(empty.lbAvailable->count(), StatusPanelKindCount);
}

TEST_F(ConfigStatusbarTest, ButtonsMoveEntries) {
    SetStatusbarPanelOrder({5, 0, 3});
    TfrmConfigStatusbar dialog;

    Select(dialog.lbAvailable, 1);  // Pushes
    dialog.btnAdd->click();
    EXPECT_EQ(Entries(dialog.lbActive), Names({5, 0, 3, 2}));
    EXPECT_EQ(Entries(dialog.lbAvailable), Names({1, 4, 6, 7, 8, 9, 10, 11, 12}));

    Select(dialog.lbActive, 0);  // Player name
    dialog.btnRemove->click();
    EXPECT_EQ(Entries(dialog.lbActive), Names({0, 3, 2}));
    EXPECT_EQ(Entries(dialog.lbAvailable), Names({1, 4, 6, 7, 8, 9, 10, 11, 12, 5}));

    Select(dialog.lbActive, 1);  // Level title
    dialog.btnUp->click();
    EXPECT_EQ(Entries(dialog.lbActive), Names({3, 0, 2}));
    ASSERT_EQ(dialog.lbActive->selectedItems().size(), 1);
    EXPECT_EQ(dialog.lbActive->selectedItems().front()->text(), StatusPanelName(3));
    dialog.btnUp->click();  // at the top already
    EXPECT_EQ(Entries(dialog.lbActive), Names({3, 0, 2}));
    dialog.btnDown->click();
    dialog.btnDown->click();
    EXPECT_EQ(Entries(dialog.lbActive), Names({0, 2, 3}));
    EXPECT_EQ(dialog.lbActive->selectedItems().front()->text(), StatusPanelName(3));
    dialog.btnDown->click();  // at the bottom already
    EXPECT_EQ(Entries(dialog.lbActive), Names({0, 2, 3}));

    dialog.lbActive->clearSelection();
    dialog.lbAvailable->clearSelection();
    dialog.btnUp->click();
    dialog.btnDown->click();
    dialog.btnAdd->click();
    dialog.btnRemove->click();
    EXPECT_EQ(Entries(dialog.lbActive), Names({0, 2, 3}));

    dialog.btnDefault->click();
    EXPECT_EQ(Entries(dialog.lbActive), Names({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Entries(dialog.lbAvailable), Names({6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(GetStatusbarPanelOrder(), (std::vector<int>{5, 0, 3}));  // nothing written yet
}

TEST_F(ConfigStatusbarTest, OkWritesTheOrderAndCancelWritesNothing) {
    SetStatusbarPanelOrder({5, 0, 3});
    {
        TfrmConfigStatusbar dialog;
        auto answer = shelltest::WhenModalShown([&dialog](QWidget* modal) {
            EXPECT_EQ(modal, &dialog);
            Select(dialog.lbAvailable, 3);  // My best solution by moves
            dialog.btnAdd->click();
            Select(dialog.lbActive, 0);
            dialog.btnDown->click();
            dialog.btnOK->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    }
    EXPECT_EQ(GetStatusbarPanelOrder(), (std::vector<int>{0, 5, 3, 6}));
    {
        TfrmConfigStatusbar dialog;
        auto answer = shelltest::WhenModalShown([&dialog](QWidget*) {
            dialog.btnDefault->click();
            dialog.btnCancel->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    EXPECT_EQ(GetStatusbarPanelOrder(), (std::vector<int>{0, 5, 3, 6}));
    {
        TfrmConfigStatusbar dialog;
        for (int row = dialog.lbActive->count() - 1; row >= 0; --row) {
            Select(dialog.lbActive, row);
            dialog.btnRemove->click();
        }
        dialog.btnOK->click();
    }
    EXPECT_TRUE(GetStatusbarPanelOrder().empty());
}

TEST_F(ConfigStatusbarTest, OkTakesEveryKindWhoseNameMatches) {
    // A language in which two kinds share one name: the entry stands for both.
    shelltest::PutFile(LanguageFile("Odd.txt"),
                       "[Translation]\nfrmConfigStatusbar_lbAvailable_Items1=Count\n"
                       "frmConfigStatusbar_lbAvailable_Items2=Count\n");
    SetLanguageName("Odd");
    SetStatusbarPanelOrder({1, 4});
    TfrmConfigStatusbar dialog;
    EXPECT_EQ(Entries(dialog.lbActive), QStringList({"Count", "Level author"}));
    EXPECT_EQ(Entries(dialog.lbAvailable).mid(0, 3),
              QStringList({"Level number", "Count", "Level title"}));
    dialog.btnOK->click();
    EXPECT_EQ(GetStatusbarPanelOrder(), (std::vector<int>{1, 2, 4}));
}

TEST_F(ConfigStatusbarTest, NamesAndTagsAndGermanTexts) {
    SetLanguageName("Deutsch");
    SetStatusbarPanelOrder({1});
    TfrmConfigStatusbar dialog;
    EXPECT_EQ(dialog.objectName(), "frmConfigStatusbar");
    EXPECT_EQ(Tag(&dialog), TagCaption);
    EXPECT_EQ(dialog.windowTitle(), "Statusleiste anpassen");
    EXPECT_EQ(dialog.lblAvailable->text(), QString::fromUtf8("Verfügbare Felder:"));
    EXPECT_EQ(dialog.lblActive->text(), "Felder in der Statusleiste:");
    EXPECT_EQ(dialog.btnAdd->text(), QString::fromUtf8("Hinzufügen ->"));
    EXPECT_EQ(dialog.btnRemove->text(), "<- Entfernen");
    EXPECT_EQ(dialog.btnUp->text(), "Nach oben");
    EXPECT_EQ(dialog.btnDown->text(), "Nach unten");
    EXPECT_EQ(dialog.btnDefault->text(), "Standard");
    EXPECT_EQ(dialog.btnOK->text(), "OK");
    EXPECT_EQ(dialog.btnCancel->text(), "Abbrechen");
    EXPECT_EQ(Entries(dialog.lbActive), QStringList({QString::fromUtf8("Züge")}));
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        EXPECT_EQ(Tag(button), TagCaption) << button->objectName().toStdString();
    dialog.btnOK->click();
    EXPECT_EQ(GetStatusbarPanelOrder(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace bw
