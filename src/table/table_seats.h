#pragma once
// The desktop table's two seats, named as the table shows them: the
// window's player at the bottom, and across the table the computer or the
// friend who plays over the server.
#include "rules/seat.h"

namespace velvaro {

struct TableSeats {
    static constexpr Seat you{0};
    static constexpr Seat across{1};
    // Their teams: at a table of two each seat is its own team.
    static constexpr Team your_team = team_of(you, 2);
    static constexpr Team across_team = team_of(across, 2);
};

}  // namespace velvaro
