/*
 * Folds one side's messages into its picture of the round. apply() sends each message to the on()
 * for its type, and the header's empty template takes the other kinds. A deal resets the picture,
 * plays and draws change the hand and the counts, and a won hand clears the table. Messages must
 * come in the order they were sent, because a draw's place and the running counts rest on the
 * messages before.
 */
#include "play/seen_round.h"

#include <variant>

namespace velvaro {

void SeenRound::apply(const ToSeat& message) {
    std::visit([this](const auto& m) { on(m); }, message);
}

void SeenRound::on(const to_seat::Deal& m) {
    *this = SeenRound(me_);
    dealt_ = true;
    round_no_ = m.round;
    view_.me = me_;
    view_.hand = m.hand;
    view_.trump_card = static_cast<std::int8_t>(m.trump);
    view_.deck_left = static_cast<std::int8_t>(m.deck);
    held_ = {3, 3};
    leader_ = side_of(m.leader, me_);
}

void SeenRound::on(const to_seat::Turn& m) {
    legal_ = m.legal;
    view_.led = static_cast<std::int8_t>(m.led);
}

void SeenRound::on(const to_seat::Played& m) {
    const Seat by = side_of(m.by, me_);
    if (by == me_) {
        for (int place = 0; place < 3; ++place)
            if (view_.hand[static_cast<std::size_t>(place)] == m.card) {
                // Drawn names no place, so the emptied one is remembered for the draw that refills
                // it.
                view_.hand[static_cast<std::size_t>(place)] = 0;
                last_place_ = place;
            }
        legal_ = {};
        view_.led = 0;
    } else if (on_table_[me_] == 0) {
        // Led to this side: the card it answers.
        view_.led = static_cast<std::int8_t>(m.card);
    }
    --held_[by];
    on_table_[by] = m.card;
    // One bit for each card number: card 40 needs bit 40, past a 32-bit integer.
    view_.played |= std::uint64_t{1} << m.card;
    view_.plays[static_cast<std::size_t>(view_.plays_made++)] = {static_cast<std::int8_t>(m.card), by};
}

void SeenRound::on(const to_seat::TrickWon& m) {
    const Seat winner = side_of(m.winner, me_);
    points_[me_] = m.points.you;
    points_[other(me_)] = m.points.other;
    view_.points[me_] = m.points.you;
    view_.points[other(me_)] = m.points.other;
    ++tricks_[winner];
    view_.tricks_played = static_cast<std::int8_t>(m.hand);
    on_table_ = {};
    view_.led = 0;
    leader_ = winner;
}

void SeenRound::on(const to_seat::Drawn& m) {
    const Seat by = side_of(m.by, me_);
    ++held_[by];
    --view_.deck_left;
    // The other side's draw changes only the counts.
    if (by == me_) view_.hand[static_cast<std::size_t>(last_place_)] = static_cast<std::int8_t>(m.card);
}

void SeenRound::on(const to_seat::RoundEnd& m) {
    points_[me_] = m.points.you;
    points_[other(me_)] = m.points.other;
}

}  // namespace velvaro
