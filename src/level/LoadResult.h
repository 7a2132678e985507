// What a level reader answers. The numbers are part of the interface: the command-line
// companion prints them and exits with them, and the message keys follow them.
#pragma once

#include <cstdint>

namespace bw {

enum LoadResult : std::uint8_t {
    LoadOk = 0,        // read
    LoadIOError = 1,   // the file cannot be opened or read
    LoadNotValid = 2,  // not this format, or no level in it
    LoadTooNew = 3,    // a newer version of the format
};

}  // namespace bw
