// The quick-save window: a small tool window over the main window that lists the
// quicksave copies of the PositionManager with a picture of each copy's board and its
// done steps and pushes ("12/3"). It is translated (group frmQuicksave) when created.
//
// Use (the main window, actViewQuicksaves):
//   frmQuicksave = new TfrmQuicksave(actQuicksaveSave, actQuicksaveDelete, this);
//   connect(frmQuicksave, &TfrmQuicksave::closeRequested, actViewQuicksaves, &QAction::trigger);
//   connect(frmQuicksave, &TfrmQuicksave::loadRequested, this, [](int index) {
//       // a copy of quicksaves.Item(index) becomes the level being played
//   });
//   frmQuicksave->Refresh(levelOpen ? &quicksaves : nullptr);
//   frmQuicksave->show();
// actQuicksaveSave: quicksaves.Add(*playing); frmQuicksave->Refresh(&quicksaves).
// actQuicksaveDelete: quicksaves.Delete(frmQuicksave->SelectedIndex()); Refresh again.
// Loading (the window's own Load button, or a double click on an entry) only asks: the
// window emits loadRequested and changes nothing itself.
#pragma once

#include <QImage>
#include <QWidget>

class QAction;
class QListWidget;
class QToolBar;

namespace bw {

class Level;
class PositionManager;

// A size by size picture of the whole board in the level miniature's colours, one block
// per square, as large as fits with the board's proportions and centred; transparent
// outside the level.
QImage QuicksavePreview(const Level& level, int size);

class TfrmQuicksave : public QWidget {
    Q_OBJECT

public:
    // save and remove are the main window's quicksave commands; the window's toolbar shows
    // them (with their own texts), and they stay the main window's. The toolbar's third
    // button, actLoad, is the window's.
    TfrmQuicksave(QAction* save, QAction* remove, QWidget* parent = nullptr);

    // Clears the list and adds one item per entry, in order. nullptr (no level open)
    // leaves the list empty. The entries are read now and not kept.
    void Refresh(const PositionManager* entries);

    // 0-based index of the selected entry; -1 when none is selected.
    int SelectedIndex() const;

    QToolBar* tbQuicksave;
    QListWidget* lvQuicksaves;
    QAction* actLoad;  // enabled while an entry is selected

signals:
    // The close box was used (the window hides). The main window answers with its
    // actViewQuicksaves, which unchecks itself and destroys the window (deleteLater).
    void closeRequested();
    // The player wants to go on from the entry of that 0-based index.
    void loadRequested(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace bw
