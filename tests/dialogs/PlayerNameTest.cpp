// The player prompt gives back the name its field shows, however it is closed.
#include "dialogs/TfrmEnterPlayerName.h"

#include "PositionWindowTestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace bw {
namespace {

class PlayerNameTest : public test::PositionWindowFixture {};

enum class Way { Enter, KeypadEnter, Ok, CloseBox };

const char* WayName(Way way) {
    switch (way) {
    case Way::Enter: return "Enter";
    case Way::KeypadEnter: return "keypad Enter";
    case Way::Ok: return "OK";
    case Way::CloseBox: return "close box";
    }
    return "";
}

// Runs the prompt as ChangePlayer does (known players, the preset, exec, then the text)
// and closes it the given way once; presses beyond the first are counted.
struct Outcome {
    QString name;
    int closedAfter = 0;  // presses it took; 0 when one was not enough
};

Outcome RunPrompt(const QStringList& known, const QString& preset, Way way) {
    TfrmEnterPlayerName dialog;
    for (const QString& player : known) dialog.comPlayerName->addItem(player);
    dialog.comPlayerName->setEditText(preset);
    Outcome outcome;
    test::WhenModal<TfrmEnterPlayerName>([way, &outcome](TfrmEnterPlayerName* shown) {
        QLineEdit* field = shown->comPlayerName->lineEdit();
        // The field as the player finds it: focused, its text selected.
        field->setFocus();
        field->selectAll();
        for (int press = 1; press <= 2 && shown->isVisible(); ++press) {
            switch (way) {
            case Way::Enter: test::PressKey(field, Qt::Key_Return); break;
            case Way::KeypadEnter: {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
                QApplication::sendEvent(field, &key);
                break;
            }
            case Way::Ok: shown->btnOK->click(); break;
            case Way::CloseBox: shown->close(); break;
            }
            if (!shown->isVisible() && outcome.closedAfter == 0 && press == 1)
                outcome.closedAfter = 1;
        }
        if (shown->isVisible()) shown->done(QDialog::Accepted);  // keeps the test finite
    });
    dialog.exec();
    outcome.name = dialog.comPlayerName->currentText();
    return outcome;
}

TEST_F(PlayerNameTest, EveryWayOutTakesTheShownName) {
    const QStringList known{"Alice", "Bob"};
    struct Preset {
        const char* what;
        QString text;
    };
    const Preset presets[] = {
        {"listed", "Bob"},
        {"unlisted", "Dora"},
        {"listed but for case", "alice"},
        {"empty", ""},
    };
    for (const Preset& preset : presets) {
        for (Way way : {Way::Enter, Way::KeypadEnter, Way::Ok, Way::CloseBox}) {
            SCOPED_TRACE(std::string(preset.what) + " by " + WayName(way));
            const Outcome outcome = RunPrompt(known, preset.text, way);
            EXPECT_EQ(outcome.closedAfter, 1);
            EXPECT_EQ(outcome.name.toStdString(), preset.text.toStdString());
        }
    }
}

// A name typed into the field (completed from the list or not) goes out as it stands.
TEST_F(PlayerNameTest, ATypedNameGoesOutAsShown) {
    for (const char* typed : {"Al", "Carol"}) {
        SCOPED_TRACE(typed);
        TfrmEnterPlayerName dialog;
        dialog.comPlayerName->addItem("Alice");
        dialog.comPlayerName->setEditText("");
        QString shownText;
        bool closedByEnter = false;
        test::WhenModal<TfrmEnterPlayerName>([&](TfrmEnterPlayerName* shown) {
            QLineEdit* field = shown->comPlayerName->lineEdit();
            field->setFocus();
            test::TypeText(field, typed);
            shownText = field->text();
            test::PressKey(field, Qt::Key_Return);
            closedByEnter = !shown->isVisible();
            if (shown->isVisible()) shown->done(QDialog::Accepted);
        });
        dialog.exec();
        EXPECT_TRUE(closedByEnter);
        EXPECT_TRUE(shownText.startsWith(typed));
        EXPECT_EQ(dialog.comPlayerName->currentText().toStdString(), shownText.toStdString());
    }
}

}  // namespace
}  // namespace bw
