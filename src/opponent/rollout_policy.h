#pragma once
// A linear policy for the play-outs, fitted to the choices of strong players
// (scripts/fit-rollout-policy): each card the side to play holds scores the
// sum of the weights of its features (its kind in the round's phase, what it
// takes or gives, the trumps kept beside it, whether the hand decides the
// round), and the chance of playing it is the softmax of the scores.
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {

// The fitted score of the card at place for the side to play.
float rollout_score(const RoundState& s, int place);

// The place of the best score (the first of equals).
int fitted_place(const RoundState& s);

// A place drawn with the fitted chances.
int fitted_sampled_place(const RoundState& s, Random& rng);

}  // namespace velvaro
