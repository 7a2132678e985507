// The Choose command in the main window: F3 and J show the level chooser, the chosen
// level is opened, and unapplied edits are asked about before the level is left.
#include "MainWindowTestSupport.h"

#include "dialogs/TfrmChooseLevel.h"
#include "level/LevelSet.h"

#include <QPushButton>
#include <QToolButton>

namespace bw::mainwindowtest {
namespace {

constexpr const char* ThreeLevels =
    "#####\n#@$.#\n#####\nTitle: A\n\n"
    "######\n#@ $.#\n######\nTitle: B\n\n"
    "#######\n#@  $.#\n#######\nTitle: C\n";

// Chooses the level in the chooser and presses OK; Cancel when level is -1.
DialogAnswerer::Handler Choose(int level, QStringList* seen = nullptr) {
    return [level, seen](QWidget* dialog) {
        if (auto* chooser = qobject_cast<TfrmChooseLevel*>(dialog)) {
            if (seen != nullptr) seen->push_back(chooser->windowTitle());
            if (level < 0) {
                chooser->btnCancel->click();
                return;
            }
            chooser->SelectRow(chooser->Model()->RowOfLevel(level));
            chooser->btnOK->click();
        } else {
            SayYes(dialog);
        }
    };
}

class ChooseLevelCommandTest : public MainWindowFixture {
protected:
    void Press(const char* button) {
        auto* b = Window().findChild<QToolButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // Draws with the current item on one square.
    void DrawAt(int x, int y) {
        MouseEvent(Window().pbField, QEvent::MouseButtonPress, PixelOf(x, y), Qt::LeftButton,
                   Qt::LeftButton);
        MouseEvent(Window().pbField, QEvent::MouseButtonRelease, PixelOf(x, y), Qt::LeftButton,
                   Qt::NoButton);
    }
};

TEST_F(ChooseLevelCommandTest, TheKeysShowTheChooserAndTheChosenLevelIsOpened) {
    Configure();
    Start({WriteLevels("three.txt", ThreeLevels)});
    ASSERT_EQ(GetGame().GetCurrentLevel(), 0);
    EXPECT_TRUE(Window().Action("actLevelChoose")->isEnabled());
    QStringList seen;
    {
        DialogAnswerer answerer(Choose(2, &seen));
        Key(Qt::Key_F3);
        ASSERT_TRUE(WaitFor([&] { return answerer.Count() == 1; }));
    }
    EXPECT_EQ(seen, QStringList{"Choose level"});
    EXPECT_EQ(GetGame().GetCurrentLevel(), 2);
    EXPECT_EQ(GetActiveLevel(), 2);
    // J, the command's own shortcut; Cancel stays where it is.
    {
        DialogAnswerer answerer(Choose(-1));
        Key(Qt::Key_J);
        ASSERT_TRUE(WaitFor([&] { return answerer.Count() == 1; }));
    }
    EXPECT_EQ(GetGame().GetCurrentLevel(), 2);
    {
        DialogAnswerer answerer(Choose(1));
        Run(Window().Action("actLevelChoose"));
        EXPECT_EQ(answerer.Seen(), (std::vector<std::string>{"bw::TfrmChooseLevel"}));
    }
    EXPECT_EQ(GetGame().GetCurrentLevel(), 1);
    // Without a level set there is nothing to choose from.
    Run(Window().Action("actLevelSetClose"));
    Window().UpdateActions();
    EXPECT_FALSE(Window().Action("actLevelChoose")->isEnabled());
}

TEST_F(ChooseLevelCommandTest, UnappliedEditsAreAskedAboutAfterTheChoice) {
    Configure();
    Start({WriteLevels("three.txt", ThreeLevels)});
    Run(Window().Action("actGameModeEdit"));
    Press("tbItemWall");
    Press("tbToolPencil");
    DrawAt(2, 1);
    ASSERT_TRUE(GetGame().IsLevelModified());

    // Cancel leaves the level, and its changes, as they are: nothing to ask.
    {
        DialogAnswerer answerer(Choose(-1));
        Run(Window().Action("actLevelChoose"));
        EXPECT_EQ(answerer.Seen(), (std::vector<std::string>{"bw::TfrmChooseLevel"}));
    }
    EXPECT_EQ(GetGame().GetCurrentLevel(), 0);
    EXPECT_TRUE(GetGame().IsLevelModified());

    // No: the changes are dropped with the level.
    {
        DialogAnswerer answerer([](QWidget* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) box->button(QMessageBox::No)->click();
            else Choose(1)(dialog);
        });
        Run(Window().Action("actLevelChoose"));
        EXPECT_EQ(answerer.Seen(), (std::vector<std::string>{"bw::TfrmChooseLevel", "QMessageBox"}));
        ASSERT_EQ(answerer.Messages().size(), 1u);
        EXPECT_EQ(answerer.Messages()[0], Tr("English", "frmMain_sApplyChanges"));
    }
    EXPECT_EQ(GetGame().GetCurrentLevel(), 1);
    EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(0)->GetSquare(2, 1), Object);

    // Yes: they are applied to the level before the chosen one opens.
    DrawAt(2, 1);
    ASSERT_TRUE(GetGame().IsLevelModified());
    {
        DialogAnswerer answerer(Choose(2));
        Run(Window().Action("actLevelChoose"));
        EXPECT_EQ(answerer.Seen(), (std::vector<std::string>{"bw::TfrmChooseLevel", "QMessageBox"}));
    }
    EXPECT_EQ(GetGame().GetCurrentLevel(), 2);
    EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(1)->GetSquare(2, 1), Wall);
}

}  // namespace
}  // namespace bw::mainwindowtest
