// The level properties dialog (frmAboutLevel): name, author and comment of one stored
// level, and its size.
//
// Use (actLevelAbout for the current level, the level list's "About level..." for the
// selected row):
//   if (TfrmAboutLevel::Run(this, *level)) { RefreshLevelList(); RefreshStatus(true); }
#pragma once

#include "dialogs/DialogParts.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace bw {

class StoredLevel;

class TfrmAboutLevel : public QDialog {
    Q_OBJECT

public:
    // Translated and filled from the level, which must outlive the dialog.
    explicit TfrmAboutLevel(StoredLevel& level, QWidget* parent = nullptr);

    // Writes each text that differs from what the dialog was filled with; true when one
    // was written. OK does this before closing.
    bool WriteChanges();

    // Shows the dialog modally; true when OK wrote something to the level.
    static bool Run(QWidget* parent, StoredLevel& level);

    QLabel* lblName;
    QLineEdit* edtName;
    QLabel* lblAuthor;
    QLineEdit* edtAuthor;
    QLabel* lblComment;
    QPlainTextEdit* memComment;
    QLabel* lblSize;
    QLineEdit* edtSize;  // read-only
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

private:
    void btnOKClick();

    StoredLevel& level_;
    EditedTexts texts_;  // name, author, comment
    bool written_ = false;
};

}  // namespace bw
