// What every secondary dialog has in common: its frame.
#include "DialogTestSupport.h"
#include "dialogs/DialogParts.h"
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
#include "level/LevelSet.h"
#include "view/Skin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace bw {
namespace {

class DialogWindowsTest : public test::DialogFixture {};

TEST_F(DialogWindowsTest, DialogsHaveACloseBoxButNothingToMinimiseOrMaximise) {
    LevelSet set;
    StoredLevel level(3, 3);
    Skin skin;
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<TfrmAboutLevel>(level));
    dialogs.push_back(std::make_unique<TfrmAboutLevelSet>(set, std::vector<PositionData>{}));
    dialogs.push_back(std::make_unique<TfrmAboutSkin>(skin));
    dialogs.push_back(std::make_unique<TfrmAboutTranslation>("English"));
    dialogs.push_back(std::make_unique<TfrmConfigStatusbar>());
    dialogs.push_back(std::make_unique<TfrmEnterPlayerName>());
    dialogs.push_back(std::make_unique<TfrmEnterPositionName>());
    dialogs.push_back(std::make_unique<TfrmMacroRecordNew>("Macro1"));
    dialogs.push_back(std::make_unique<TfrmMacrosList>(std::vector<std::string>{}));
    dialogs.push_back(std::make_unique<TfrmOpenPosition>(1u, "Level", "tester"));
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        // Without CustomizeWindowHint the window manager draws its default frame, which
        // has both buttons.
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    }

    // The about box has no frame at all.
    TfrmAbout about(AboutBoxContent{});
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
}

}  // namespace
}  // namespace bw
