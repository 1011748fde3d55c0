#include "opponent/rollout_policy.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>

#include "opponent/rollout_weights.h"
#include "rules/card.h"
#include "rules/hand.h"

namespace velvaro {

namespace {

// The layout of the weights, as the fitting script writes them.
constexpr int kLeadKind = 0;        // [phase 4][trump 2 x class 7]
constexpr int kLeadTrumps = 56;     // [other trumps held 3][trump]
constexpr int kLeadPartner = 62;    // [another of its suit held][trump][scores points]
constexpr int kAnswerKind = 70;     // [led trump x class 14][trump x class 14][takes]
constexpr int kAnswerPoints = 462;  // [phase][takes][points of the hand in 5 bands]
constexpr int kAnswerClinch = 502;  // takes the hand and with it more than 60 points
constexpr int kAnswerConcede = 503; // gives the hand and with it the other side more than 60
constexpr int kAnswerTrumps = 504;  // [other trumps held 3][trump][takes]
constexpr int kLeadBeaten = 516;    // [trump x class 14][higher cards of its suit still out: 0, 1, 2 or more]
static_assert(std::size(rollout_weights::kWeights) == 558);

// Class by rank: 2, 4, 5 -> 0; 6, 7 -> 1; Jack 2; Knight 3; King 4; Three 5; Ace 6.
constexpr std::array<int, 11> kClassOfRank{0, 6, 0, 5, 0, 0, 1, 1, 2, 3, 4};

// What the policy asks of each card 0..40, by table: the play-outs ask
// for it millions of times a second.
struct PolicyFacts {
    std::array<std::uint8_t, kCards + 1> points{}, suit{}, kind{};
    // Bit c set for each card c of the same suit that takes it.
    std::array<std::uint64_t, kCards + 1> higher{};
    constexpr PolicyFacts() {
        for (int c = 1; c <= kCards; ++c) {
            points[c] = static_cast<std::uint8_t>(punti(static_cast<std::uint8_t>(c)));
            suit[c] = static_cast<std::uint8_t>(velvaro::suit(c));
            kind[c] = static_cast<std::uint8_t>(kClassOfRank[rank(c)]);
            for (int o = 1; o <= kCards; ++o)
                if (o != c && velvaro::suit(o) == velvaro::suit(c) && answer_takes(c, o, 0)) higher[c] |= std::uint64_t{1} << o;
        }
    }
};
constexpr PolicyFacts kPolicyFacts;

int phase_of(int hands_played) { return hands_played < 7 ? 0 : hands_played < 14 ? 1 : hands_played < 17 ? 2 : 3; }

int points_band(int p) { return p == 0 ? 0 : p <= 4 ? 1 : p <= 10 ? 2 : p <= 14 ? 3 : 4; }

}  // namespace

float rollout_score(const RoundState& s, int place) {
    const auto& w = rollout_weights::kWeights;
    const auto& f = kPolicyFacts;
    const Side t = s.turn();
    const int trump_suit = s.trump_suit();
    const int card = s.card_at(t, place);
    const int trump = f.suit[card] == trump_suit ? 1 : 0;
    const int kind = trump * 7 + f.kind[card];
    int other_trumps = 0;
    bool partner = false;
    std::uint64_t held = 0;
    for (int p = 0; p < 3; ++p) {
        const int c = s.card_at(t, p);
        held |= std::uint64_t{1} << c;
        if (p == place || c == 0) continue;
        other_trumps += f.suit[c] == trump_suit ? 1 : 0;
        partner = partner || f.suit[c] == f.suit[card];
    }
    other_trumps = std::min(other_trumps, 2);
    const int phase = phase_of(s.hands_played());
    const int led = s.on_table(other(t));
    if (led == 0) {
        // The cards of its suit that would take it, neither played nor held.
        const int higher_out = std::popcount(f.higher[card] & ~s.played() & ~held);
        return w[kLeadKind + phase * 14 + kind] + w[kLeadTrumps + other_trumps * 2 + trump] +
               w[kLeadPartner + (partner ? 4 : 0) + trump * 2 + (f.points[card] > 0 ? 1 : 0)] +
               w[kLeadBeaten + kind * 3 + std::min(2, higher_out)];
    }
    const int led_kind = (f.suit[led] == trump_suit ? 7 : 0) + f.kind[led];
    const int wins = answer_takes(led, card, trump_suit) ? 1 : 0;
    const int at_stake = f.points[led] + f.points[card];
    float score = w[kAnswerKind + (led_kind * 14 + kind) * 2 + wins] +
                  w[kAnswerPoints + (phase * 2 + wins) * 5 + points_band(at_stake)] +
                  w[kAnswerTrumps + (other_trumps * 2 + trump) * 2 + wins];
    if (wins && s.points(t) + at_stake > 60) score += w[kAnswerClinch];
    if (!wins && s.points(other(t)) + at_stake > 60) score += w[kAnswerConcede];
    return score;
}

int fitted_place(const RoundState& s) {
    int best = -1;
    float best_score = 0;
    for (int place = 0; place < 3; ++place) {
        if (s.card_at(s.turn(), place) == 0) continue;
        const float score = rollout_score(s, place);
        if (best < 0 || score > best_score) {
            best = place;
            best_score = score;
        }
    }
    return best;
}

int fitted_sampled_place(const RoundState& s, Random& rng) {
    std::array<float, 3> score{};
    float top = -1e30F;
    for (int place = 0; place < 3; ++place) {
        if (s.card_at(s.turn(), place) == 0) continue;
        score[place] = rollout_score(s, place);
        top = std::max(top, score[place]);
    }
    // Each held card's chance, relative to the best card's.
    std::array<double, 3> chance{};
    double total = 0;
    int last = -1;
    for (int place = 0; place < 3; ++place) {
        if (s.card_at(s.turn(), place) == 0) continue;
        total += chance[place] = std::exp(static_cast<double>(score[place] - top));
        last = place;
    }
    double pick = rng.next() * total;
    for (int place = 0; place < last; ++place)
        if ((pick -= chance[place]) < 0) return place;
    return last;
}

}  // namespace velvaro
