#pragma once
// The desktop table's two seats, named as the table shows them: the
// window's player at the bottom, and across the table the computer or the
// friend who plays over the server.
#include "rules/seat.h"

namespace velvaro {

struct TableSeats {
    static constexpr Seat you{0};
    static constexpr Seat across{1};
};

}  // namespace velvaro
