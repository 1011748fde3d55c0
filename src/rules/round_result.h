#pragma once
// How a round ended, as data: both sides' card points. The texts a player
// reads ("-You      72/ 48", "The Winner are You") are made from it only
// where they are shown.
#include <optional>

#include "rules/trick.h"

namespace velvaro {

struct RoundResult {
    int human_points = 0;
    int computer_points = 0;

    bool is_draw() const { return human_points == computer_points; }
    // The side with more than half of the 120 points; none for a drawn round.
    std::optional<Seat> winner() const {
        if (is_draw()) return std::nullopt;
        return human_points > computer_points ? Seat{0} : Seat{1};
    }
    int points(Seat s) const { return s == Seat{0} ? human_points : computer_points; }

    bool operator==(const RoundResult&) const = default;
};

}  // namespace velvaro
