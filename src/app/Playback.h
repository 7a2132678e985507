// Pacing of replayed steps: the kinds of playback, their speed keys and the timer
// interval of each speed.
#pragma once

namespace bw {

inline constexpr int PlaybackNone = -1;
inline constexpr int PlaybackMouse = 0;      // a walk or drag planned by a click
inline constexpr int PlaybackPlay = 1;       // the Play command
inline constexpr int PlaybackGroupRedo = 2;  // the rest of a group after a redo

// From this speed on there is no timer: the steps are made at once.
inline constexpr int InstantPlaybackSpeed = 5;

// Milliseconds between two steps at a speed; -1 for the instant speeds.
int PlaybackInterval(int speed);
// The configured speed of a playback kind (PlaybackSpeedMouse, ...Play, ...Undo).
int PlaybackSpeedOf(int kind);

}  // namespace bw
