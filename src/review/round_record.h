#pragma once
// A round as it was played: the deck in dealing order, who opened and every
// card played in order. Everything else (the draws, who took each hand, the
// points) follows from the rules, so a review rebuilds any moment of the
// round by dealing the deck again and replaying the cards.
#include <string>
#include <vector>

#include "rules/player_view.h"
#include "rules/round_state.h"

namespace velvaro {

struct RoundRecord {
    int round = 1;  // as the trace numbers it
    Deck deck{};
    Seat opener = Seat{0};
    // The players of each seat, when the trace names them ("expert", ...).
    std::string human_player, computer_player;
    std::vector<PlayedCard> plays;
    // All 40 cards were played.
    bool finished() const { return plays.size() == static_cast<std::size_t>(kCards); }
    const std::string& player(Seat s) const { return s == Seat{0} ? human_player : computer_player; }
};

// A moment of a round: after `plays` cards, and then, when `settled`, with
// the hand those cards complete decided and its draws made (the round then
// waits for the next card).
struct Moment {
    int plays = 0;
    bool settled = true;
};

// The round at that moment. The record's plays must be legal (read_trace
// checks them); throws std::logic_error otherwise.
RoundState replay(const RoundRecord& record, Moment at);
// The same from another deck, the plays named by card: a guess of the hidden
// cards put back into the deal gives the round as that guess would have had it.
RoundState replay(const RoundRecord& record, const Deck& deck, Moment at);

}  // namespace velvaro
