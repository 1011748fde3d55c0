#include "statistics/match_scores.h"

namespace velvaro {

// Once a side has taken two rounds the score screen offers no Continue, so
// a recorded round that leaves a side at two is the one that decided it.
RoundScore score_of_round(const MatchState& match, int player_points, bool repeat) {
    RoundScore score{player_points, repeat, std::nullopt};
    const PerSeat<int> taken = rounds_taken(match);
    const int human = taken[Seat{0}], computer = taken[Seat{1}];
    if (human >= 2 || computer >= 2) score.match_won = human >= 2;
    return score;
}

}  // namespace velvaro
