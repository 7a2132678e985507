// Playing in the main window: keys, undo and redo, the mouse walk and its timer, level
// navigation with its enable rules, and what happens when a level is finished.
#include "MainWindowTestSupport.h"

#include "app/PlaybackController.h"
#include "dialogs/TfrmEnterPositionName.h"
#include "dialogs/TfrmGotoPosition.h"
#include "positions/PositionStore.h"

#include <QAction>
#include <QClipboard>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>

namespace bw::mainwindowtest {
namespace {

// Level One is solved by one push to the right; Two by two pushes (or longer ways round);
// Three is for walking.
const char* const ThreeLevels =
    "Three levels\n\n"
    "#####\n#@$.#\n#####\nTitle: One\n\n"
    "######\n#@$ .#\n#    #\n######\nTitle: Two\n\n"
    "#######\n#@  $.#\n#     #\n#######\nTitle: Three\n";

class MainWindowPlayTest : public MainWindowFixture {
protected:
    void StartOnLevels(int level = 0) {
        path_ = WriteLevels("three.txt", ThreeLevels);
        Start({path_});
        ASSERT_EQ(GetGame().GetLevelCount(), 3);
        if (level != 0) Window().GoToLevel(level);
        ASSERT_EQ(GetGame().GetCurrentLevel(), level);
    }
    int Moves() { return Playing().GetMoveCount(); }
    // Answers the position name dialog with a name, every other dialog with yes.
    static DialogAnswerer::Handler NameAs(const QString& name) {
        return [name](QWidget* dialog) {
            if (auto* d = qobject_cast<TfrmEnterPositionName*>(dialog)) d->edtName->setText(name);
            SayYes(dialog);
        };
    }
    std::vector<PositionData> Saved() { return ReadPositions(PersonalFile()); }
    // Lets the program go idle once, so the enable rules run as they do between events.
    void Idle() {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }

    std::string path_;
};

TEST_F(MainWindowPlayTest, KeysStepUndoAndRedoAndTheArgumentBecomesTheActiveSet) {
    Configure();
    StartOnLevels(2);
    EXPECT_EQ(GetActiveLevelSet(), std::vector<std::string>{path_});
    EXPECT_EQ(Window().windowTitle(), "Boxwright - three") << "the set is named after its file";
    Key(Qt::Key_Right);
    EXPECT_EQ(SquareAt(2, 1), Mover);
    Key(Qt::Key_Down);
    EXPECT_EQ(SquareAt(2, 2), Mover);
    EXPECT_EQ(Moves(), 2);
    Key(Qt::Key_U);
    EXPECT_EQ(Moves(), 1);
    Key(Qt::Key_R);
    EXPECT_EQ(Moves(), 2);
    EXPECT_EQ(SquareAt(2, 2), Mover);
    // A wall stops the Mover; the key still counts as handled.
    Key(Qt::Key_Down);
    EXPECT_EQ(Moves(), 2);
    // The status bar follows the steps.
    ASSERT_GE(Window().sbStatusbar->findChildren<QLabel*>().size(), 2);
    EXPECT_TRUE(WaitFor([this] {
        for (QLabel* label : Window().sbStatusbar->findChildren<QLabel*>())
            if (label->text() == "Moves: 2") return true;
        return false;
    }));
    // B and Z go to the next and previous level.
    Key(Qt::Key_Z);
    EXPECT_EQ(GetGame().GetCurrentLevel(), 1);
    EXPECT_EQ(GetActiveLevel(), 1);
    Key(Qt::Key_B);
    EXPECT_EQ(GetGame().GetCurrentLevel(), 2);
}

TEST_F(MainWindowPlayTest, PreviousAndNextAreEnabledOnlyWhereThereIsALevelToGoTo) {
    Configure();
    StartOnLevels();
    Idle();
    EXPECT_FALSE(Window().Action("actLevelPrevious")->isEnabled());
    EXPECT_FALSE(Window().Action("actLevelPreviousUnsolved")->isEnabled());
    EXPECT_TRUE(Window().Action("actLevelNext")->isEnabled());
    Key(Qt::Key_Z);  // disabled: nothing happens
    EXPECT_EQ(GetGame().GetCurrentLevel(), 0);
    Key(Qt::Key_B);
    Idle();
    EXPECT_TRUE(Window().Action("actLevelPrevious")->isEnabled());
    EXPECT_TRUE(Window().Action("actLevelNext")->isEnabled());
    Key(Qt::Key_B);
    Idle();
    EXPECT_EQ(GetGame().GetCurrentLevel(), 2);
    EXPECT_FALSE(Window().Action("actLevelNext")->isEnabled());
    EXPECT_FALSE(Window().Action("actLevelNextUnsolved")->isEnabled());
    Key(Qt::Key_B);
    EXPECT_EQ(GetGame().GetCurrentLevel(), 2) << "Next on the last level does nothing";

    // Undo and redo follow the level's history; Play needs something to redo.
    EXPECT_FALSE(Window().Action("actPositionUndo")->isEnabled());
    EXPECT_FALSE(Window().Action("actPositionRedo")->isEnabled());
    EXPECT_FALSE(Window().Action("actPlaybackPlay")->isEnabled());
    EXPECT_TRUE(Window().Action("actPositionMultiUndo")->isEnabled());
    Key(Qt::Key_Right);
    Key(Qt::Key_U);
    Idle();
    EXPECT_TRUE(Window().Action("actPositionRedo")->isEnabled());
    EXPECT_TRUE(Window().Action("actPlaybackPlay")->isEnabled());
    EXPECT_FALSE(Window().Action("actPlaybackStop")->isEnabled());

    // Without a level set nothing navigates; the commands whose work is still to come stay
    // disabled throughout.
    Run(Window().Action("actLevelSetClose"));
    Idle();
    EXPECT_EQ(GetGame().GetLevelCount(), -1);
    EXPECT_TRUE(GetActiveLevelSet().empty());
    for (QAction* a : {Window().Action("actLevelPrevious"), Window().Action("actLevelNext"), Window().Action("actLevelSetClose"),
                       Window().Action("actLevelSetSaveAs"), Window().Action("actPositionSave"),
                       Window().Action("actLevelRandomUnsolved"), Window().Action("actLevelChoose")})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // The settings are there with or without a set.
    EXPECT_TRUE(Window().Action("actGameSettings")->isEnabled());
    EXPECT_EQ(Window().windowTitle(), "Boxwright");
}

TEST_F(MainWindowPlayTest, AMouseWalkIsPlayedBackByTheTimerAndAKeyOnlyStopsIt) {
    Configure();
    SetPlaybackSpeedMouse(1);
    StartOnLevels(2);
    ClickSquare(3, 2);  // three steps: down, right, right (or right, right, down)
    EXPECT_TRUE(Window().IsMoving());
    EXPECT_EQ(Window().PlaybackKind(), PlaybackMouse);
    EXPECT_EQ(Moves(), 0) << "the steps wait for the timer";
    ASSERT_TRUE(WaitFor([this] { return !Window().IsMoving(); }));
    EXPECT_EQ(Moves(), 3);
    EXPECT_EQ(SquareAt(3, 2), Mover);
    EXPECT_EQ(Window().PlaybackKind(), PlaybackNone);

    // Back by undo, then the Play command; an arrow key only stops it.
    SetPlaybackSpeedPlay(0);
    Run(Window().Action("actPositionBackToStart"));
    EXPECT_EQ(Moves(), 0);
    EXPECT_EQ(Playing().GetRedoCount(), 3);
    Run(Window().Action("actPlaybackPlay"));
    EXPECT_TRUE(Window().IsMoving());
    Key(Qt::Key_Up);
    EXPECT_FALSE(Window().IsMoving());
    EXPECT_LT(Moves(), 3);
    EXPECT_EQ(SquareAt(1, 1) == Mover, Moves() == 0) << "the key made no step of its own";

    // Two walks back in the redo list. At the instant speed the Play command ends with the
    // first group it meets; at a timer speed it plays them all.
    SetPlaybackSpeedMouse(InstantPlaybackSpeed);
    Window().GoToLevel(2);
    ClickSquare(3, 2);
    ClickSquare(2, 1);
    ASSERT_EQ(Moves(), 5);
    Run(Window().Action("actPositionBackToStart"));
    ASSERT_EQ(Playing().GetRedoCount(), 5);
    SetPlaybackSpeedPlay(InstantPlaybackSpeed);
    Run(Window().Action("actPlaybackPlay"));
    EXPECT_FALSE(Window().IsMoving());
    EXPECT_EQ(Moves(), 3);
    EXPECT_EQ(Playing().GetRedoCount(), 2);
    Run(Window().Action("actPositionBackToStart"));
    SetPlaybackSpeedPlay(4);
    Run(Window().Action("actPlaybackPlay"));
    ASSERT_TRUE(WaitFor([this] { return !Window().IsMoving(); }));
    EXPECT_EQ(Moves(), 5);
    EXPECT_EQ(Playing().GetRedoCount(), 0);
}

TEST_F(MainWindowPlayTest, ADragIsPlayedBackByTheTimerAndTheStatusFollows) {
    Configure();
    SetPlaybackSpeedMouse(1);
    StartOnLevels(2);
    auto panel = [this](int id) {
        const QString label = Tr("English", "frmMain_sbStatusbar_Panels_Items" +
                                                std::to_string(id) + "_Text");
        for (QLabel* text : Window().sbStatusbar->findChildren<QLabel*>())
            if (!text->isHidden() && text->text().startsWith(label)) return text->text().mid(label.size());
        return QString("(no panel %1)").arg(id);
    };
    EXPECT_EQ(panel(1), "0");
    EXPECT_EQ(panel(3), "Three");

    // Press on the object, release on the store: a walk of two steps and one push.
    MouseEvent(Window().pbField, QEvent::MouseButtonPress, PixelOf(4, 1), Qt::LeftButton,
               Qt::LeftButton);
    MouseEvent(Window().pbField, QEvent::MouseButtonRelease, PixelOf(5, 1), Qt::LeftButton,
               Qt::NoButton);
    EXPECT_TRUE(Window().IsMoving());
    EXPECT_EQ(Moves(), 0) << "the drag waits for the timer";
    ASSERT_TRUE(WaitFor([this] { return !Window().IsMoving(); }));
    EXPECT_EQ(SquareAt(5, 1), ObjectStore);
    EXPECT_EQ(SquareAt(4, 1), Mover);
    EXPECT_EQ(Moves(), 3);
    EXPECT_EQ(panel(1), "3");
    EXPECT_EQ(panel(2), "1");
    // One undo takes back the whole drag when whole walks are the normal case.
    SetMultiUndo(true);
    SetPlaybackSpeedUndo(InstantPlaybackSpeed);
    Run(Window().Action("actPositionUndo"));
    EXPECT_EQ(Moves(), 0);
    EXPECT_EQ(panel(1), "0");
}

TEST_F(MainWindowPlayTest, GroupUndoAndRedoFollowMultiUndo) {
    Configure();
    SetPlaybackSpeedMouse(InstantPlaybackSpeed);
    SetPlaybackSpeedUndo(InstantPlaybackSpeed);
    SetMultiUndo(true);
    StartOnLevels(2);
    ClickSquare(3, 2);
    ASSERT_EQ(Moves(), 3) << "played at once";
    Key(Qt::Key_Right);
    Run(Window().Action("actPositionUndo"));
    EXPECT_EQ(Moves(), 3) << "a single step is its own group";
    Run(Window().Action("actPositionUndo"));
    EXPECT_EQ(Moves(), 0) << "the whole walk";
    Run(Window().Action("actPositionRedo"));
    EXPECT_EQ(Moves(), 3);
    Run(Window().Action("actPositionMultiUndo"));
    EXPECT_EQ(Moves(), 2) << "the multi command does the other: one step";

    SetMultiUndo(false);
    Run(Window().Action("actPositionUndo"));
    EXPECT_EQ(Moves(), 1);
    Run(Window().Action("actPositionMultiRedo"));
    EXPECT_EQ(Moves(), 3) << "the rest of the group";

    // Paced undo: the timer takes the group back one step per tick.
    SetPlaybackSpeedUndo(1);
    Run(Window().Action("actPositionMultiUndo"));
    EXPECT_EQ(Moves(), 2);
    EXPECT_TRUE(Window().IsUndoing());
    ASSERT_TRUE(WaitFor([this] { return !Window().IsUndoing(); }));
    EXPECT_EQ(Moves(), 0);

    // The mouse wheel: down undoes, up redoes; Ctrl makes them the multi commands.
    Run(Window().Action("actPositionMultiRedo"));
    ASSERT_TRUE(WaitFor([this] { return !Window().IsMoving(); }));
    ASSERT_EQ(Moves(), 3);
    QWheelEvent down(QPointF(10, 10), Window().mapToGlobal(QPointF(10, 10)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Window().pbField, &down);
    EXPECT_EQ(Moves(), 2);
    QWheelEvent up(QPointF(10, 10), Window().mapToGlobal(QPointF(10, 10)), QPoint(),
                   QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Window().pbField, &up);
    EXPECT_EQ(Moves(), 3);
}

TEST_F(MainWindowPlayTest, FinishingWithAlwaysSaveAsksANameAndSavesTheSolution) {
    Configure();
    SetWhenSaveSolution(1);
    StartOnLevels();
    DialogAnswerer answerer(NameAs("Mine"));
    Key(Qt::Key_Right);
    ASSERT_EQ(answerer.Seen(), std::vector<std::string>{"bw::TfrmEnterPositionName"});
    const std::vector<PositionData> saved = Saved();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].name, "Mine");
    EXPECT_TRUE(saved[0].solved);
    EXPECT_EQ(saved[0].moves, "R");
    EXPECT_EQ(saved[0].levelCrc, GetGame().GetLevelSet()->GetLevel(0)->BoardChecksum());
    EXPECT_EQ(GetGame().GetCurrentLevel(), 0) << "no advance without AutoLevelAdvance";
}

TEST_F(MainWindowPlayTest, OnlyIfBetterAsksWhenTheSolutionBeatsTheSavedOnes) {
    Configure();
    SetWhenSaveSolution(2);
    StartOnLevels(1);
    int named = 0;
    DialogAnswerer answerer([&named](QWidget* dialog) {
        NameAs(QString("s%1").arg(++named))(dialog);
    });
    auto solve = [this](std::initializer_list<Qt::Key> keys) {
        if (Playing().CanUndo()) Run(Window().Action("actPositionBackToStart"));
        for (Qt::Key k : keys) Key(k);
        ASSERT_TRUE(GetGame().GetPlayingLevel()->GetStoredLevel());
    };
    solve({Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right});  // 4 moves, 2 pushes
    EXPECT_EQ(answerer.Count(), 1) << "nothing saved yet: always asked";
    solve({Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right});
    EXPECT_EQ(answerer.Count(), 1) << "as good as the saved one: not asked";
    solve({Qt::Key_Right, Qt::Key_Right});  // 2 moves, 2 pushes
    EXPECT_EQ(answerer.Count(), 2);
    const std::vector<PositionData> saved = Saved();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].name, "s1");
    EXPECT_EQ(saved[0].MoveCount(), 4u);
    EXPECT_EQ(saved[1].name, "s2");
    EXPECT_EQ(saved[1].moves, "RR");
}

TEST_F(MainWindowPlayTest, AskFirstAndAutoAdvance) {
    Configure();
    SetWhenSaveSolution(3);
    SetAutoLevelAdvance(true);
    StartOnLevels();
    DialogAnswerer answerer(NameAs("asked"));
    Key(Qt::Key_Right);
    EXPECT_EQ(answerer.Seen(),
              (std::vector<std::string>{"QMessageBox", "bw::TfrmEnterPositionName"}));
    ASSERT_EQ(answerer.Messages().size(), 1u);
    EXPECT_EQ(answerer.Messages()[0],
              Tr("English", "frmMain_sLevelFinishQuestion1") + "\n\n" +
                  Tr("English", "frmMain_sLevelFinishQuestion2"));
    EXPECT_EQ(Saved().size(), 1u);
    EXPECT_EQ(GetGame().GetCurrentLevel(), 1) << "on to the next level";

    // Never: nothing asked, nothing saved; the last level advances to the first.
    SetWhenSaveSolution(0);
    Window().GoToLevel(2);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);  // pushes the object onto the store
    EXPECT_EQ(answerer.Count(), 2);
    EXPECT_EQ(Saved().size(), 1u);
    EXPECT_EQ(GetGame().GetCurrentLevel(), 0);
}

TEST_F(MainWindowPlayTest, ASaveThatCannotBeWrittenIsReported) {
    Configure();
    SetWhenSaveSolution(1);
    // The users folder is a file, so no position file can be made in it.
    PutFile(temp_.Path() + "blocked", "not a folder");
    SetFolderUsers(temp_.Path() + "blocked/");
    StartOnLevels();
    DialogAnswerer answerer(NameAs("lost"));
    Key(Qt::Key_Right);
    EXPECT_EQ(answerer.Seen(),
              (std::vector<std::string>{"bw::TfrmEnterPositionName", "QMessageBox"}));
    ASSERT_EQ(answerer.Messages().size(), 1u);
    EXPECT_EQ(answerer.Messages()[0], Tr("English", "frmMain_sSaveFailed"));

    // The Save command reports it the same way.
    Run(Window().Action("actPositionSave"));
    EXPECT_EQ(answerer.Count(), 4);
    EXPECT_EQ(answerer.Messages().back(), Tr("English", "frmMain_sSaveFailed"));
}

TEST_F(MainWindowPlayTest, UnsolvedSearchesSkipTheLevelsThePlayerSolved) {
    Configure();
    const std::string path = WriteLevels("three.txt", ThreeLevels);
    // Solutions of levels Two and Three in the player's file (level One only a position).
    std::unique_ptr<LevelSet> set;
    ASSERT_EQ(OpenLevelSetFiles(set, {path}), LoadOk);
    auto record = [&set](int level, bool solved) {
        PositionData r;
        r.levelCrc = set->GetLevel(std::uint16_t(level))->BoardChecksum();
        r.solved = solved;
        r.moves = "r";
        return r;
    };
    ASSERT_EQ(AppendPosition(PersonalFile(), record(0, false)), StoreResult::Done);
    ASSERT_EQ(AppendPosition(PersonalFile(), record(1, true)), StoreResult::Done);
    Start({path});
    Run(Window().Action("actLevelNextUnsolved"));
    EXPECT_EQ(GetGame().GetCurrentLevel(), 2);
    Run(Window().Action("actLevelPreviousUnsolved"));
    EXPECT_EQ(GetGame().GetCurrentLevel(), 0) << "level Two is solved";
    // With only level One unsolved, the random choice always lands there.
    ASSERT_EQ(AppendPosition(PersonalFile(), record(2, true)), StoreResult::Done);
    Window().GoToLevel(2);
    for (int i = 0; i < 5; ++i) {
        Run(Window().Action("actLevelRandomUnsolved"));
        EXPECT_EQ(GetGame().GetCurrentLevel(), 0);
    }
    // Everything solved: nothing happens.
    ASSERT_EQ(AppendPosition(PersonalFile(), record(0, true)), StoreResult::Done);
    Window().GoToLevel(1);
    Run(Window().Action("actLevelRandomUnsolved"));
    Run(Window().Action("actLevelNextUnsolved"));
    EXPECT_EQ(GetGame().GetCurrentLevel(), 1);
}

TEST_F(MainWindowPlayTest, ThePositionWindowWalksTheHistory) {
    Configure();
    SetPlaybackSpeedMouse(InstantPlaybackSpeed);
    StartOnLevels(2);
    ClickSquare(4, 2);
    ASSERT_EQ(Moves(), 4);
    Run(Window().Action("actViewPosition"));
    ASSERT_TRUE(Window().frmGotoPosition);
    EXPECT_TRUE(Window().Action("actViewPosition")->isChecked());
    QSlider* slider = Window().frmGotoPosition->tbPosition;
    EXPECT_EQ(slider->maximum(), 4);
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(Window().frmGotoPosition->windowTitle(), Tr("English", "frmGotoPosition_Caption"));
    slider->setValue(1);
    EXPECT_EQ(Moves(), 1);
    EXPECT_EQ(Playing().GetRedoCount(), 3);
    slider->setValue(3);
    EXPECT_EQ(Moves(), 3);
    Key(Qt::Key_U);
    EXPECT_EQ(slider->value(), 2) << "the slider follows the status refresh";
    EXPECT_EQ(slider->maximum(), 4);
    // Its close box runs the View command, which destroys it.
    Window().frmGotoPosition->close();
    ASSERT_TRUE(WaitFor([this] { return Window().frmGotoPosition.isNull(); }));
    EXPECT_FALSE(Window().Action("actViewPosition")->isChecked());
}

TEST_F(MainWindowPlayTest, ClipboardCommandsCopyAndPasteMoveStrings) {
    Configure();
    StartOnLevels(2);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Key(Qt::Key_U);
    QClipboard* clipboard = QGuiApplication::clipboard();
    Run(Window().Action("actPositionCopyAll"));
    EXPECT_EQ(clipboard->text(), "r*d");
    Run(Window().Action("actPositionCopyBefore"));
    EXPECT_EQ(clipboard->text(), "r");
    Run(Window().Action("actPositionCopyAfter"));
    EXPECT_EQ(clipboard->text(), "d");
    clipboard->setText("r");
    Run(Window().Action("actPositionPaste"));
    EXPECT_EQ(Moves(), 1) << "the pasted steps wait to be redone";
    EXPECT_EQ(Playing().GetRedoCount(), 1);
    Key(Qt::Key_R);
    EXPECT_EQ(SquareAt(3, 1), Mover);
}

TEST_F(MainWindowPlayTest, EditModeAndANewLevelSet) {
    Configure();
    StartOnLevels();
    Run(Window().Action("actGameModeEdit"));
    EXPECT_EQ(GetGame().GetMode(), ModeEdit);
    EXPECT_TRUE(Window().Action("actGameModeEdit")->isChecked());
    EXPECT_FALSE(Window().tbEdit->isHidden()) << "edit mode shows the edit toolbar";
    EXPECT_EQ(GetGame().GetEditorItem(), None) << "the item whose button is down";
    Window().findChild<QToolButton*>("tbItemWall")->click();
    EXPECT_EQ(GetGame().GetEditorItem(), Wall);
    Idle();
    EXPECT_FALSE(Window().Action("actPositionSave")->isEnabled()) << "play mode only";
    Run(Window().Action("actGameModePlaying"));
    EXPECT_EQ(GetGame().GetMode(), ModePlay);

    Run(Window().Action("actLevelSetNew"));
    EXPECT_EQ(GetGame().GetLevelCount(), 1);
    EXPECT_EQ(GetGame().GetCurrentLevel(), 0);
    EXPECT_EQ(GetGame().GetMode(), ModeEdit);
    EXPECT_TRUE(GetActiveLevelSet().empty());
    EXPECT_EQ(Window().windowTitle(), "Boxwright - " + Tr("English", "frmMain_sUntitled"));
}

}  // namespace
}  // namespace bw::mainwindowtest
