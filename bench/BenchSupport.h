// Large generated inputs the benches share: level sets of random rooms and position files
// of random solutions for them. Fixed seeds, so every run measures the same data.
#pragma once

#include "level/LevelSet.h"
#include "positions/PositionData.h"
#include "positions/PositionStore.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace bw::bench {

// count levels of width x height, numbered from 0: a wall around, 12 % walls inside, a few
// Objects and Stores, the Mover in the top-left corner. No names.
inline LevelSet RandomLevels(int count, int width, int height) {
    std::mt19937 rng(20240612u);
    LevelSet set;
    for (int n = 0; n < count; ++n) {
        auto level = std::make_unique<StoredLevel>(std::uint8_t(width), std::uint8_t(height));
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) {
                const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
                Square code = border || rng() % 100u < 12 ? Wall : Ground;
                if (code == Ground && rng() % 100u < 3) code = Object;
                if (code == Ground && rng() % 100u < 3) code = Store;
                level->SetSquare(std::uint8_t(x), std::uint8_t(y), code);
            }
        level->SetSquare(1, 1, Mover);
        level->SetNumber(std::uint16_t(n));
        set.AddLevel(std::move(level));
    }
    return set;
}

// The lines of count records, each of a random even-numbered level of the set: two in
// three solved, most under one of 50 players' names, 50 to 400 moves each.
inline std::string RandomRecords(const LevelSet& set, int count, std::uint32_t seed) {
    std::mt19937 rng(seed);
    static const char letters[] = "udlrUDLR";
    const unsigned evens = set.GetCount() / 2u;
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        PositionData record;
        record.levelCrc = set.GetLevel(std::uint16_t(rng() % evens * 2))->BoardChecksum();
        record.solved = rng() % 3u != 0;
        record.name = i % 4 == 0 ? "" : "Player " + std::to_string(rng() % 50u);
        const std::size_t moves = 50 + rng() % 351u;
        for (std::size_t m = 0; m < moves; ++m) {
            const char c = letters[rng() % 8u];
            record.moves += c;
            if (c >= 'A' && c <= 'Z') ++record.pushes;
        }
        bytes += PositionLine(record).value();
    }
    return bytes;
}

}  // namespace bw::bench
