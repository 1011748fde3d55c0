#pragma once
// A round the referee has finished, in full: the deck as it was dealt, who
// opened, every card played in order and the points. Once a round is over
// nothing of it is hidden any more, so the review and "play it again" may
// read it; a round still in play is never handed out like this.
#include <optional>
#include <vector>

#include "rules/player_view.h"
#include "rules/round_result.h"
#include "rules/round_state.h"

namespace velvaro {

struct FinishedRound {
    int round_no = 1;
    Deck deck{};
    Seat opener = Seat{0};
    std::vector<PlayedCard> plays;
    RoundResult result;
};

// The record of round r, or nothing while r is not over.
inline std::optional<FinishedRound> finished_round(const RoundState& r, int round_no) {
    if (!r.over()) return std::nullopt;
    FinishedRound f{round_no, r.deck(), r.play_record(0).side, {}, r.result()};
    f.plays.reserve(static_cast<std::size_t>(r.plays_made()));
    for (int k = 0; k < r.plays_made(); ++k) f.plays.push_back(r.play_record(k));
    return f;
}

}  // namespace velvaro
