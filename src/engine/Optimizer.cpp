// Re-planning a line of play: each run of pushes on one object keeps where the object
// started and ended, and gets the best walks and pushes between them.
#include "engine/PathSearch.h"

namespace bw {

bool PlayingLevel::Optimize(bool mousePushing, PushOptimize optimize) {
    const StoredLevel* stored = GetStoredLevel();
    if (!stored) return false;
    PlayingLevel scratch(*stored);
    scratch.Reset();

    int startX = -1, startY = -1;  // where the current run found its object
    int endX = -1, endY = -1;      // where the run has left it so far
    int boxChanges = 0;
    auto replan = [&] {
        scratch.PushObjectTo(std::uint8_t(startX), std::uint8_t(startY), std::uint8_t(endX),
                             std::uint8_t(endY), mousePushing, optimize);
        while (scratch.CanRedo()) scratch.Redo();
    };

    while (Undo() != 0) {
    }
    while (CanRedo()) {
        const std::int32_t result = Redo();
        // Both reads are constant-time, which keeps the pass linear in the line's length.
        std::uint8_t mx = 0, my = 0;
        LocateMover(mx, my);
        const int changes = GetBoxChangeCount();
        if (changes > boxChanges) {
            // This push moved another object than the last one: the previous run is over.
            if (boxChanges != 0) replan();
            startX = mx;
            startY = my;
            boxChanges = changes;
        }
        if (result & MovePush) {
            endX = mx + DirectionDx(result);
            endY = my + DirectionDy(result);
        }
    }
    // An object the last run returned to its square needs no plan at all.
    if (endX != startX || endY != startY) replan();

    std::uint8_t realX, realY, scratchX, scratchY;
    if (FindMover(realX, realY) &&
        (!scratch.FindMover(scratchX, scratchY) || scratchX != realX || scratchY != realY)) {
        scratch.WalkTo(realX, realY);
        while (scratch.CanRedo()) scratch.Redo();
    }

    if (Squares() != scratch.Squares()) return false;
    Reset();
    PlayMoveString(scratch.GetMoveString());
    return true;
}

}  // namespace bw
