// Pointer play: the Mover's flood fill, shortest walks, and the object search behind
// drags and possible-target marks.
#pragma once

#include "engine/PlayingLevel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace bw {

// Working maps cover the largest board and are indexed x * 256 + y.
inline constexpr std::size_t MapIndex(std::uint8_t x, std::uint8_t y) {
    return std::size_t(x) * 256 + y;
}
using DistanceMap = std::array<std::int32_t, 256 * 256>;  // -1: not reached
using SquareGrid = std::array<Square, 256 * 256>;
using TargetMap = std::array<std::uint8_t, 256 * 256>;  // 1: a possible target

using PushOptimize = PlayingLevel::PushOptimize;

// What stops the Mover: walls and objects. None squares do not.
inline constexpr Square MoverBlockMask = Wall | Object | ObjectStore;
// Where an object may be pushed to.
inline constexpr Square PushableMask = Ground | Store | Mover | MoverStore;

// Records of planned steps before the group is marked.
inline constexpr std::int32_t PlannedWalk = MoveDone | MoveGroupInner;
inline constexpr std::int32_t PlannedPush = MoveDone | MovePush | MoveGroupInner;

// Sets the cells of the level's own width x height to -1; nothing else is ever read.
void ClearDistances(const Level& level, DistanceMap& distances);

// Breadth-first distances from the start over squares sharing no bit with blockMask,
// neighbours taken up, down, left, right. The caller has cleared the map. Squares are read
// from `squares` when given (indexed like the map), else from the level; the size is
// always the level's.
void FloodFill(const Level& level, DistanceMap& distances, std::uint8_t startX,
               std::uint8_t startY, Square blockMask, const SquareGrid* squares = nullptr);
// The same, stopping as soon as the target is taken from the queue: the distances up to
// the target's are final, which is all a walk back from it reads.
void FloodFillTo(const Level& level, DistanceMap& distances, std::uint8_t startX,
                 std::uint8_t startY, std::uint8_t targetX, std::uint8_t targetY,
                 Square blockMask, const SquareGrid* squares = nullptr);

// Walks back from (x, y) to the fill's start and appends the walk's steps (PlannedWalk |
// direction), last step first, so the back of `steps` is the first step to perform. Among
// equal walks the predecessor above wins, then left, right, below. Appends nothing when
// (x, y) is the start or was not reached.
void AppendWalkSteps(const Level& level, const DistanceMap& distances, std::uint8_t x,
                     std::uint8_t y, std::vector<std::int32_t>& steps);

// Turns planned steps (back = first) into one group: first, inner ..., last.
void MarkGroup(std::vector<std::int32_t>& steps);

// The best walks and pushes that bring the object on (objectX, objectY) to (targetX,
// targetY), as a marked group ordered like the redo list (back = first step); empty when
// the object already stands there. None when the target cannot be reached, when the square
// holds no object, or when the board has not exactly one Mover.
//
// Among results of equal cost the one found first wins, in the order of a first-in
// first-out search over (object square, Mover side) that expands a state again whenever a
// cheaper way to it turns up.
[[nodiscard]] std::optional<std::vector<std::int32_t>> FindPushPath(
    const Level& level, std::uint8_t objectX, std::uint8_t objectY, std::uint8_t targetX,
    std::uint8_t targetY, PushOptimize optimize);

// Every square of the level the object can be pushed to, plus its own square when the
// Mover can reach one of its sides: 1 in the map, 0 on the level's other squares. False
// (and the map untouched) when the square holds no object or the board has not exactly one
// Mover.
[[nodiscard]] bool FindPossibleTargets(const Level& level, std::uint8_t objectX,
                                       std::uint8_t objectY,
                                       std::span<std::uint8_t, 256 * 256> targetMap);

}  // namespace bw
