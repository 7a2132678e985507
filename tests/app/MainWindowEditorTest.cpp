// The editor driven as a player drives it: drawing with the mouse and every tool, the
// level commands of edit mode, applying, saving, reopening and playing what was drawn,
// and the question before unapplied changes are left.
#include "MainWindowTestSupport.h"

#include "dialogs/TfrmResizeLevel.h"
#include "level/LevelSet.h"

#include <QFileDialog>
#include <QLabel>
#include <QClipboard>
#include <QPushButton>
#include <QSpinBox>

namespace bw::mainwindowtest {
namespace {

class MainWindowEditorTest : public MainWindowFixture {
protected:
    void Press(const char* button) {
        auto* b = Window().findChild<QToolButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // Press on one square, release on another, as a drag with the left button.
    void Drag(int x1, int y1, int x2, int y2) {
        MouseEvent(Window().pbField, QEvent::MouseButtonPress, PixelOf(x1, y1), Qt::LeftButton,
                   Qt::LeftButton);
        MouseEvent(Window().pbField, QEvent::MouseMove, PixelOf(x2, y2), Qt::NoButton,
                   Qt::LeftButton);
        MouseEvent(Window().pbField, QEvent::MouseButtonRelease, PixelOf(x2, y2), Qt::LeftButton,
                   Qt::NoButton);
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        const ActiveLevel& level = *GetGame().GetActiveLevel();
        for (int y = 0; y < level.GetHeight(); ++y) {
            std::string row;
            for (int x = 0; x < level.GetWidth(); ++x) {
                switch (level.GetSquare(std::uint8_t(x), std::uint8_t(y))) {
                case Wall: row += '#'; break;
                case Ground: row += ' '; break;
                case Store: row += '.'; break;
                case Object: row += '$'; break;
                case ObjectStore: row += '*'; break;
                case Mover: row += '@'; break;
                case MoverStore: row += '+'; break;
                default: row += '_'; break;
                }
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(MainWindowEditorTest, DrawApplySaveReopenAndPlay) {
    Configure();
    Start();
    Run(Window().Action("actLevelSetNew"));
    ASSERT_EQ(GetGame().GetMode(), ModeEdit);
    ASSERT_NE(GetGame().GetEditingLevel(), nullptr);
    {
        DialogAnswerer answerer([](QWidget* dialog) {
            if (auto* resize = qobject_cast<TfrmResizeLevel*>(dialog)) {
                EXPECT_EQ(resize->edtWidth->value(), 19);
                EXPECT_EQ(resize->edtHeight->value(), 16);
                resize->edtWidth->setValue(7);
                resize->edtHeight->setValue(5);
                resize->btnOK->click();
            }
        });
        Run(Window().Action("actLevelModifyResize"));
        EXPECT_EQ(answerer.Count(), 1);
    }
    ASSERT_EQ(GetGame().GetActiveLevel()->GetWidth(), 7);
    // The resize kept the top-left: the old border on top and left, ground elsewhere.
    EXPECT_EQ(Rows()[4], "#      ");

    Press("tbItemWall");
    Press("tbToolRectangle");
    Drag(0, 0, 6, 4);
    Press("tbItemStore");
    Press("tbToolFill");
    Drag(1, 1, 1, 1);
    EXPECT_EQ(Rows()[2], "#.....#");
    Press("tbItemGround");
    Drag(3, 3, 3, 3);
    Press("tbToolFilledRectangle");
    Drag(1, 1, 5, 3);
    Press("tbItemWall");
    Press("tbToolLine");
    Drag(2, 1, 4, 1);
    Press("tbToolPencil");
    for (const auto& [button, x] : {std::pair{"tbItemMover", 1}, {"tbItemObject", 3},
                                    {"tbItemStore", 5}}) {
        Press(button);
        Drag(x, 2, x, 2);
    }
    // The dropper takes the code under it, and its button goes down.
    Press("tbToolDropper");
    Drag(3, 2, 3, 2);
    EXPECT_EQ(GetGame().GetEditorItem(), Object);
    EXPECT_TRUE(Window().findChild<QToolButton*>("tbItemObject")->isChecked());
    const std::vector<std::string> drawn = {"#######", "# ### #", "#@ $ .#", "#     #",
                                            "#######"};
    EXPECT_EQ(Rows(), drawn);
    // Undo takes back the last stroke, redo puts it back.
    Run(Window().Action("actPositionUndo"));
    EXPECT_EQ(Rows()[2], "#@ $  #");
    Run(Window().Action("actPositionRedo"));
    EXPECT_EQ(Rows(), drawn);

    Run(Window().Action("actLevelApplyChanges"));
    EXPECT_FALSE(GetGame().IsLevelModified());
    const StoredLevel& stored = *GetGame().GetLevelSet()->GetLevel(0);
    EXPECT_EQ(stored.BoardRows(), drawn);

    const std::string path = system_.programFolder + "levels/drawn.txt";
    {
        DialogAnswerer answerer([path](QWidget* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                files->selectFile(ToQString(path));
                static_cast<QDialog*>(files)->accept();
            }
        });
        Run(Window().Action("actLevelSetSaveAs"));
        EXPECT_EQ(answerer.Count(), 1);
    }
    ASSERT_TRUE(std::filesystem::exists(path));

    Run(Window().Action("actGameModePlaying"));
    Window().OpenDroppedFiles({path});
    ASSERT_EQ(GetGame().GetLevelCount(), 1);
    ASSERT_NE(GetGame().GetPlayingLevel(), nullptr);
    EXPECT_EQ(Rows(), drawn);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_TRUE(Playing().IsSolved());
}

TEST_F(MainWindowEditorTest, LeavingAChangedLevelAsksAndDoesWhatTheAnswerSays) {
    Configure();
    Start({WriteLevels("two.txt", "#####\n#@$.#\n#####\n\n######\n#@ $.#\n######\n")});
    Run(Window().Action("actGameModeEdit"));
    Press("tbItemWall");
    Press("tbToolPencil");
    // No: the change is dropped when the player goes to the next level.
    Drag(2, 1, 2, 1);
    ASSERT_TRUE(GetGame().IsLevelModified());
    {
        DialogAnswerer answerer([](QWidget* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) box->button(QMessageBox::No)->click();
        });
        Run(Window().Action("actLevelNext"));
        ASSERT_EQ(answerer.Messages().size(), 1u);
        EXPECT_EQ(answerer.Messages()[0], Tr("English", "frmMain_sApplyChanges"));
    }
    EXPECT_EQ(GetGame().GetCurrentLevel(), 1);
    EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(0)->GetSquare(2, 1), Object);
    // Yes: leaving edit mode applies it.
    Drag(2, 1, 2, 1);
    {
        DialogAnswerer answerer(SayYes);
        Run(Window().Action("actGameModePlaying"));
        EXPECT_EQ(answerer.Messages().size(), 1u);
    }
    EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(1)->GetSquare(2, 1), Wall);
    EXPECT_EQ(GetGame().GetMode(), ModePlay);
    // Nothing changed: no question.
    Run(Window().Action("actGameModeEdit"));
    DialogAnswerer none(SayYes);
    Run(Window().Action("actLevelPrevious"));
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(MainWindowEditorTest, LevelsAreAddedMovedAndDeleted) {
    Configure();
    Start({WriteLevels("two.txt", "#####\n#@$.#\n#####\nTitle: A\n\n######\n#@ $.#\n######\nTitle: B\n")});
    Run(Window().Action("actGameModeEdit"));
    Run(Window().Action("actLevelNew"));
    ASSERT_EQ(GetGame().GetLevelCount(), 3);
    Run(Window().Action("actLevelMoveDown"));
    EXPECT_EQ(GetGame().GetCurrentLevel(), 1);
    EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(1)->GetName(), "A");
    EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(0)->GetName(), "B");
    {
        DialogAnswerer answerer(SayYes);
        Run(Window().Action("actLevelDelete"));
        ASSERT_EQ(answerer.Messages().size(), 1u);
        EXPECT_EQ(answerer.Messages()[0], Tr("English", "frmMain_sDeleteConfirmation"));
    }
    ASSERT_EQ(GetGame().GetLevelCount(), 2);
    EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(0)->GetName(), "B");
    EXPECT_EQ(GetGame().GetCurrentLevel(), 0);
    // A level pasted from the clipboard's text joins the set.
    QGuiApplication::clipboard()->setText("####\r\n#@*#\r\n####\r\nTitle: Pasted\r\n");
    Run(Window().Action("actLevelPaste"));
    ASSERT_EQ(GetGame().GetLevelCount(), 3);
    EXPECT_EQ(GetGame().GetLevelSet()->GetLevel(2)->GetName(), "Pasted");
}

TEST_F(MainWindowEditorTest, ASetWithUnsavedChangesOffersToBeSavedBeforeItGoes) {
    Configure();
    Start({WriteLevels("one.txt", "#####\n#@$.#\n#####\n")});
    Run(Window().Action("actGameModeEdit"));
    Run(Window().Action("actLevelNew"));
    ASSERT_TRUE(GetGame().IsSetChanged());
    auto answer = [](QMessageBox::StandardButton button) {
        return [button](QWidget* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) box->button(button)->click();
            else if (auto* d = qobject_cast<QDialog*>(dialog)) d->reject();
        };
    };
    {
        DialogAnswerer answerer(answer(QMessageBox::Cancel));
        Run(Window().Action("actLevelSetClose"));
        ASSERT_EQ(answerer.Messages().size(), 1u);
        EXPECT_EQ(answerer.Messages()[0], Tr("English", "frmMain_sSaveChangedLevelSet"));
    }
    EXPECT_EQ(GetGame().GetLevelCount(), 2) << "Cancel keeps the set";
    {
        // Quitting asks too; a save dialog closed without saving keeps the window.
        DialogAnswerer answerer(answer(QMessageBox::Yes));
        EXPECT_FALSE(Window().close());
        EXPECT_EQ(answerer.Seen(), (std::vector<std::string>{"QMessageBox", "QFileDialog"}));
    }
    EXPECT_TRUE(Window().isVisible());
    const std::string path = system_.programFolder + "levels/saved.txt";
    {
        DialogAnswerer answerer([path](QWidget* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                files->selectFile(ToQString(path));
                static_cast<QDialog*>(files)->accept();
            } else {
                SayYes(dialog);
            }
        });
        Run(Window().Action("actLevelSetClose"));
        EXPECT_EQ(answerer.Count(), 2);
    }
    EXPECT_EQ(GetGame().GetLevelCount(), -1);
    ASSERT_TRUE(std::filesystem::exists(path));
    // Nothing changed since: no question.
    Window().OpenDroppedFiles({path});
    DialogAnswerer none(SayYes);
    Run(Window().Action("actLevelSetClose"));
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(MainWindowEditorTest, ALevelThatCannotBeSolvedPlaysWithoutHarmAndSaysWhy) {
    Configure();
    Start({WriteLevels("one.txt", "######\n#@$ .#\n######\n")});
    EXPECT_TRUE(Window().lblLevelProblem->isHidden());
    Run(Window().Action("actGameModeEdit"));
    // The Mover rubbed out, a second object without a store: applied as it is.
    Press("tbItemGround");
    Press("tbToolPencil");
    Drag(1, 1, 1, 1);
    Run(Window().Action("actLevelApplyChanges"));
    Run(Window().Action("actGameModePlaying"));
    ASSERT_NE(GetGame().GetPlayingLevel(), nullptr);
    EXPECT_FALSE(Window().lblLevelProblem->isHidden());
    EXPECT_EQ(Window().lblLevelProblem->text(), Tr("English", "frmMain_sLevelWithoutMover"));
    for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_U, Qt::Key_R})
        Key(key);
    ClickSquare(3, 1);
    ClickSquare(2, 1);
    ClickSquare(4, 1);
    QApplication::processEvents();
    EXPECT_EQ(Playing().GetMoveCount(), 0);

    Run(Window().Action("actGameModeEdit"));
    for (const auto& [button, x] : {std::pair{"tbItemMover", 1}, {"tbItemObject", 3}}) {
        Press(button);
        Drag(x, 1, x, 1);
    }
    Run(Window().Action("actLevelApplyChanges"));
    Run(Window().Action("actGameModePlaying"));
    EXPECT_EQ(Window().lblLevelProblem->text(),
              Tr("English", "frmMain_sLevelMoreObjectsThanStores"));
    Key(Qt::Key_Right);  // two objects in a row: blocked
    EXPECT_EQ(Playing().GetMoveCount(), 0);
    EXPECT_FALSE(Playing().IsSolved());
}

}  // namespace
}  // namespace bw::mainwindowtest
