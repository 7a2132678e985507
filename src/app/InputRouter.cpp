#include "app/InputRouter.h"

#include "app/Layout.h"
#include "app/LevelList.h"
#include "app/Shell.h"
#include "app/TfrmMain.h"
#include "config/Config.h"
#include "view/PaintSurface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>

namespace bw {

namespace {

constexpr int WheelStep = 120;  // one notch

}  // namespace

InputRouter::InputRouter(TfrmMain& window, Shell& shell)
    : QObject(&window), window_(window), shell_(shell) {
    for (const Command* row : CommandTable::AllRows()) {
        for (const QKeySequence& sequence : CommandTable::Shortcuts(*row))
            if (!sequence.isEmpty()) shortcuts_[sequence[0].toCombined()] = row->name;
    }
    qApp->installEventFilter(this);
}

InputRouter::~InputRouter() { qApp->removeEventFilter(this); }

std::string InputRouter::CommandForKey(QKeyCombination key) const {
    // Keypad keys count as the plain ones.
    const QKeyCombination plain(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
    if (const auto found = shortcuts_.find(plain.toCombined()); found != shortcuts_.end())
        return found->second;
    return {};
}

void InputRouter::ResetPress() { pressX_ = pressY_ = -1; }

bool InputRouter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.pbField && HandleFieldMouse(event)) return true;
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::Wheel) || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != &window_)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (type == QEvent::KeyPress) {
        // Keys for the menu bar while it is being worked with the keyboard stay its own.
        if (qobject_cast<QMenuBar*>(widget) && widget->hasFocus()) return false;
        return HandleKey(static_cast<QKeyEvent*>(event));
    }
    // The level list scrolls with the wheel like any list.
    if (widget == window_.lvLevels || window_.lvLevels->isAncestorOf(widget)) return false;
    return HandleWheel(static_cast<QWheelEvent*>(event));
}

bool InputRouter::HandleKey(QKeyEvent* event) {
    const std::string command = CommandForKey(event->keyCombination());
    if (!command.empty()) {
        shell_.Dispatch(command);
        return true;
    }
    // The key map looks at the key alone.
    for (const KeyBinding& binding : KeyMap()) {
        if (binding.key != event->key()) continue;
        if (binding.step != 0) shell_.StepKey(binding.step);
        else shell_.Dispatch(binding.command);
        return true;
    }
    return false;
}

bool InputRouter::HandleWheel(QWheelEvent* event) {
    wheelDelta_ += event->angleDelta().y();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    while (wheelDelta_ <= -WheelStep) {
        wheelDelta_ += WheelStep;
        shell_.Dispatch(ctrl ? "actPositionMultiUndo" : "actPositionUndo");
    }
    while (wheelDelta_ >= WheelStep) {
        wheelDelta_ -= WheelStep;
        shell_.Dispatch(ctrl ? "actPositionMultiRedo" : "actPositionRedo");
    }
    return true;
}

bool InputRouter::HandleFieldMouse(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton) return false;
        pressX_ = at.x();
        pressY_ = at.y();
        SetFieldCursor(at.x(), at.y());
        return true;
    }
    if (type == QEvent::MouseMove) {
        SetFieldCursor(at.x(), at.y());
        // A line or rectangle being dragged in edit mode shows where it will go.
        if (shell_.GetGame().PreviewEdit(pressX_, pressY_, at.x(), at.y())) shell_.Repaint();
        return false;
    }
    if (mouse->button() == Qt::RightButton) {
        if (GetRightClickUndo()) shell_.Dispatch("actPositionUndo");
        return false;
    }
    if (mouse->button() != Qt::LeftButton || pressX_ == -1) return false;
    PlaybackController& playback = shell_.Playback();
    Game& game = shell_.GetGame();
    if ((playback.IsMoving() || playback.IsUndoing()) && playback.Kind() == PlaybackPlay) {
        playback.Stop();
    } else {
        if (game.Click(pressX_, pressY_, at.x(), at.y())) shell_.StartPlayback(PlaybackMouse);
        else shell_.Repaint();
        // The dropper may have changed the item.
        if (game.GetMode() == ModeEdit) window_.ShowEditorItem(game.GetEditorItem());
    }
    ResetPress();
    SetFieldCursor(at.x(), at.y());
    return true;
}

void InputRouter::SetFieldCursor(int x, int y) {
    const Game& game = shell_.GetGame();
    window_.pbField->setCursor(game.GetSkin().CursorShape(game.PointerState(pressX_, pressY_, x, y),
                                                          window_.pbField->devicePixelRatioF()));
}

}  // namespace bw
