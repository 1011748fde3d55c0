#pragma once
// A learned value of a round part played, in place of playing it out: a
// linear fit (scripts/fit-leaf-value, weights in leaf_weights.h) of what
// rounds between strong players were worth in the end to a side, from the
// round at the start of a hand as a search's guess sees it: both hands,
// the points, who leads and the deck as a bag, never the deck's order.
#include <array>

#include "rules/round_state.h"

namespace velvaro {

inline constexpr int kLeafFeatures = 87;

// The features, in the fit's order: 1, the points of each side over 120,
// whether me leads, the deck's share left; each hand's cards by rank and
// trump or not, alone and times the deck's share left; the trumps and the
// points the deck still holds. s must be at the start of a hand.
std::array<double, kLeafFeatures> leaf_features(const RoundState& s, Side me);

// The fitted value to me (as round_value with a margin weight of 0.1).
double leaf_value(const RoundState& s, Side me);

// What the standard play-outs from s miss, on the whole, of its worth to me
// under strong play (scripts/fit-playout-bias, weights in
// playout_bias_weights.h); s must be at the start of a hand.
double playout_bias(const RoundState& s, Side me);

}  // namespace velvaro
