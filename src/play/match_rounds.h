#pragma once
// A match's finished rounds both ways across the seat protocol: the
// referee's results told to a seat that comes back (its state's rounds),
// and those rounds taken back into the match a table keeps, so that a game
// started again mid-match lists every round, not only those it played.
#include <vector>

#include "match/match.h"
#include "play/messages.h"

namespace velvaro {

// Round k's result as a seat of team mine was told it at the round's end.
to_seat::RoundSummary round_summary(int k, const RoundResult& result, Team mine);

// The rounds of m that have a result, 1..round_no in order, from team mine's
// place: the last kMaxStateRounds of them.
std::vector<to_seat::RoundSummary> finished_rounds(const MatchState& m, Team mine);

// The rounds before round_no, as the referee told them to this side (the
// table's human side), recorded in m; a round not told keeps what m holds.
// The rounds won follow the results, as always.
void take_earlier_rounds(MatchState& m, const std::vector<to_seat::RoundSummary>& rounds, int round_no);

}  // namespace velvaro
