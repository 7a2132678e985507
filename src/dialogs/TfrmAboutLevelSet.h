// The level set properties dialog (frmAboutLevelSet): name, author, copyright and comment
// of the set, its number of levels, and the current player's scores.
//
// Use (actLevelSetAbout):
//   if (TfrmAboutLevelSet::Run(this, *game.GetLevelSet(),
//                              ReadPositions(GetPersonalPositionFilePath(player)))) {
//       RefreshStatus(true);
//       RefreshLevelList();
//   }
#pragma once

#include "dialogs/DialogParts.h"
#include "positions/LevelScores.h"
#include "positions/PositionData.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bw {

class LevelSet;

// The score texts. With no level each is "-".
// 100 * solved / levels with four significant digits, " % (", solved, ")":
// "33.33 % (1)", "100 % (3)", "12.5 % (1)".
std::string PercentageSolvedText(int levels, int solved);
// The sums: moves, "/", pushes ("2043/517").
std::string TotalOptimizedText(int levels, std::uint64_t moves, std::uint64_t pushes);
struct LevelSetScoreTexts {
    std::string percentageSolved;
    std::string totalMoves;   // of the best solutions by moves
    std::string totalPushes;  // of the best solutions by pushes
};
LevelSetScoreTexts ScoreTexts(const LevelSetScores& scores);

class TfrmAboutLevelSet : public QDialog {
    Q_OBJECT

public:
    // Translated and filled from the set (which must outlive the dialog) and the scores of
    // the player's personal records.
    TfrmAboutLevelSet(LevelSet& set, const std::vector<PositionData>& personalRecords,
                      QWidget* parent = nullptr);

    // What OK does before closing: writes name, author, copyright and comment where they
    // differ from the set's, then the remembered author to every level when it is not
    // empty. True when something was written or the author was given to the levels.
    bool WriteChanges();

    // Shows the dialog modally; true when OK changed the set.
    static bool Run(QWidget* parent, LevelSet& set,
                    const std::vector<PositionData>& personalRecords);

    QLabel* lblName;
    QLineEdit* edtName;
    QLabel* lblAuthor;
    QLineEdit* edtAuthor;
    QPushButton* btnAuthorForAll;
    QLabel* lblCopyright;
    QLineEdit* edtCopyright;
    QLabel* lblComment;
    QPlainTextEdit* memComment;
    QLabel* lblLevelCount;
    QLineEdit* edtLevelCount;  // read-only, as are the three scores
    QGroupBox* gbScores;
    QLabel* lblPercentageSolved;
    QLineEdit* edtPercentageSolved;
    QLabel* lblTotalMoves;
    QLineEdit* edtTotalMoves;
    QLabel* lblTotalPushes;
    QLineEdit* edtTotalPushes;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

private:
    void btnAuthorForAllClick();
    void btnOKClick();

    LevelSet& set_;
    EditedTexts texts_;     // name, author, copyright, comment
    QString authorForAll_;  // the author box when btnAuthorForAll was last clicked
    bool changed_ = false;
};

}  // namespace bw
