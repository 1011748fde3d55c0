#pragma once
// How good each card looks to the other side when it made one of its moves,
// found by a search from what it could see then: the reading of a player who
// searches (HandBelief, with searched completions) weighs each hand by how
// much better the card played looked, from that hand, than the cards held
// back. A player who searches its own guesses of the hidden cards plays a
// card that a one-card rule (greedy_score, the fitted strengths) cannot
// tell from the others.
#include <array>
#include <cstdint>

#include "rules/card.h"
#include "rules/player_view.h"

namespace velvaro {

struct SearchedValues {
    // The mean of the final points of the side that made the move, for
    // each card it could have played; 0 for a card it could not hold.
    std::array<double, kCards + 1> points{};
    // Cards played in the search.
    std::int64_t nodes = 0;
};

// From view (any later view of the round, by either side), the move
// number move (view.plays[move], which must be there) as its side saw it
// then. Each card not played by then (but the face-up trump) is tried in
// completions guesses of the round: the rest of that side's hand drawn
// from those cards, the cards it could not see shuffled into the other
// hand and the deck, the card played and the round played out by the
// standard passes. The values follow from the moves up to this one and
// seed alone, never from what the reader has seen since, so that a
// reading carried from move to move weighs a move as a fresh one does.
// With the deck empty then, nothing is searched (every card was known).
SearchedValues searched_values(const PlayerView& view, int move, int completions, std::uint64_t seed);

// The view the side that made move had just before it (its hand left
// empty): the plays before it, the points they gave, the deck they left.
PlayerView view_before(const PlayerView& later, int move);

// The same search for one whole hand the side may have held then (view
// from view_before): each of its cards tried on the same guesses of the
// cards that side could not see. Mean final points by place, 0 for an
// empty place; nodes gets the cards played.
std::array<double, 3> hand_values(PlayerView view, const std::array<std::int8_t, 3>& hand, int completions,
                                  std::uint64_t seed, std::int64_t& nodes);

}  // namespace velvaro
