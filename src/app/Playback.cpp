#include "app/Playback.h"

#include "config/Config.h"

namespace bw {

int PlaybackInterval(int speed) {
    static constexpr int Intervals[InstantPlaybackSpeed] = {300, 150, 10, 5, 1};
    if (speed < 0) return Intervals[0];
    return speed >= InstantPlaybackSpeed ? -1 : Intervals[speed];
}

int PlaybackSpeedOf(int kind) {
    switch (kind) {
    case PlaybackMouse: return GetPlaybackSpeedMouse();
    case PlaybackPlay: return GetPlaybackSpeedPlay();
    default: return GetPlaybackSpeedUndo();
    }
}

}  // namespace bw
