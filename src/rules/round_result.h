#pragma once
// How a round ended, as data: each team's card points. The texts a player
// reads ("-You      72/ 48", "The Winner are You") are made from it only
// where they are shown.
#include <optional>

#include "rules/seat.h"

namespace velvaro {

struct RoundResult {
    // Card points taken by each team; at a table of two each seat is its own
    // team (team_of(seat, 2)).
    PerTeam<int> points{};

    bool is_draw() const { return points[Team{0}] == points[Team{1}]; }
    // The team with more than half of the 120 points; none for a drawn round.
    std::optional<Team> winner() const {
        if (is_draw()) return std::nullopt;
        return points[Team{0}] > points[Team{1}] ? Team{0} : Team{1};
    }

    bool operator==(const RoundResult&) const = default;
};

}  // namespace velvaro
