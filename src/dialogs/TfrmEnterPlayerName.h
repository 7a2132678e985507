// The player dialog (frmEnterPlayerName): a name typed or chosen from the known players,
// and whether to ask again at start-up. It has no cancel: closing it in any way (OK, the
// close box, Escape) accepts it. ChangePlayer (Players.h) runs it.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace bw {

class TfrmEnterPlayerName : public QDialog {
    Q_OBJECT
public:
    // Translated; the list and the presets are the caller's.
    explicit TfrmEnterPlayerName(QWidget* parent = nullptr);

    QLabel* lblPlayerName;
    QComboBox* comPlayerName;  // editable
    QCheckBox* cbAskForPlayerAtStartup;
    QPushButton* btnOK;
    QPushButton* btnHelp;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace bw
