// The dialog that asks for the title of another game's window and the pause between
// moves, before the open-position dialog sends a record's moves there as arrow keys.
//
// Use:
//   TfrmSendKeystrokeToWindow ask(this);
//   if (ask.exec() == QDialog::Accepted) send to ask.WindowTitleUtf8(), ask.DelayMs() ...
// The dialog is translated (group frmSendKeystrokeToWindow) when it is created.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace bw {

class TfrmSendKeystrokeToWindow : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSendKeystrokeToWindow(QWidget* parent = nullptr);

    // The text typed into edtWindowName, as the window system spells titles (UTF-8).
    std::string WindowTitleUtf8() const;
    // The pause after every character of the moves, 0 to 1000.
    int DelayMs() const;

    static constexpr int DefaultDelayMs = 10;
    static constexpr int MaxDelayMs = 1000;

    // Components (the names are those of the language file's keys). The spin box is the
    // edit edtDelay together with its up-down udDelay.
    QLabel* lblWindowName1;
    QLabel* lblWindowName2;
    QLineEdit* edtWindowName;
    QLabel* lblDelay;
    QSpinBox* edtDelay;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

}  // namespace bw
