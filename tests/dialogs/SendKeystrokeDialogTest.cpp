// The question before keys go to another game's window, and the command in the
// open-position dialog where no X11 display is there (these tests run offscreen). The
// sending itself is tested with real windows under Xvfb (tests/app, tests/platform).
#include "dialogs/TfrmOpenPosition.h"
#include "dialogs/TfrmSendKeystrokeToWindow.h"
#include "PositionWindowTestSupport.h"
#include "config/Translation.h"
#include "positions/PositionStore.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace bw {
namespace {

using test::Lines;
using test::PutFile;
using test::Record;

class SendKeystrokeDialog : public test::PositionWindowFixture {};

TEST_F(SendKeystrokeDialog, ShowsItsTextsInEitherLanguageAndStartsWithTenMilliseconds) {
    const struct {
        const char* language;
        const char* caption;
        const char* first;
        const char* second;
        const char* delay;
        const char* cancel;
    } cases[] = {
        {"English", "Enter window title", "Enter the text in the title bar of the",
         "other Plovast game", "Enter the delay (in ms) between moves", "Cancel"},
        {"Deutsch", "Fenstertitel eingeben", "Geben Sie den Text in der Titelleiste des",
         "anderen Plovast-Spiels ein", "Pause zwischen den Zügen (in ms) eingeben", "Abbrechen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetLanguageName(c.language);
        TfrmSendKeystrokeToWindow ask;
        EXPECT_EQ(ask.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(ask.lblWindowName1->text(), QString::fromUtf8(c.first));
        EXPECT_EQ(ask.lblWindowName2->text(), QString::fromUtf8(c.second));
        EXPECT_EQ(ask.lblDelay->text(), QString::fromUtf8(c.delay));
        EXPECT_EQ(ask.btnCancel->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(ask.btnOK->text(), "OK");
        EXPECT_EQ(ask.edtWindowName->text(), "");
        EXPECT_EQ(ask.DelayMs(), 10);
        EXPECT_EQ(ask.edtDelay->minimum(), 0);
        EXPECT_EQ(ask.edtDelay->maximum(), 1000);
    }
}

TEST_F(SendKeystrokeDialog, GivesTheTitleAsTheWindowSystemSpellsItAndADelayInRange) {
    TfrmSendKeystrokeToWindow ask;
    ASSERT_TRUE(test::ShowAndWait(&ask));
    EXPECT_TRUE(ask.edtWindowName->hasFocus());
    test::TypeText(ask.edtWindowName, QString::fromUtf8("Boxwright - Café ☕"));
    EXPECT_EQ(ask.WindowTitleUtf8(), "Boxwright - Caf\xC3\xA9 \xE2\x98\x95");
    const struct {
        int set;
        int delay;
    } delays[] = {{0, 0}, {1000, 1000}, {1001, 1000}, {-1, 0}, {250, 250}};
    for (const auto& d : delays) {
        ask.edtDelay->setValue(d.set);
        EXPECT_EQ(ask.DelayMs(), d.delay) << d.set;
    }
}

TEST_F(SendKeystrokeDialog, WithoutX11TheCommandIsOffOverARecordAndSaysWhy) {
    constexpr std::uint32_t Crc = 0x0A1B2C3D;
    const PositionData record = Record(Crc, "solved", "rRuU", true);
    PutFile(GetPositionFilePath("alice"), Lines({record}));
    ASSERT_FALSE(TfrmOpenPosition::CanSendKeystrokes());

    for (const char* language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language);
        SetLanguageName(language);
        TfrmOpenPosition dialog(Crc, "Tiny", "alice");
        QTreeWidgetItem* node = dialog.PersonalRoot()->child(0);
        ASSERT_NE(dialog.RecordOfNode(node), nullptr);
        dialog.tvPositions->setCurrentItem(node);
        EXPECT_TRUE(dialog.miCopyAsUDLR->isEnabled());
        EXPECT_FALSE(dialog.miSendKeystrokes->isEnabled());
        const QString why = QString::fromStdString(
            Translate(language, "frmOpenPosition_sKeystrokesNeedX11", false));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(dialog.miSendKeystrokes->toolTip(), why);
        EXPECT_TRUE(dialog.pmPosition->toolTipsVisible());

        // Not even a direct call asks for a window: a question that came would be closed
        // here and counted.
        int questions = 0;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++questions;
                modal->close();
            }
        });
        guard.start(10);
        EXPECT_FALSE(dialog.SendNodeAsKeystrokes(node));
        EXPECT_EQ(questions, 0);
    }
}

}  // namespace
}  // namespace bw
