// The status bar configuration dialog (frmConfigStatusbar): the panel kinds not shown and
// the panels shown, in order.
//
// The main window's actViewConfigStatusbarExecute:
//     TfrmConfigStatusbar frmConfigStatusbar(this);
//     if (frmConfigStatusbar.exec() == QDialog::Accepted) RefreshStatus(true);
// OK writes StatusbarPanelOrder before the dialog closes; Cancel writes nothing.
#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace bw {

class TfrmConfigStatusbar : public QDialog {
    Q_OBJECT
public:
    // Translated and filled from StatusbarPanelOrder.
    explicit TfrmConfigStatusbar(QWidget* parent = nullptr);

    // The ids whose names equal the active entries' texts, entry by entry.
    std::vector<int> ActiveOrder() const;

    QLabel* lblAvailable;
    QLabel* lblActive;
    QListWidget* lbAvailable;
    QListWidget* lbActive;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnDefault;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

private:
    void btnAddClick();
    void btnRemoveClick();
    void btnUpClick();
    void btnDownClick();
    void btnDefaultClick();
    void btnOKClick();
    void MoveActive(int offset);
};

}  // namespace bw
