// The save dialog of level sets names a file typed without an extension after the
// chosen type.
#include "dialogs/OpenLevelSetDialog.h"

#include "PositionWindowTestSupport.h"
#include "level/LevelSetFormats.h"

#include <QFileDialog>

#include <gtest/gtest.h>

#include <memory>

namespace bw {
namespace {

class SaveLevelSetDialogTest : public test::PositionWindowFixture {};

TEST_F(SaveLevelSetDialogTest, ANameWithoutExtensionGetsTheChosenTypesInLowerCase) {
    std::unique_ptr<QFileDialog> dialog(CreateSaveLevelSetDialog(nullptr));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The first type is chosen to begin with.
    EXPECT_EQ(dialog->defaultSuffix(), "txt");

    const QStringList filters = dialog->nameFilters();
    const char* expected[] = {"txt", "lp0", "plv", "slc"};
    ASSERT_EQ(std::size(expected), SaveDialogFilters().size());
    ASSERT_EQ(std::size_t(filters.size()), std::size(expected));
    // The player picks a type: the dialog selects it and says so.
    auto pick = [&](int i) {
        dialog->selectNameFilter(filters[i]);
        emit dialog->filterSelected(filters[i]);
    };
    // Through every type and back to the first.
    for (int i : {1, 2, 3, 0}) {
        SCOPED_TRACE(i);
        pick(i);
        EXPECT_EQ(dialog->defaultSuffix().toStdString(), expected[i]);
    }

    // The name the dialog gives back for a typed "levels".
    test::WhenModal<QFileDialog>([](QFileDialog* shown) { test::ChooseFile(shown, "levels"); });
    pick(1);
    ASSERT_EQ(dialog->exec(), QDialog::Accepted);
    ASSERT_EQ(dialog->selectedFiles().size(), 1);
    EXPECT_TRUE(dialog->selectedFiles().front().endsWith("/levels.lp0"))
        << dialog->selectedFiles().front().toStdString();
}

}  // namespace
}  // namespace bw
