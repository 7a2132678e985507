// The position window (frmGotoPosition): a small tool window over the main window with one
// slider along the history of the level being played.
//
// The main window sets the slider's range and position from its status refresh
// (SetPosition) and answers positionChosen by walking the history to that move; closing
// the window with its close box asks the main window (closeRequested) to run its View
// command, which destroys the window.
#pragma once

#include <QWidget>

class QSlider;

namespace bw {

class TfrmGotoPosition : public QWidget {
    Q_OBJECT

public:
    explicit TfrmGotoPosition(QWidget* parent);

    // Range 0..maximum and the position, without reporting a choice.
    void SetPosition(int maximum, int position);

    QSlider* tbPosition;

signals:
    // The user moved the slider to that many moves.
    void positionChosen(int moves);
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool setting_ = false;
};

}  // namespace bw
