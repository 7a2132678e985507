// A level played from a picture of its board.
#pragma once

#include "engine/PlayingLevel.h"
#include "support/BoardPictures.h"

namespace bw::test {

// A stored level and the level played from it; the played level links to the stored one,
// so both live together.
struct Game {
    explicit Game(const Rows& rows) : stored(Grid(rows)), play(stored) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    StoredLevel stored;
    PlayingLevel play;
};

}  // namespace bw::test
