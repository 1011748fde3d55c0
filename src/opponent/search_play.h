#pragma once
// Playing on the model inside a search: moving a round on to the next card
// to choose, quick policies for playing a round out, and the value of a
// finished round to one side.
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

// The place of the best greedy_score for the side to play (the first of equals).
int greedy_place(const RoundState& s);

// The place a fixed order of card kinds prefers, fitted to the choices of
// strong players (playout_priorities.h); the first of equals.
int learned_place(const RoundState& s);

// The fitted strength of playing card against led (0 when leading), in log-odds.
double learned_strength(int card, int led, int trump_suit);

// fitted: the linear policy fitted to strong players' choices
// (rollout_policy.h), its best card; fitted_sampled: a card drawn with its chances.
// greedy_answers: the standard computer's leads, greedy_place's answers.
// learned_leads: the learned order's leads, the standard computer's answers.
// bold_answers: the standard computer's way, but a King led is trumped too.
enum class Policy : std::uint8_t { standard, greedy, learned, fitted, fitted_sampled, greedy_answers, learned_leads, bold_answers };

// Plays the round to its end with the policy on both sides; returns the
// number of cards played.
int play_out(RoundState& s, Policy policy, Random& rng);

// The same, side me playing by mine and the other side by theirs; with
// noise above 0, each card is any the side may play with that chance.
int play_out(RoundState& s, Side me, Policy mine, Policy theirs, Random& rng, double noise = 0);

// What a finished round is worth to a side: 1 for a win, 1/2 a draw, 0 a
// loss, plus margin_weight times its lead in points over 120.
double round_value(const RoundState& s, Side me, double margin_weight);

// The same for a round finished by a play-out, which models play rather
// than being it: with softness above 0 the outcome is the logistic of the
// lead in points over softness, so a narrow win in a play-out counts for
// less than a sure one; 0 gives round_value.
double played_out_value(const RoundState& s, Side me, double margin_weight, double softness);

}  // namespace velvaro
