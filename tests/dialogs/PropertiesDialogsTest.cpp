#include "dialogs/TfrmAboutLevel.h"
#include "dialogs/TfrmAboutLevelSet.h"

#include "DialogTestSupport.h"
#include "level/LevelSet.h"
#include "view/ViewTestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace bw {
namespace {

using test::MakeLevel;
using test::Record;
using test::WhenModal;

const std::vector<std::string> Corridor = {"#######", "#@ $ .#", "#######"};
const std::vector<std::string> Wide = {"########", "#@ $  .#", "########"};
const std::vector<std::string> Room = {"#####", "#@$.#", "#   #", "#####"};

// Texts whose bytes Qt's text does not give back as they were (UTF-8 comes back as
// Windows-1252), so a field written without a change shows.
const std::string Utf8Author = "M\xC3\xBCller";
const std::string Utf8Comment = "Erste Zeile\nzweite Zeile f\xC3\xBCr alle";

struct SetTexts {
    std::string title, author, copyright, description;
    std::vector<std::string> levelAuthors;
    friend bool operator==(const SetTexts&, const SetTexts&) = default;
};

SetTexts TextsOf(const LevelSet& set) {
    SetTexts texts{set.GetTitle(), set.GetAuthor(), set.GetCopyright(), set.GetDescription(), {}};
    for (std::uint16_t k = 0; k < set.GetCount(); ++k)
        texts.levelAuthors.push_back(set.GetLevel(k)->GetAuthor());
    return texts;
}

class AboutLevelSetTest : public test::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        for (const auto* rows : {&Corridor, &Wide, &Room}) {
            auto level = MakeLevel(*rows, set_.GetCount());
            level->SetAuthor("Level author " + std::to_string(set_.GetCount()));
            set_.AddLevel(std::move(level));
        }
        set_.SetTitle("Set \xE4");  // Windows-1252
        set_.SetAuthor(Utf8Author);
        set_.SetCopyright("(c) 2024");
        set_.SetDescription(Utf8Comment);
        before_ = TextsOf(set_);
    }
    std::uint32_t Crc(int level) const { return set_.GetLevel(std::uint16_t(level))->BoardChecksum(); }
    // Runs the dialog on the set, with answer in the player's place.
    bool Run(std::function<void(TfrmAboutLevelSet*)> answer) {
        WhenModal<TfrmAboutLevelSet>(std::move(answer));
        return TfrmAboutLevelSet::Run(nullptr, set_, {});
    }

    LevelSet set_;
    SetTexts before_;
};

TEST_F(AboutLevelSetTest, ShowsTheSetAndThePlayersScores) {
    const std::vector<PositionData> records = {
        Record(Crc(0), "", "RRR", true),    // best by moves
        Record(Crc(0), "", "rrrrR", true),  // best by pushes
        Record(Crc(2), "", "rR", true),
        Record(Crc(1), "", "rR", false),
    };
    TfrmAboutLevelSet dialog(set_, records);
    EXPECT_EQ(dialog.windowTitle(), "About Levelset");
    EXPECT_EQ(dialog.edtName->text(), QString::fromUtf8("Set \xC3\xA4"));
    EXPECT_EQ(dialog.edtAuthor->text(), QString::fromUtf8(Utf8Author));
    EXPECT_EQ(dialog.edtCopyright->text(), "(c) 2024");
    EXPECT_EQ(dialog.memComment->toPlainText(), QString::fromUtf8(Utf8Comment));
    EXPECT_EQ(dialog.edtLevelCount->text(), "3");
    EXPECT_TRUE(dialog.edtLevelCount->isReadOnly());
    EXPECT_EQ(dialog.gbScores->title(), "Current user scores");
    EXPECT_EQ(dialog.edtPercentageSolved->text(), "66.67 % (2)");
    EXPECT_EQ(dialog.edtTotalMoves->text(), "5/4");   // 3/3 and 2/1
    EXPECT_EQ(dialog.edtTotalPushes->text(), "7/2");  // 5/1 and 2/1
    EXPECT_EQ(dialog.btnAuthorForAll->text(), "Use this name for all levels");

    LevelSet empty;
    TfrmAboutLevelSet none(empty, records);
    EXPECT_EQ(none.edtLevelCount->text(), "0");
    EXPECT_EQ(none.edtPercentageSolved->text(), "-");
    EXPECT_EQ(none.edtTotalMoves->text(), "-");
    EXPECT_EQ(none.edtTotalPushes->text(), "-");
}

TEST_F(AboutLevelSetTest, OkWritesOnlyWhatChanged) {
    {
        TfrmAboutLevelSet dialog(set_, {});
        EXPECT_FALSE(dialog.WriteChanges());
    }
    EXPECT_EQ(TextsOf(set_), before_);

    EXPECT_TRUE(Run([](TfrmAboutLevelSet* dialog) {
        dialog->edtCopyright->setText("(c) 2025");
        dialog->btnOK->click();
    }));
    SetTexts expected = before_;
    expected.copyright = "(c) 2025";
    EXPECT_EQ(TextsOf(set_), expected);

    // Typed back to what it was: nothing to write.
    EXPECT_FALSE(Run([](TfrmAboutLevelSet* dialog) {
        dialog->edtName->setText("other");
        dialog->edtName->setText(QString::fromUtf8("Set \xC3\xA4"));
        dialog->btnOK->click();
    }));
    EXPECT_EQ(TextsOf(set_), expected);

    EXPECT_TRUE(Run([](TfrmAboutLevelSet* dialog) {
        dialog->edtName->setText("New name");
        dialog->memComment->setPlainText("One\nTwo");
        dialog->btnOK->click();
    }));
    expected.title = "New name";
    expected.description = "One\nTwo";
    EXPECT_EQ(TextsOf(set_), expected);
}

TEST_F(AboutLevelSetTest, CancelWritesNothing) {
    EXPECT_FALSE(Run([](TfrmAboutLevelSet* dialog) {
        dialog->edtName->setText("x");
        dialog->edtAuthor->setText("y");
        dialog->btnAuthorForAll->click();
        dialog->edtCopyright->setText("z");
        dialog->memComment->setPlainText("w");
        dialog->btnCancel->click();
    }));
    EXPECT_EQ(TextsOf(set_), before_);
}

TEST_F(AboutLevelSetTest, AuthorForAllTakesTheAuthorOfTheClick) {
    EXPECT_TRUE(Run([](TfrmAboutLevelSet* dialog) {
        dialog->edtAuthor->setText("Everybody");
        dialog->btnAuthorForAll->click();
        dialog->edtAuthor->setText("The set's own");
        dialog->btnOK->click();
    }));
    SetTexts expected = before_;
    expected.author = "The set's own";
    expected.levelAuthors = {"Everybody", "Everybody", "Everybody"};
    EXPECT_EQ(TextsOf(set_), expected);

    // The author the set has already, given to the levels, is a change of the levels.
    EXPECT_TRUE(Run([](TfrmAboutLevelSet* dialog) {
        dialog->btnAuthorForAll->click();
        dialog->btnOK->click();
    }));
    expected.levelAuthors.assign(3, "The set's own");
    EXPECT_EQ(TextsOf(set_), expected);

    // A click on an empty author gives the levels nothing.
    EXPECT_FALSE(Run([](TfrmAboutLevelSet* dialog) {
        dialog->edtAuthor->clear();
        dialog->btnAuthorForAll->click();
        dialog->edtAuthor->setText("The set's own");
        dialog->btnOK->click();
    }));
    EXPECT_EQ(TextsOf(set_), expected);
}

TEST(LevelSetScoreTextsTest, Table) {
    struct Case {
        int levels, solved;
        const char* text;
    };
    for (const Case& c : {Case{3, 1, "33.33 % (1)"}, Case{3, 3, "100 % (3)"},
                          Case{8, 1, "12.5 % (1)"}, Case{3, 2, "66.67 % (2)"},
                          Case{7, 1, "14.29 % (1)"}, Case{5, 0, "0 % (0)"},
                          Case{65535, 1, "0.001526 % (1)"}, Case{65535, 65534, "100 % (65534)"},
                          Case{0, 0, "-"}}) {
        EXPECT_EQ(PercentageSolvedText(c.levels, c.solved), c.text) << c.levels << " " << c.solved;
    }
    EXPECT_EQ(TotalOptimizedText(0, 5, 6), "-");
    EXPECT_EQ(TotalOptimizedText(2, 0, 0), "0/0");
    EXPECT_EQ(TotalOptimizedText(1, 5000000000ull, 7), "5000000000/7");

    LevelSetScores scores;
    scores.levels = 4;
    scores.solved = 1;
    scores.movesByMoves = 10;
    scores.pushesByMoves = 7;
    scores.movesByPushes = 12;
    scores.pushesByPushes = 2;
    const LevelSetScoreTexts texts = ScoreTexts(scores);
    EXPECT_EQ(texts.percentageSolved, "25 % (1)");
    EXPECT_EQ(texts.totalMoves, "10/7");
    EXPECT_EQ(texts.totalPushes, "12/2");
    const LevelSetScoreTexts none = ScoreTexts(LevelSetScores{});
    EXPECT_EQ(none.percentageSolved, "-");
    EXPECT_EQ(none.totalMoves, "-");
    EXPECT_EQ(none.totalPushes, "-");
}

class AboutLevelTest : public test::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        level_ = MakeLevel(Room, 4);
        level_->SetName("Room \xE4");
        level_->SetAuthor(Utf8Author);
        level_->SetComment(Utf8Comment);
    }
    std::vector<std::string> Texts() const {
        return {level_->GetName(), level_->GetAuthor(), level_->GetComment()};
    }
    // Runs the dialog on the level, with answer in the player's place.
    bool Run(std::function<void(TfrmAboutLevel*)> answer) {
        WhenModal<TfrmAboutLevel>(std::move(answer));
        return TfrmAboutLevel::Run(nullptr, *level_);
    }
    std::unique_ptr<StoredLevel> level_;
};

TEST_F(AboutLevelTest, ShowsTheLevel) {
    auto wide = MakeLevel(Wide);
    TfrmAboutLevel dialog(*wide);
    EXPECT_EQ(dialog.windowTitle(), "About level");
    EXPECT_EQ(dialog.edtSize->text(), "8x3");
    EXPECT_TRUE(dialog.edtSize->isReadOnly());
    EXPECT_EQ(dialog.lblSize->text(), "Size:");

    TfrmAboutLevel room(*level_);
    EXPECT_EQ(room.edtName->text(), QString::fromUtf8("Room \xC3\xA4"));
    EXPECT_EQ(room.edtAuthor->text(), QString::fromUtf8(Utf8Author));
    EXPECT_EQ(room.memComment->toPlainText(), QString::fromUtf8(Utf8Comment));
    EXPECT_EQ(room.edtSize->text(), "5x4");
}

TEST_F(AboutLevelTest, OkWritesOnlyWhatChangedAndCancelNothing) {
    const std::vector<std::string> before = Texts();
    EXPECT_FALSE(Run([](TfrmAboutLevel* dialog) { dialog->btnOK->click(); }));
    EXPECT_EQ(Texts(), before);

    EXPECT_FALSE(Run([](TfrmAboutLevel* dialog) {
        dialog->edtName->setText("x");
        dialog->edtAuthor->setText("y");
        dialog->memComment->setPlainText("z");
        dialog->btnCancel->click();
    }));
    EXPECT_EQ(Texts(), before);

    EXPECT_TRUE(Run([](TfrmAboutLevel* dialog) {
        dialog->edtName->setText("Renamed");
        dialog->btnOK->click();
    }));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Renamed", before[1], before[2]}));

    EXPECT_TRUE(Run([](TfrmAboutLevel* dialog) {
        dialog->edtAuthor->setText("Someone");
        dialog->memComment->setPlainText("A\nB");
        dialog->btnOK->click();
    }));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Renamed", "Someone", "A\nB"}));
}

}  // namespace
}  // namespace bw
