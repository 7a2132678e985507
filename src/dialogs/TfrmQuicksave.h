// The quick-save window: a small tool window over the main window that lists the
// quicksave copies of the PositionManager with a miniature of each copy's board and its
// done steps and pushes ("12/3"). It carries no texts of the language files.
//
// Use (the main window, actViewQuicksaves):
//   frmQuicksave = new TfrmQuicksave(actQuicksaveSave, actQuicksaveDelete, this);
//   connect(frmQuicksave, &TfrmQuicksave::closeRequested, actViewQuicksaves, &QAction::trigger);
//   frmQuicksave->Refresh(levelOpen ? &quicksaves : nullptr);
//   frmQuicksave->show();
// actQuicksaveSave: quicksaves.Add(*playing); frmQuicksave->Refresh(&quicksaves).
// actQuicksaveDelete: quicksaves.Delete(frmQuicksave->SelectedIndex()); Refresh again.
// The list only shows and selects entries: it offers no way to load one back into the
// game.
#pragma once

#include <QImage>
#include <QWidget>

class QAction;
class QListWidget;
class QToolBar;

namespace bw {

class Level;
class PositionManager;

// The 48 by 48 miniature of a board: the skin-independent colours of the level
// miniature, transparent where its mask is white (outside the level).
QImage LevelMiniatureImage(const Level& level);

class TfrmQuicksave : public QWidget {
    Q_OBJECT

public:
    // save and remove are the main window's quicksave commands; the window's toolbar shows
    // them, and they stay the main window's.
    TfrmQuicksave(QAction* save, QAction* remove, QWidget* parent = nullptr);

    // Clears the list and adds one item per entry, in order. nullptr (no level open)
    // leaves the list empty. The entries are read now and not kept.
    void Refresh(const PositionManager* entries);

    // 0-based index of the selected entry; -1 when none is selected.
    int SelectedIndex() const;

    QToolBar* tbQuicksave;
    QListWidget* lvQuicksaves;

signals:
    // The close box was used (the window hides). The main window answers with its
    // actViewQuicksaves, which unchecks itself and destroys the window (deleteLater).
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace bw
