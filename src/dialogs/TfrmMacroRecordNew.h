// The dialog that asks for the name of a macro before recording starts (frmMacroRecordNew).
//
// Use (the record command):
//   if (auto name = TfrmMacroRecordNew::AskMacroName(this, game.DefaultMacroName()))
//       game.StartMacroRecording(*name);
#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bw {

class TfrmMacroRecordNew : public QDialog {
    Q_OBJECT

public:
    // Translated; the edit box starts with the name, selected.
    explicit TfrmMacroRecordNew(const std::string& defaultName, QWidget* parent = nullptr);

    // The text of edtMacroName as model bytes, as typed (the empty name included).
    std::string MacroName() const;

    // Shows the dialog modally; the name on OK, nothing on Cancel.
    static std::optional<std::string> AskMacroName(QWidget* parent,
                                                   const std::string& defaultName);

    QLabel* lblMacroName;
    QLineEdit* edtMacroName;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
};

}  // namespace bw
