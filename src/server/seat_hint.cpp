/*
 * Picks a card for a seat as the standard computer would, or says why no hint can be given.
 */
#include "server/seat_hint.h"

#include "opponent/standard_opponent.h"
#include "server/server_match.h"

namespace velvaro::server {

int standard_card(const ServerMatch& match, Seat side, Random& rng) {
    // The choice made from the view becomes a card through card_at(), so both must use the same
    // side and round state.
    const RoundState& round = match.session().round().state();
    return round.card_at(side, StandardOpponent::choose(round.view(side), rng));
}

ToSeat hint_for(const ServerMatch& match, Seat side, Random& rng) {
    // Tested before the turn, so a waiting match answers no_match.
    if (!match.started())
        return to_seat::Error{ProtocolError{ErrorCode::no_match, "the match waits for a friend to join"}};
    if (match.awaited() != side)
        return to_seat::Error{
            ProtocolError{ErrorCode::not_your_turn, "a hint is for your own move: wait for your turn"}};
    return to_seat::Hint{standard_card(match, side, rng)};
}

}  // namespace velvaro::server
