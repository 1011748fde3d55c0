#pragma once
#include <vector>

#include "midi_writer.h"

namespace music {

// The six pieces of the Music menu, each with its own tempo, key, metre,
// instruments and rhythm; each lasts over a minute and ends on the chord it
// began with, so it repeats without a jolt.
std::vector<Piece> all_pieces();

}  // namespace music
