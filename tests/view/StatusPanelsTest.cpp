#include "view/StatusPanels.h"

#include "support/ShellTestSupport.h"
#include "config/Config.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

class StatusPanelsTest : public shelltest::ShellFixture {};

TEST_F(StatusPanelsTest, KindsHaveTheirKeysTemplatesAndRefresh) {
    struct Kind {
        int id;
        const char* templ;
        bool always;
    };
    const Kind kinds[] = {
        {0, "#####", false},          {1, "#####", true},           {2, "#####", true},
        {3, "AAAAAAAAAAAAAAA", false}, {4, "AAAAAAAAAAAAAAA", false}, {5, "AAAAAAAAAA", false},
        {6, "#### / ###", false},     {7, "#### / ###", false},     {8, "#### / ###", false},
        {9, "#### / ###", false},     {10, "#####", true},          {11, "#####", true},
        {12, "#####", true},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.id);
        EXPECT_EQ(StatusPanelTemplate(kind.id), QString::fromLatin1(kind.templ));
        EXPECT_EQ(StatusPanelRefreshesAlways(kind.id), kind.always);
        EXPECT_EQ(StatusPanelLabelKey(kind.id),
                  "frmMain_sbStatusbar_Panels_Items" + std::to_string(kind.id) + "_Text");
        EXPECT_FALSE(StatusPanelLabel(kind.id).isEmpty());
        EXPECT_FALSE(StatusPanelName(kind.id).isEmpty());
    }
    EXPECT_EQ(StatusPanelNameKey(12), "frmConfigStatusbar_lbAvailable_Items12");
    EXPECT_TRUE(StatusPanelTemplate(13).isEmpty());
    EXPECT_TRUE(StatusPanelTemplate(-1).isEmpty());
}

TEST_F(StatusPanelsTest, PlayedLevelShowsItsCountsAndIdentity) {
    OpenSet({{"First", "Ann", shelltest::SmallBoard}, {"Second", "Bob", shelltest::OtherBoard}});
    game_->SetPlayerName("Carla");
    game_->OpenLevel(1);
    game_->Step(MoveRight);  // a push
    game_->Step(MoveDown);   // back under the object's row: a move
    const PlayingLevel* playing = game_->GetPlayingLevel();
    ASSERT_NE(playing, nullptr);
    ASSERT_EQ(playing->GetMoveCount(), 2);
    ASSERT_EQ(playing->GetPushCount(), 1);

    StatusContent content(*game_);
    ASSERT_TRUE(content.HasCurrentLevel());
    EXPECT_EQ(content.PanelText(PanelLevelNumber), "Level: 2");
    EXPECT_EQ(content.PanelText(PanelMoves), "Moves: 2");
    EXPECT_EQ(content.PanelText(PanelPushes), "Pushes: 1");
    EXPECT_EQ(content.PanelText(PanelTitle), "Title: Second");
    EXPECT_EQ(content.PanelText(PanelAuthor), "Author: Bob");
    EXPECT_EQ(content.PanelText(PanelPlayer), "Player: Carla");
    EXPECT_EQ(content.Content(PanelLinePushes), QString::number(playing->GetLinePushCount()));
    EXPECT_EQ(content.Content(PanelBoxChanges), QString::number(playing->GetBoxChangeCount()));
    EXPECT_EQ(content.Content(PanelPushingSessions),
              QString::number(playing->GetPushingSessionCount()));
    EXPECT_EQ(content.Content(PanelPushingSessions), "1");
}

TEST_F(StatusPanelsTest, EditModeCountsAreZero) {
    OpenSet({{"First", "Ann", shelltest::SmallBoard}});
    game_->OpenLevel(0);
    game_->Step(MoveRight);
    game_->SetMode(ModeEdit);
    StatusContent content(*game_);
    for (const int id : {PanelMoves, PanelPushes, PanelLinePushes, PanelBoxChanges,
                         PanelPushingSessions})
        EXPECT_EQ(content.Content(id), "0") << id;
    EXPECT_EQ(content.Content(PanelTitle), "First");
}

TEST_F(StatusPanelsTest, BestSolutionsOfBothFiles) {
    OpenSet({{"First", "Ann", shelltest::SmallBoard}, {"Second", "Bob", shelltest::OtherBoard}});
    game_->SetPlayerName("Dora");
    game_->OpenLevel(0);
    const std::string mine = GetPositionFilePath("Dora");
    SaveRecord(mine, 0, "rrRRR", 3);
    SaveRecord(mine, 0, "rRrR", 2);
    SaveRecord(mine, 0, "rR", 1, false);       // not solved: no part in the best
    SaveRecord(mine, 1, "R", 1);               // another level
    SaveRecord(GetGeneralPositionFilePath(), 0, "rrrrRRR", 3);

    StatusContent content(*game_);
    EXPECT_EQ(content.PanelText(PanelMyBestByMoves), "My best (moves): 4/2");
    EXPECT_EQ(content.Content(PanelMyBestByPushes), "4/2");
    EXPECT_EQ(content.Content(PanelGeneralBestByMoves), "7/3");
    EXPECT_EQ(content.Content(PanelGeneralBestByPushes), "7/3");

    game_->OpenLevel(1);
    StatusContent second(*game_);
    EXPECT_EQ(second.PanelText(PanelMyBestByMoves), "My best (moves): 1/1");
    EXPECT_EQ(second.PanelText(PanelGeneralBestByMoves), "General best (moves): -");

    // Another player has nothing for the level.
    game_->SetPlayerName("Eve");
    game_->OpenLevel(0);
    StatusContent eve(*game_);
    EXPECT_EQ(eve.PanelText(PanelMyBestByMoves), "My best (moves): -");
    EXPECT_EQ(eve.PanelText(PanelMyBestByPushes), "My best (pushes): -");
    EXPECT_EQ(eve.Content(PanelGeneralBestByPushes), "7/3");
}

TEST_F(StatusPanelsTest, FilesAreReadOncePerContent) {
    OpenSet({{"First", "Ann", shelltest::SmallBoard}});
    game_->SetPlayerName("Dora");
    game_->OpenLevel(0);
    const std::string mine = GetPositionFilePath("Dora");
    SaveRecord(mine, 0, "rrRRR", 3);
    StatusContent content(*game_);
    EXPECT_EQ(content.Content(PanelMyBestByMoves), "5/3");
    SaveRecord(mine, 0, "RRR", 3);
    EXPECT_EQ(content.Content(PanelMyBestByPushes), "5/3");
    EXPECT_EQ(StatusContent(*game_).Content(PanelMyBestByPushes), "3/3");
}

TEST_F(StatusPanelsTest, NoCurrentLevelGivesLabelsOnly) {
    StatusContent noSet(*game_);
    OpenSet({{"First", "Ann", shelltest::SmallBoard}});
    StatusContent noLevel(*game_);
    for (StatusContent* content : {&noSet, &noLevel}) {
        EXPECT_FALSE(content->HasCurrentLevel());
        for (int id = 0; id < StatusPanelKindCount; ++id) {
            EXPECT_EQ(content->PanelText(id), StatusPanelLabel(id)) << id;
            EXPECT_TRUE(content->Content(id).isEmpty()) << id;
        }
    }
    EXPECT_EQ(noLevel.PanelText(PanelMoves), "Moves: ");
}

TEST_F(StatusPanelsTest, WindowTitle) {
    EXPECT_EQ(WindowTitle(nullptr), "Boxwright");
    LevelSet set;
    set.SetTitle("Microban");
    EXPECT_EQ(WindowTitle(&set), "Boxwright - Microban");
    set.SetTitle("");
    EXPECT_EQ(WindowTitle(&set), "Boxwright - Untitled");
    SetLanguageName("Deutsch");
    EXPECT_EQ(WindowTitle(&set), "Boxwright - Ohne Titel");
}

TEST_F(StatusPanelsTest, GermanTexts) {
    SetLanguageName("Deutsch");
    OpenSet({{"Erstes", "Anna", shelltest::SmallBoard}});
    game_->OpenLevel(0);
    StatusContent content(*game_);
    EXPECT_EQ(content.PanelText(PanelMoves), QString::fromUtf8("Züge: 0"));
    EXPECT_EQ(content.PanelText(PanelMyBestByPushes), QString::fromUtf8("Eigener Rekord (Schübe): -"));
    EXPECT_EQ(StatusPanelName(PanelBoxChanges), "Kistenwechsel");
}

}  // namespace
}  // namespace bw
