#pragma once
// How a round just recorded in the match counts for the statistics.
#include "match/match.h"
#include "statistics/statistics.h"

namespace velvaro {

// match as record_round left it, with the round just played recorded:
// whether that round decided the match, and for whom.
RoundScore score_of_round(const MatchState& match, int player_points, bool repeat);

}  // namespace velvaro
