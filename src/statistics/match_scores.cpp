#include "statistics/match_scores.h"

namespace velvaro {

// Once a team has taken two rounds the score screen offers no Continue, so
// a recorded round that leaves a team at two is the one that decided it. The
// player whose statistics these are plays in team 0.
RoundScore score_of_round(const MatchState& match, int player_points, bool repeat) {
    RoundScore score{player_points, repeat, std::nullopt};
    const PerTeam<int> taken = rounds_taken(match);
    const int mine = taken[Team{0}], theirs = taken[Team{1}];
    if (mine >= 2 || theirs >= 2) score.match_won = mine >= 2;
    return score;
}

}  // namespace velvaro
