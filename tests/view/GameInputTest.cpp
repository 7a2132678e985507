#include "view/ViewTestSupport.h"

#include "config/Config.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

class GameInputTest : public test::ViewFixture {
protected:
    // The pixel in the middle of square (x, y) of an 8-pixel skin at the top left.
    static int At(int square) { return square * 8 + 4; }

    bool ClickSquare(int x, int y) { return game_->Click(At(x), At(y), At(x), At(y)); }
    bool Drag(int x0, int y0, int x1, int y1) {
        return game_->Click(At(x0), At(y0), At(x1), At(y1));
    }
    // Plays the planned steps as the main window's timer would.
    void Replay() {
        while (game_->GetPlayingLevel()->CanRedo()) game_->RedoStep();
    }
    Square SquareAt(int x, int y) const {
        return game_->GetActiveLevel()->GetSquare(std::uint8_t(x), std::uint8_t(y));
    }
};

TEST_F(GameInputTest, HitTestAtTheFieldEdges) {
    struct Case {
        int px, py;
        bool on;
        int x, y;
    } cases[] = {
        {10, 20, true, 0, 0},  {9, 20, false, 0, 0},  {10, 19, false, 0, 0},
        {7, 20, false, 0, 0},  // a few pixels left of the first column
        {17, 27, true, 0, 0},  {18, 28, true, 1, 1},  {49, 51, true, 4, 3},
        {50, 51, false, 0, 0}, {49, 52, false, 0, 0}, {-100, -100, false, 0, 0},
        {2, 2, false, 0, 0},   {100000, 30, false, 0, 0},
    };
    MakeGame(StandardSkin("[field]\nfield_left=10\nfield_top=20\n"),
             {"#####", "#@  #", "#   #", "#####"});
    for (const Case& c : cases) {
        std::uint8_t x = 99, y = 99;
        EXPECT_EQ(game_->HitTest(c.px, c.py, x, y), c.on) << c.px << "," << c.py;
        if (c.on) {
            EXPECT_EQ(x, c.x) << c.px;
            EXPECT_EQ(y, c.y) << c.py;
        }
    }

    // Tiles larger than their step: the overhang of the last column is not on the board.
    MakeGame(StandardSkin({}, {}, 10, 8), {"#####", "#@  #", "#####"});
    std::uint8_t x = 0, y = 0;
    EXPECT_EQ(game_->Geometry().fieldWidth, 10 + 8 * 4);
    EXPECT_TRUE(game_->HitTest(39, 5, x, y));
    EXPECT_EQ(x, 4);
    EXPECT_FALSE(game_->HitTest(41, 5, x, y));

    // Without tiles there is no board to hit.
    MakeGame("[tiles]\n", {"#@#"});
    EXPECT_FALSE(game_->HitTest(0, 0, x, y));
    EXPECT_FALSE(game_->Click(0, 0, 0, 0));
}

TEST_F(GameInputTest, ClicksWalkAndClearTheSelectionOffTheBoard) {
    MakeGame(StandardSkin(), {"#######",  //
                              "#@   $#",  //
                              "#######"});
    EXPECT_TRUE(ClickSquare(1, 1)) << "the Mover's own square is an empty walk";
    EXPECT_EQ(game_->GetPlayingLevel()->GetRedoCount(), 0);

    EXPECT_TRUE(ClickSquare(4, 1));
    EXPECT_EQ(game_->GetPlayingLevel()->GetRedoCount(), 3);
    Replay();
    EXPECT_EQ(SquareAt(4, 1), Mover);

    EXPECT_FALSE(ClickSquare(0, 0)) << "a wall cannot be walked to";
    EXPECT_FALSE(ClickSquare(5, 1));
    EXPECT_TRUE(game_->IsObjectSelected());
    EXPECT_FALSE(game_->Click(2, At(1), 2, At(1))) << "off the board, left of column 0";
    EXPECT_FALSE(game_->IsObjectSelected());
    for (std::uint8_t v : game_->GetTargetMap()) ASSERT_EQ(v, 0);

    EXPECT_FALSE(ClickSquare(5, 1));
    EXPECT_FALSE(game_->Click(At(5), At(1), 900, 900)) << "released off the board";
    EXPECT_FALSE(game_->IsObjectSelected());
}

TEST_F(GameInputTest, DragsAndTwoClickPushes) {
    const std::vector<std::string> rows = {"########",  //
                                           "#@ $  .#",  //
                                           "########"};
    MakeGame(StandardSkin(), rows);
    EXPECT_FALSE(Drag(2, 1, 4, 1)) << "a drag from an empty square does nothing";
    EXPECT_EQ(game_->GetPlayingLevel()->GetRedoCount(), 0);

    EXPECT_TRUE(Drag(3, 1, 6, 1));
    EXPECT_FALSE(game_->IsObjectSelected());
    Replay();
    EXPECT_EQ(SquareAt(6, 1), ObjectStore);

    // Select, then click the object again: deselected, nothing moves.
    MakeGame(StandardSkin(), rows);
    EXPECT_FALSE(ClickSquare(3, 1));
    EXPECT_TRUE(game_->IsObjectSelected());
    EXPECT_EQ(game_->GetSelectedX(), 3);
    EXPECT_EQ(game_->GetTargetMap()[MapIndex(5, 1)], 1);
    EXPECT_FALSE(ClickSquare(3, 1));
    EXPECT_FALSE(game_->IsObjectSelected());
    EXPECT_EQ(game_->GetTargetMap()[MapIndex(5, 1)], 0);
    EXPECT_EQ(game_->GetPlayingLevel()->GetRedoCount(), 0);

    // Select, then click a target: the push is planned and the selection ends.
    EXPECT_FALSE(ClickSquare(3, 1));
    EXPECT_TRUE(ClickSquare(5, 1));
    EXPECT_FALSE(game_->IsObjectSelected());
    Replay();
    EXPECT_EQ(SquareAt(5, 1), Object);

    // A target the object cannot reach: nothing planned, the selection ends all the same.
    EXPECT_FALSE(ClickSquare(5, 1));
    EXPECT_FALSE(ClickSquare(1, 1));
    EXPECT_FALSE(game_->IsObjectSelected());
}

TEST_F(GameInputTest, WithoutMousePushingObjectsAreSelectedButNeverPushed) {
    SetMousePushing(false);
    MakeGame(StandardSkin(), {"########", "#@ $  .#", "########"});
    EXPECT_FALSE(ClickSquare(3, 1));
    EXPECT_TRUE(game_->IsObjectSelected());
    for (std::uint8_t v : game_->GetTargetMap()) ASSERT_EQ(v, 0);
    EXPECT_FALSE(ClickSquare(5, 1));
    EXPECT_FALSE(game_->IsObjectSelected());
    EXPECT_FALSE(Drag(3, 1, 5, 1));
    EXPECT_EQ(game_->GetPlayingLevel()->GetRedoCount(), 0);
    EXPECT_EQ(SquareAt(3, 1), Object);
}

TEST_F(GameInputTest, StepsUndoRedoAndLevelChangesEndTheSelection) {
    MakeGame(StandardSkin(), {"########", "#@ $  .#", "########"});
    auto select = [&] {
        ClickSquare(3, 1);
        ASSERT_TRUE(game_->IsObjectSelected());
    };
    select();
    EXPECT_TRUE(game_->Step(MoveRight) & MoveDone);
    EXPECT_FALSE(game_->IsObjectSelected());
    for (std::uint8_t v : game_->GetTargetMap()) ASSERT_EQ(v, 0);
    select();
    EXPECT_EQ(game_->UndoStep() & MoveDirectionMask, MoveRight);
    EXPECT_FALSE(game_->IsObjectSelected());
    select();
    EXPECT_TRUE(game_->RedoStep() & MoveDone);
    EXPECT_FALSE(game_->IsObjectSelected());
    select();
    game_->BackToStart();
    EXPECT_FALSE(game_->IsObjectSelected());
    select();
    game_->OpenLevel(7);
    EXPECT_FALSE(game_->IsObjectSelected());
    EXPECT_EQ(game_->GetCurrentLevel(), 0) << "no such level: the current one stays";
}

TEST_F(GameInputTest, BackToStartKeepsTheStepsForRedoOnlyWhenAsked) {
    MakeGame(StandardSkin(), {"######", "#@   #", "######"});
    game_->Step(MoveRight);
    game_->Step(MoveRight);
    game_->BackToStart();
    EXPECT_EQ(SquareAt(1, 1), Mover);
    EXPECT_EQ(game_->GetPlayingLevel()->GetRedoCount(), 2);

    SetRememberMovesWhenBackToStart(false);
    game_->Step(MoveRight);
    game_->BackToStart();
    EXPECT_EQ(SquareAt(1, 1), Mover);
    EXPECT_EQ(game_->GetPlayingLevel()->GetRedoCount(), 0);
    EXPECT_EQ(game_->GetPlayingLevel()->GetMoveCount(), 0);
}

TEST_F(GameInputTest, OpeningLevelsAndChangingTheMode) {
    SetActiveSkin(WriteSkin(StandardSkin()));
    game_ = std::make_unique<Game>(surface_, std::make_unique<test::RecordingSounds>(played_),
                                   [](const QString&) {});
    EXPECT_EQ(game_->GetLevelCount(), -1);
    game_->OpenLevel(0);
    EXPECT_EQ(game_->GetActiveLevel(), nullptr);
    EXPECT_EQ(game_->Step(MoveRight), 0);
    EXPECT_FALSE(game_->Click(4, 4, 4, 4));

    std::vector<std::unique_ptr<StoredLevel>> levels;
    levels.push_back(test::MakeLevel({"#####", "#@  #", "#####"}, 0));
    levels.push_back(test::MakeLevel({"####", "#@ #", "####"}, 1));
    game_->SetLevelSet(test::MakeSet(std::move(levels)));
    EXPECT_EQ(game_->GetLevelCount(), 2);
    EXPECT_EQ(game_->GetCurrentLevel(), -1);
    game_->OpenLevel(1);
    EXPECT_EQ(GetActiveLevel(), 1);
    EXPECT_EQ(game_->GetActiveLevel()->GetWidth(), 4);
    game_->OpenLevel(-1);
    game_->OpenLevel(2);
    EXPECT_EQ(game_->GetCurrentLevel(), 1);
    EXPECT_EQ(GetActiveLevel(), 1);

    game_->Step(MoveRight);
    game_->SetMode(ModePlay);
    EXPECT_EQ(game_->GetPlayingLevel()->GetMoveCount(), 1) << "the same mode changes nothing";

    // Edit mode edits a copy of the stored level: the pencil draws the item, the Mover
    // walks, and nothing reaches the set until the changes are applied.
    game_->SetMode(ModeEdit);
    EXPECT_EQ(game_->GetMode(), ModeEdit);
    ASSERT_NE(game_->GetEditingLevel(), nullptr);
    EXPECT_EQ(game_->GetPlayingLevel(), nullptr);
    EXPECT_EQ(game_->GetCurrentLevel(), 1);
    EXPECT_FALSE(game_->IsLevelModified());
    EXPECT_EQ(game_->Step(MoveLeft), 0) << "a wall stops him";
    game_->SetEditorTool(ToolPencil);
    game_->SetEditorItem(Wall);
    EXPECT_FALSE(game_->Click(At(2), At(1), At(2), At(1)));
    EXPECT_EQ(SquareAt(2, 1), Wall);
    EXPECT_TRUE(game_->IsLevelModified());
    EXPECT_EQ(game_->GetLevelSet()->GetLevel(1)->GetSquare(2, 1), Ground);
    game_->SetEditorTool(ToolDropper);
    game_->SetEditorItem(None);
    game_->Click(At(1), At(1), At(1), At(1));
    EXPECT_EQ(game_->GetEditorItem(), Mover) << "the dropper takes the square's code";
    game_->UndoStep();
    EXPECT_EQ(SquareAt(2, 1), Ground);

    game_->SetMode(ModePlay);
    ASSERT_NE(game_->GetPlayingLevel(), nullptr);
    EXPECT_EQ(game_->GetPlayingLevel()->GetMoveCount(), 0) << "re-opened afresh";
    EXPECT_EQ(SquareAt(1, 1), Mover);
}

TEST_F(GameInputTest, PointerStates) {
    MakeGame(StandardSkin(), {"######",  //
                              "#@ $.#",  //
                              "######"});
    const int off = 700;
    struct Case {
        int downX, downY, x, y, state;
    } free[] = {
        {-1, -1, At(3), At(1), PointerPlaySelectObject},
        {-1, -1, At(2), At(1), PointerPlayDragMover},
        {-1, -1, At(1), At(1), PointerPlayDragMover},
        {-1, -1, At(4), At(1), PointerPlayDragMover},
        {-1, -1, At(0), At(0), PointerPlayDefault},
        {-1, -1, off, off, PointerPlayDefault},
        {At(3), At(1), At(2), At(1), PointerPlayDragObject},
        {At(3), At(1), off, off, PointerPlayDragObject},
        {At(2), At(1), At(3), At(1), PointerPlayDefault},
        {off, off, At(3), At(1), PointerPlayDefault},
    };
    for (const Case& c : free)
        EXPECT_EQ(game_->PointerStateAt(c.downX, c.downY, c.x, c.y), c.state)
            << c.downX << "," << c.downY << " " << c.x << "," << c.y;

    ClickSquare(3, 1);
    ASSERT_TRUE(game_->IsObjectSelected());
    Case selected[] = {
        {-1, -1, At(2), At(1), PointerPlayDragObject},
        {-1, -1, At(1), At(1), PointerPlayDragObject},
        {-1, -1, At(4), At(1), PointerPlayDragObject},
        {-1, -1, At(3), At(1), PointerPlayDragObjectImpossible},
        {-1, -1, At(0), At(1), PointerPlayDragObjectImpossible},
        {At(2), At(1), off, off, PointerPlayDragObjectImpossible},
    };
    for (const Case& c : selected)
        EXPECT_EQ(game_->PointerStateAt(c.downX, c.downY, c.x, c.y), c.state) << c.x;

    game_->SetMode(ModeEdit);
    const int tools[][2] = {{ToolPencil, PointerEditPencil},     {ToolDropper, PointerEditDropper},
                            {ToolFill, PointerEditFloodFill},    {ToolLine, PointerEditDraw},
                            {ToolRectangle, PointerEditDraw}, {ToolFilledRectangle, PointerEditDraw}};
    for (const auto& t : tools) {
        game_->SetEditorTool(EditorTool(t[0]));
        EXPECT_EQ(game_->PointerStateAt(-1, -1, 0, 0), t[1]) << t[0];
    }
}

TEST_F(GameInputTest, PointerStatesGiveTheSkinsCursorsUnlessSkinnedCursorsAreOff) {
    MakeGame(StandardSkin("[cursors]\nplay_default=CROSS\nplay_drag_mover=HAND\n"),
             {"####", "#@ #", "####"});
    EXPECT_EQ(game_->PointerState(-1, -1, At(2), At(1)), CursorHand);
    EXPECT_EQ(game_->PointerState(-1, -1, At(0), At(0)), CursorCross);
    SetUseSkinnedCursors(false);
    EXPECT_EQ(game_->PointerState(-1, -1, At(2), At(1)), CursorDefault);
    EXPECT_EQ(game_->PointerState(-1, -1, At(0), At(0)), CursorDefault);
}

TEST(GameSoundChoice, SolvedBeforePushBeforeMove) {
    struct Case {
        std::int32_t result;
        std::optional<int> sound;
    } cases[] = {
        {0, std::nullopt},
        {MoveRight, std::nullopt},
        {MoveRight | MoveGroupFirst, std::nullopt},
        {MoveDone | MoveRight, SoundMove},
        {MoveDone | MoveUp | MoveGroupInner, SoundMove},
        {MoveDone | MovePush | MoveLeft, SoundMoveObject},
        {MoveDone | MoveSolved | MoveDown, SoundFinishLevel},
        {MoveDone | MovePush | MoveSolved | MoveRight, SoundFinishLevel},
    };
    for (const Case& c : cases) EXPECT_EQ(StepSound(c.result), c.sound) << c.result;
}

TEST_F(GameInputTest, SoundsFollowTheStepsWhenSoundIsOn) {
    const std::string sounds =
        "[sounds]\nmove=step.wav\nmove_object=push.wav\nfinishlevel=done.wav\nundo=back.wav\n";
    MakeGame(StandardSkin(sounds), {"######", "#@ $.#", "######"});
    const std::string step = skinFolder_ + "step.wav", push = skinFolder_ + "push.wav",
                      done = skinFolder_ + "done.wav", back = skinFolder_ + "back.wav";
    game_->Step(MoveLeft);  // into the wall: no sound
    EXPECT_TRUE(played_.empty());
    game_->Step(MoveRight);
    EXPECT_EQ(played_, std::vector<std::string>{step});
    game_->UndoStep();
    EXPECT_EQ(played_, (std::vector<std::string>{step, step, back}))
        << "the undone step's sound, then the undo sound";
    game_->RedoStep();
    game_->Step(MoveRight);
    EXPECT_EQ(played_.back(), done) << "the push that solves the level";
    game_->UndoStep();
    EXPECT_EQ(played_[played_.size() - 2], push);

    played_.clear();
    game_->UndoStep();
    game_->PlayMoves("rR");
    EXPECT_EQ(played_.back(), done);

    played_.clear();
    SetSound(false);
    game_->UndoStep();
    game_->Step(MoveRight);
    EXPECT_TRUE(played_.empty());
}

TEST_F(GameInputTest, AnEmptySoundIsNeverPlayed) {
    // The level is not solved by the step, so the move sound is asked for.
    MakeGame(StandardSkin("[sounds]\nmove=step.wav\nundo=\n"), {"######", "#@ $.#", "######"});
    game_->Step(MoveRight);
    game_->UndoStep();
    game_->UndoStep();  // nothing to undo: the undo sound alone would play
    EXPECT_EQ(played_, (std::vector<std::string>{skinFolder_ + "step.wav",
                                                 skinFolder_ + "step.wav"}));
}

TEST_F(GameInputTest, AnUndoLeavesTheMoverFacingTheUndoneStep) {
    MakeGame(StandardSkin(), {"#####", "#@  #", "#####"});
    game_->Step(MoveRight);
    EXPECT_EQ(game_->Step(MoveDown), 0);
    EXPECT_EQ(game_->GetSkin().GetLastStepResult() & MoveDirectionMask, MoveRight)
        << "a blocked step leaves the Mover facing as he did";
    game_->Step(MoveRight);
    game_->UndoStep();
    EXPECT_EQ(game_->GetSkin().GetLastStepResult() & MoveDirectionMask, MoveRight);
    game_->Paint();
    EXPECT_EQ(PixelAt(At(2), At(1)), test::TileColor(TileMoverUp + 2));
    game_->UndoStep();
    game_->UndoStep();  // 0: nothing recorded
    EXPECT_EQ(game_->GetSkin().GetLastStepResult() & MoveDirectionMask, MoveRight);
}

}  // namespace
TEST_F(GameInputTest, ALineBeingDraggedInEditModeIsShownBeforeItIsDrawn) {
    MakeGame(StandardSkin(), {"######", "#@   #", "#    #", "######"});
    game_->SetMode(ModeEdit);
    game_->SetEditorTool(ToolLine);
    game_->SetEditorItem(Store);
    const QRgb ground = test::TileColor(TileGround);
    const QRgb store = test::TileColor(TileStore);
    game_->Paint();
    ASSERT_EQ(PixelAt(At(3), At(2)), ground);
    EXPECT_TRUE(game_->PreviewEdit(At(2), At(2), At(4), At(2)));
    EXPECT_FALSE(game_->PreviewEdit(At(2), At(2), At(4) + 1, At(2))) << "the same squares";
    game_->Paint();
    for (int x = 2; x <= 4; ++x) EXPECT_EQ(PixelAt(At(x), At(2)), store) << x;
    EXPECT_EQ(SquareAt(3, 2), Ground) << "only shown, not drawn";
    EXPECT_FALSE(game_->GetActiveLevel()->CanUndo());
    // The release draws it for real, and the preview is gone.
    game_->Click(At(2), At(2), At(4), At(2));
    EXPECT_EQ(SquareAt(3, 2), Store);
    EXPECT_FALSE(game_->PreviewEdit(-1, -1, At(3), At(3)));
    // The pencil has nothing to preview.
    game_->SetEditorTool(ToolPencil);
    EXPECT_FALSE(game_->PreviewEdit(At(1), At(2), At(1), At(2)));
}

}  // namespace bw
