/*
 * Turns a match's round results into you/other summaries for one team, and writes such summaries
 * back into a match, recomputing the rounds won from the results.
 */
#include "play/match_rounds.h"

namespace velvaro {

to_seat::RoundSummary round_summary(int k, const RoundResult& result, Team mine) {
    return {k, Pair{result.points[mine], result.points[other_team(mine)]}, to_seat::outcome_for(result.winner(), mine)};
}

std::vector<to_seat::RoundSummary> finished_rounds(const MatchState& m, Team mine) {
    std::vector<to_seat::RoundSummary> out;
    for (int k = 1; k <= m.round_no; ++k)
        if (const auto& result = m.result(k)) out.push_back(round_summary(k, *result, mine));
    // With 35 results and a limit of 32, the first three go and the newest stay.
    if (out.size() > to_seat::kMaxStateRounds)
        out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(to_seat::kMaxStateRounds));
    return out;
}

void take_earlier_rounds(MatchState& m, const std::vector<to_seat::RoundSummary>& rounds, int round_no) {
    bool taken = false;
    for (const to_seat::RoundSummary& r : rounds) {
        if (r.round < 1 || r.round >= round_no) continue;
        const auto k = static_cast<std::size_t>(r.round);
        // Results are indexed by round number, so storing round 3 needs a size of 4.
        if (m.round_results.size() <= k) m.round_results.resize(k + 1);
        // The receiver's own points go in the first team's place.
        m.round_results[k] = RoundResult{{{r.points.you, r.points.other}}};
        taken = true;
    }
    if (taken) m.rounds_won = rounds_taken(m);
}

}  // namespace velvaro
