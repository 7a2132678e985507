// Readers answer, never throw: a file whose levels do not fit into memory counts as one
// that cannot be read, and leaves nothing behind.
#pragma once

#include "level/LevelSet.h"
#include "level/LoadResult.h"

#include <new>
#include <stdexcept>

namespace bw {

template <typename Read>
LoadResult GuardRead(LevelSet& set, Read&& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    set = LevelSet();
    return LoadIOError;
}

}  // namespace bw
