/*
 * Builds one side's view of a round by applying messages in the order they come: a deal resets it,
 * and each draw relies on the place emptied by the play before it.
 */
#include "engine/seat_view.h"

#include <variant>

namespace velvaro {

void SeatView::receive(const ToSeat& message) {
    using namespace to_seat;
    PlayerView& v = view_;
    if (const auto* deal = std::get_if<Deal>(&message)) {
        v = PlayerView{};
        v.me = kMe;
        v.hand = deal->hand;
        v.trump_card = static_cast<std::int8_t>(deal->trump);
        v.deck_left = static_cast<std::int8_t>(deal->deck);
        last_place_ = 0;
    } else if (const auto* turn = std::get_if<Turn>(&message)) {
        v.led = static_cast<std::int8_t>(turn->led);
    } else if (const auto* played = std::get_if<Played>(&message)) {
        const Seat by = side(played->by);
        const auto card = static_cast<std::int8_t>(played->card);
        // The count goes up before led is worked out below, so an odd count means this card opened
        // a hand: the third card of the round leads, the fourth answers.
        if (v.plays_made < kCards) v.plays[static_cast<std::size_t>(v.plays_made++)] = {card, by};
        if (card > 0 && card <= kCards) v.played |= std::uint64_t{1} << card;
        if (by == kMe) {
            for (int place = 0; place < 3; ++place)
                if (v.hand[place] == card) {
                    // The place is zeroed, not closed up, so the other cards keep their places and
                    // the next draw lands here.
                    v.hand[place] = 0;
                    last_place_ = place;
                }
            v.led = 0;
        } else {
            // The other side's card waits for this side's answer, unless it
            // answered this side's lead.
            v.led = v.plays_made % 2 == 1 ? card : std::int8_t{0};
        }
    } else if (const auto* won = std::get_if<TrickWon>(&message)) {
        v.tricks_played = static_cast<std::int8_t>(won->hand);
        v.points[kMe] = won->points.you;
        v.points[other(kMe)] = won->points.other;
        v.led = 0;
    } else if (const auto* drawn = std::get_if<Drawn>(&message)) {
        // Either side's draw takes one card off the deck, but only this side's changes the hand.
        if (v.deck_left > 0) --v.deck_left;
        if (side(drawn->by) == kMe) v.hand[last_place_] = static_cast<std::int8_t>(drawn->card);
    }
}

}  // namespace velvaro
