#pragma once
// A move of the rules: a side lays the card of one of its places 0..2. The
// table's own input (Action, with the slots the player sees) is turned into
// one of these; a search and the referee make them directly.
#include <array>
#include <cstdint>

#include "rules/seat.h"

namespace velvaro {

struct Move {
    Seat side = Seat{0};
    std::int8_t place = 0;

    bool operator==(const Move&) const = default;
};

// The moves open to the side to play: at most one for each place. A fixed
// array, so that a search asks for them without allocating.
struct MoveList {
    std::array<Move, 3> moves{};
    std::int8_t count = 0;

    const Move* begin() const { return moves.data(); }
    const Move* end() const { return moves.data() + count; }
    int size() const { return count; }
    bool empty() const { return count == 0; }
    const Move& operator[](int i) const { return moves[static_cast<std::size_t>(i)]; }
};

}  // namespace velvaro
