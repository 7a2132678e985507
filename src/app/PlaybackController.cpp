#include "app/PlaybackController.h"

#include "config/Config.h"
#include "view/Game.h"

#include <QTimer>

namespace bw {

int PlaybackInterval(int speed) {
    static constexpr int Intervals[InstantPlaybackSpeed] = {300, 150, 10, 5, 1};
    if (speed < 0) return Intervals[0];
    return speed >= InstantPlaybackSpeed ? -1 : Intervals[speed];
}

int PlaybackSpeedOf(PlaybackKind kind) {
    switch (kind) {
    case PlaybackMouse: return GetPlaybackSpeedMouse();
    case PlaybackPlay: return GetPlaybackSpeedPlay();
    default: return GetPlaybackSpeedUndo();
    }
}

PlaybackController::PlaybackController(Game& game, Hooks hooks, QObject* parent)
    : QObject(parent), game_(game), hooks_(std::move(hooks)) {
    tmrMove = new QTimer(this);
    tmrMove->setObjectName("tmrMove");
    tmrUndoMove = new QTimer(this);
    tmrUndoMove->setObjectName("tmrUndoMove");
    connect(tmrMove, &QTimer::timeout, this, [this] { Tick(true); });
    connect(tmrUndoMove, &QTimer::timeout, this, [this] { Tick(false); });
}

bool PlaybackController::IsMoving() const { return tmrMove->isActive(); }
bool PlaybackController::IsUndoing() const { return tmrUndoMove->isActive(); }

void PlaybackController::Start(PlaybackKind kind) {
    kind_ = kind;
    Run(true, PlaybackSpeedOf(kind));
}

void PlaybackController::StartUndo() { Run(false, GetPlaybackSpeedUndo()); }

void PlaybackController::Stop() {
    tmrMove->stop();
    tmrUndoMove->stop();
    kind_ = PlaybackNone;
    if (hooks_.stateChanged) hooks_.stateChanged();
}

void PlaybackController::StopForward() {
    tmrMove->stop();
    kind_ = PlaybackNone;
    if (hooks_.stateChanged) hooks_.stateChanged();
}

bool PlaybackController::Step(bool forward, bool instant) {
    const std::int32_t result = forward ? game_.RedoStep() : game_.UndoStep();
    if (!instant) hooks_.afterSteps();
    bool ends = result == 0;
    if (forward) {
        // The instant speed and a redone group end with the group; walks, drags and Play
        // go on to the end of the redo list.
        ends = ends || ((result & MoveGroupLast) && (instant || kind_ == PlaybackGroupRedo));
        if (result & MoveSolved) {
            if (instant) {
                hooks_.afterSteps();
            } else {
                tmrMove->stop();
                ends = true;
            }
            hooks_.levelFinished();
        }
    } else {
        ends = ends || (result & MoveGroupFirst);
    }
    return ends;
}

void PlaybackController::Run(bool forward, int speed) {
    if (speed >= InstantPlaybackSpeed) {
        while (!Step(forward, true)) {
        }
        if (forward) kind_ = PlaybackNone;
        hooks_.afterSteps();
    } else {
        QTimer* timer = forward ? tmrMove : tmrUndoMove;
        timer->setInterval(PlaybackInterval(speed));
        timer->start();
    }
    if (hooks_.stateChanged) hooks_.stateChanged();
}

void PlaybackController::Tick(bool forward) {
    // An undo step takes over from a forward playback.
    if (!forward) tmrMove->stop();
    if (!Step(forward, false)) return;
    (forward ? tmrMove : tmrUndoMove)->stop();
    if (forward) kind_ = PlaybackNone;
    if (hooks_.stateChanged) hooks_.stateChanged();
}

}  // namespace bw
