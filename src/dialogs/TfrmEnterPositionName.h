// The dialog that asks for the name of a position before it is saved (and for the new
// name of a saved one).
//
// Use:
//   if (auto name = TfrmEnterPositionName::AskPositionName(this)) SavePosition(..., *name, ...);
// The dialog is translated (group frmEnterPositionName of the language files) when it is
// created. An empty name is a valid answer; only Cancel (or the close box) gives none.
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bw {

class TfrmEnterPositionName : public QDialog {
    Q_OBJECT

public:
    // The edit field starts with initialName (bytes as the position file holds them).
    explicit TfrmEnterPositionName(const std::string& initialName = {},
                                   QWidget* parent = nullptr);

    // The text of edtName as model bytes. Line breaks, which a position line cannot hold,
    // become blanks.
    std::string Name() const;

    // Shows the dialog modally; the name on OK, nothing on Cancel.
    static std::optional<std::string> AskPositionName(QWidget* parent,
                                                      const std::string& initialName = {});

    // Components (the names are those of the language file's keys).
    QLabel* lblEmptyName;
    QLabel* lblPlayerName;
    QLineEdit* edtName;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
};

}  // namespace bw
