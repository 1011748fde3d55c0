#include "statistics/match_scores.h"

namespace velvaro {

// Once a side has taken two rounds the score screen offers no Continue, so
// a recorded round that leaves a side at two is the one that decided it.
RoundScore score_of_round(const MatchState& match, int player_points, bool repeat) {
    RoundScore score{player_points, repeat, std::nullopt};
    const std::array<int, 3> taken = rounds_taken(match);
    if (taken[1] >= 2 || taken[2] >= 2) score.match_won = taken[1] >= 2;
    return score;
}

}  // namespace velvaro
