// Input routing of the main window: every key of the window before its focused control
// (command shortcuts and the key map), the mouse wheel, and the pointer on the board.
// Each command reached this way goes through the command dispatch and obeys its rule.
#pragma once

#include <QKeyCombination>
#include <QObject>

#include <map>
#include <string>

class QKeyEvent;
class QWheelEvent;

namespace bw {

class Shell;
class TfrmMain;

class InputRouter : public QObject {
    Q_OBJECT

public:
    // Installs itself on the application, so it sees the window's events first.
    InputRouter(TfrmMain& window, Shell& shell);
    ~InputRouter() override;

    // The command of a key with its modifiers, or "" when the key is none's.
    std::string CommandForKey(QKeyCombination key) const;

    int PressX() const { return pressX_; }
    int PressY() const { return pressY_; }
    // Forgets the press point (start-up, a new level).
    void ResetPress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleKey(QKeyEvent* event);
    bool HandleWheel(QWheelEvent* event);
    bool HandleFieldMouse(QEvent* event);
    void SetFieldCursor(int x, int y);

    TfrmMain& window_;
    Shell& shell_;
    std::map<int, std::string> shortcuts_;  // QKeyCombination::toCombined()
    int pressX_ = -1;
    int pressY_ = -1;
    int wheelDelta_ = 0;
};

}  // namespace bw
