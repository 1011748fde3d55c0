/*
 * Turns a round at the start of a hand into a fixed vector of numbers and scores it with linear
 * weights. Both public scores go through the same fit over the same features and differ only in
 * their weight table, so changing a feature's place or scale changes both.
 */
#include "opponent/leaf_value.h"

#include <bit>

#include "opponent/leaf_weights.h"
#include "opponent/playout_bias_weights.h"
#include "rules/card.h"

namespace velvaro {

std::array<double, kLeafFeatures> leaf_features(const RoundState& s, Side me) {
    std::array<double, kLeafFeatures> f{};
    const int trump_suit = s.trump_suit();
    // 34 is the 40 cards less two dealt hands of three, so the share runs from 1 after the deal to
    // 0.
    const double stage = s.deck_left() / 34.0;
    f[0] = 1;
    f[1] = s.points(me) / 120.0;
    f[2] = s.points(other(me)) / 120.0;
    f[3] = s.leader() == me ? 1 : 0;
    f[4] = stage;
    std::uint64_t in_hands = 0;
    for (const auto& [base, side] : {std::pair{5, me}, std::pair{25, other(me)}}) {
        for (const int card : s.hand(side)) {
            if (card == 0) continue;
            in_hands |= std::uint64_t{1} << card;
            // Each side has 20 places: ten ranks plain, then ten as trumps. My trump ace (rank 1)
            // lands at 5 + 10 + 0 = 15, and its copy scaled by the deck's share at 55.
            const auto k = static_cast<std::size_t>(base + (suit(card) == trump_suit ? 10 : 0) + rank(card) - 1);
            f[k] += 1;
            f[k + 40] += stage;
        }
    }
    // The deck as a bag: neither played nor in a hand (the face-up trump included).
    for (int card = 1; card <= kCards; ++card) {
        if (((s.played() | in_hands) >> card) & 1U) continue;
        if (suit(card) == trump_suit) f[85] += 0.1;
        f[86] += punti(static_cast<std::uint8_t>(card)) / 120.0;
    }
    return f;
}

namespace {

// A linear fit of the features: the sum of each weight times its feature.
double fitted(const double (&weights)[kLeafFeatures], const RoundState& s, Side me) {
    const auto f = leaf_features(s, me);
    double v = 0;
    for (int k = 0; k < kLeafFeatures; ++k) v += weights[k] * f[static_cast<std::size_t>(k)];
    return v;
}

}  // namespace

double leaf_value(const RoundState& s, Side me) { return fitted(kLeafWeights, s, me); }

double playout_bias(const RoundState& s, Side me) { return fitted(kPlayoutBiasWeights, s, me); }

}  // namespace velvaro
