// Pacing of replayed steps: the forward timer for walks, drags, the Play command and the
// rest of a redone group, the undo timer for an undone group, and the instant speed that
// makes every step at once. Both timers run the same stepping loop.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QTimer;

namespace bw {

class Game;

enum PlaybackKind : std::int8_t {
    PlaybackNone = -1,
    PlaybackMouse = 0,      // a walk or drag planned by a click
    PlaybackPlay = 1,       // the Play command
    PlaybackGroupRedo = 2,  // the rest of a group after a redo
};

// From this speed on there is no timer: the steps are made at once.
inline constexpr int InstantPlaybackSpeed = 5;

// Milliseconds between two steps at a speed; -1 for the instant speeds.
int PlaybackInterval(int speed);
// The configured speed of a playback kind (PlaybackSpeedMouse, ...Play, ...Undo).
int PlaybackSpeedOf(PlaybackKind kind);

class PlaybackController : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void()> afterSteps;     // repaint and status refresh
        std::function<void()> levelFinished;  // a step solved the level
        std::function<void()> stateChanged;   // a timer started or stopped
    };
    PlaybackController(Game& game, Hooks hooks, QObject* parent);

    // Replays the redo list at the speed of the kind: kinds Mouse and Play to its end,
    // GroupRedo to the end of the group; at the instant speed to the end of the group.
    void Start(PlaybackKind kind);
    // Undoes the rest of a group at PlaybackSpeedUndo.
    void StartUndo();
    // Stops both timers.
    void Stop();
    // Stops the forward timer alone (the Stop command).
    void StopForward();

    bool IsMoving() const;
    bool IsUndoing() const;
    PlaybackKind Kind() const { return kind_; }

    QTimer* tmrMove;
    QTimer* tmrUndoMove;

private:
    // One step forward (redo) or back (undo); true when the run ends with it.
    bool Step(bool forward, bool instant);
    void Run(bool forward, int speed);
    void Tick(bool forward);

    Game& game_;
    Hooks hooks_;
    PlaybackKind kind_ = PlaybackNone;
};

}  // namespace bw
