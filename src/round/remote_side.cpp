/*
 * Turns the messages the table shows into observer events, and invents the places the other
 * player's cards come from. For the other player's card, other_place() has to run before shown()
 * hears of it, since shown() reports the place stored there.
 */
#include "round/remote_side.h"

#include <variant>

namespace velvaro {

// Starts from the trick count and steps past empty places: after 4 tricks it tries 4 % 3 = 1, then
// 2 if place 1 is empty. The bound on k ends the search even when no place holds a card.
int RemoteSide::other_place(const SeenRound& seen) {
    int place = seen.tricks_played() % 3;
    for (int k = 0; k < 3 && !other_places_[static_cast<std::size_t>(place)]; ++k) place = (place + 1) % 3;
    other_place_ = place;
    other_places_[static_cast<std::size_t>(place)] = false;
    return place;
}

void RemoteSide::shown(const ToSeat& message, const SeenRound& before, const SeenRound& now) {
    RoundObserver& o = *observer_;
    const auto hand_of = [](const std::array<std::int8_t, 3>& h) { return std::array<int, 3>{h[0], h[1], h[2]}; };
    if (const auto* deal = std::get_if<to_seat::Deal>(&message)) {
        other_places_ = {true, true, true};
        o.seat_deal(deal->round, hand_of(deal->hand), deal->trump, side_of(deal->leader, TableSeats::you));
    } else if (const auto* p = std::get_if<to_seat::Played>(&message)) {
        if (p->by == Who::you) {
            o.play(TableSeats::you, table_slot(TableSeats::you, now.last_place()), p->card, hand_of(before.hand()));
        } else {
            // The other hand is not known here: its cards are 0.
            o.play(TableSeats::across, table_slot(TableSeats::across, other_place_), p->card, {0, 0, 0});
        }
    } else if (const auto* won = std::get_if<to_seat::TrickWon>(&message)) {
        o.trick_won(won->hand, side_of(won->winner, TableSeats::you), {won->points.you, won->points.other});
    } else if (const auto* d = std::get_if<to_seat::Drawn>(&message)) {
        if (d->by == Who::you) {
            o.draw(TableSeats::you, table_slot(TableSeats::you, now.last_place()), d->card);
        } else {
            // The card drawn refills the place last played from, so other_place() may choose it
            // again.
            other_places_[static_cast<std::size_t>(other_place_)] = true;
            o.draw(TableSeats::across, table_slot(TableSeats::across, other_place_), d->card);
        }
    } else if (const auto* end = std::get_if<to_seat::RoundEnd>(&message)) {
        o.round_end({end->points.you, end->points.other});
    }
}

}  // namespace velvaro
