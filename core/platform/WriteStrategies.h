// The ways a regular file gets its new contents, the cheapest safe one
// first: replaced by a synced copy, a synced copy cloned onto it, or
// rewritten in place with the old bytes kept to put back.
#pragma once

#include "WriteSignals.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace WriteParts {

// What a write of a regular file came to.
enum class TOutcome {
    Written,
    NotHere,   // the way was not open (nothing changed): the next one is tried
    StartOver, // the name means another file by now (nothing changed)
};

// The open regular file Fd (locked) gets Data: replaced by a copy where that
// keeps it the same file, else a copy cloned onto it, else (never where
// overwrites are copy-on-write) rewritten in place.
TOutcome WriteRegular(int Fd, const std::string& Path, const uint8_t* Data, size_t Size, TSignalGuard& Guard);

} // namespace WriteParts
