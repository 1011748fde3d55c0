#pragma once
// Playing on the model inside a search: moving a round on to the next card
// to choose, the standard computer's passes for playing a round out, and
// the value of a finished round to one side.
#include <cstdint>

#include "rules/random.h"
#include "rules/play_to_end.h"
#include "rules/round_state.h"

namespace velvaro {

// The standard computer's place for the side to play.
int standard_place(const RoundState& s, Random& rng);

// How good a card looks to play at a glance, higher better: when answering
// led, the swing of points for the hand, a trump spent counting as a small
// loss; when leading (led 0), the cheaper the better, trumps kept back.
int greedy_score(int card, int led, int trump_suit);

// The strength of playing card against led (0 when leading), in log-odds:
// an order of card kinds fitted to the choices of strong players
// (playout_priorities.h).
double learned_strength(int card, int led, int trump_suit);

// Plays the round to its end by the standard computer's passes on both
// sides; returns the number of cards played.
int play_out(RoundState& s, Random& rng);

// What a finished round is worth to a side: 1 for a win, 1/2 a draw, 0 a
// loss, plus margin_weight times its lead in points over 120.
double round_value(const RoundState& s, Seat me, double margin_weight);

}  // namespace velvaro
