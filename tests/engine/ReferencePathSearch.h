// The object search before its rewrite, under names of its own; see the source file.
#pragma once

#include "engine/PathSearch.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace bw::test {

// Same contract as FindPushPath and FindPossibleTargets.
[[nodiscard]] std::optional<std::vector<std::int32_t>> ReferenceFindPushPath(
    const Level& level, std::uint8_t objectX, std::uint8_t objectY, std::uint8_t targetX,
    std::uint8_t targetY, PushOptimize optimize);
[[nodiscard]] bool ReferenceFindPossibleTargets(const Level& level, std::uint8_t objectX,
                                                std::uint8_t objectY,
                                                std::span<std::uint8_t, 256 * 256> targetMap);

}  // namespace bw::test
