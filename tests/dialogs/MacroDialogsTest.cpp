#include "dialogs/TfrmMacroRecordNew.h"
#include "dialogs/TfrmMacrosList.h"

#include "DialogTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace bw {
namespace {

using test::WhenModal;

class MacroDialogsTest : public test::DialogFixture {};

TEST_F(MacroDialogsTest, RecordDialogPresetsTheNameAndReturnsItAsTyped) {
    TfrmMacroRecordNew dialog("Macro2");
    EXPECT_EQ(dialog.windowTitle(), "Record new macro");
    EXPECT_EQ(dialog.lblMacroName->text(), "Macro name:");
    EXPECT_EQ(dialog.edtMacroName->text(), "Macro2");
    EXPECT_EQ(dialog.edtMacroName->selectedText(), "Macro2");  // typing replaces it

    WhenModal<TfrmMacroRecordNew>([](TfrmMacroRecordNew* d) {
        test::TypeText(d->edtMacroName, QString::fromUtf8(" Zur\xC3\xBC" "ck "));
        d->btnOK->click();
    });
    EXPECT_EQ(TfrmMacroRecordNew::AskMacroName(nullptr, "Macro1"), " Zur\xFC" "ck ");

    WhenModal<TfrmMacroRecordNew>([](TfrmMacroRecordNew* d) {
        d->edtMacroName->clear();
        d->btnOK->click();
    });
    EXPECT_EQ(TfrmMacroRecordNew::AskMacroName(nullptr, "Macro1"), std::string());

    WhenModal<TfrmMacroRecordNew>([](TfrmMacroRecordNew* d) { d->btnCancel->click(); });
    EXPECT_EQ(TfrmMacroRecordNew::AskMacroName(nullptr, "Macro1"), std::nullopt);

    WhenModal<TfrmMacroRecordNew>([](TfrmMacroRecordNew* d) { d->btnOK->click(); });
    EXPECT_EQ(TfrmMacroRecordNew::AskMacroName(nullptr, "Macro7"), "Macro7");
}

TEST_F(MacroDialogsTest, ExecuteWaitsForASelection) {
    const std::vector<std::string> names = {"Macro1", "Macro2", "Schl\xE4ger"};
    TfrmMacrosList dialog(names);
    EXPECT_EQ(dialog.windowTitle(), "Macros");
    ASSERT_EQ(dialog.lbMacros->count(), 3);
    EXPECT_EQ(dialog.lbMacros->item(2)->text(), QString::fromUtf8("Schl\xC3\xA4ger"));
    EXPECT_TRUE(dialog.btnExecute->isDefault());
    EXPECT_FALSE(dialog.btnExecute->isEnabled());
    EXPECT_EQ(dialog.SelectedMacro(), std::nullopt);
    dialog.lbMacros->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(dialog.btnExecute->isEnabled());
    EXPECT_EQ(dialog.SelectedMacro(), "Schl\xE4ger");  // the bytes as given
    dialog.lbMacros->clearSelection();
    EXPECT_FALSE(dialog.btnExecute->isEnabled());

    TfrmMacrosList empty({});
    EXPECT_FALSE(empty.btnExecute->isEnabled());
}

TEST_F(MacroDialogsTest, ChooseMacroByClickExecuteOrDoubleClick) {
    const std::vector<std::string> names = {"Macro1", "Macro2", "Macro3"};
    WhenModal<TfrmMacrosList>([](TfrmMacrosList* d) {
        d->btnExecute->click();  // disabled: nothing happens
        const QRect row = d->lbMacros->visualItemRect(d->lbMacros->item(1));
        test::Click(d->lbMacros->viewport(), row.center());
        d->btnExecute->click();
    });
    EXPECT_EQ(TfrmMacrosList::ChooseMacro(nullptr, names), "Macro2");

    WhenModal<TfrmMacrosList>([](TfrmMacrosList* d) {
        const QRect row = d->lbMacros->visualItemRect(d->lbMacros->item(2));
        test::DoubleClick(d->lbMacros->viewport(), row.center());
    });
    EXPECT_EQ(TfrmMacrosList::ChooseMacro(nullptr, names), "Macro3");

    WhenModal<TfrmMacrosList>([](TfrmMacrosList* d) {
        d->lbMacros->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        d->btnClose->click();
    });
    EXPECT_EQ(TfrmMacrosList::ChooseMacro(nullptr, names), std::nullopt);
}

}  // namespace
}  // namespace bw
