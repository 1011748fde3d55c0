#include "opponent/search_play.h"

#include <array>
#include <bit>
#include <cmath>

#include "opponent/choice.h"
#include "opponent/playout_priorities.h"
#include "opponent/rollout_policy.h"
#include "rules/card.h"
#include "rules/hand.h"

namespace velvaro {

namespace {

// Points, suit and rank of each card 0..40 by table: the play-outs ask
// for them millions of times a second.
struct CardFacts {
    std::array<std::uint8_t, kCards + 1> points{}, suit{}, rank{};
    constexpr CardFacts() {
        for (int c = 1; c <= kCards; ++c) {
            points[c] = static_cast<std::uint8_t>(punti(static_cast<std::uint8_t>(c)));
            suit[c] = static_cast<std::uint8_t>(velvaro::suit(c));
            rank[c] = static_cast<std::uint8_t>(velvaro::rank(c));
        }
    }
};
constexpr CardFacts kFacts;

int points_of(int card) { return kFacts.points[card]; }

}  // namespace

int standard_place(const RoundState& s, Random& rng) {
    const Side t = s.turn();
    const int c0 = s.card_at(t, 0), c1 = s.card_at(t, 1), c2 = s.card_at(t, 2);
    const int led = s.on_table(other(t));
    if (led != 0) return scegli_risposta(c0, c1, c2, led, s.trump_suit(), rng);
    int place;
    do place = scegli_prima(c0, c1, c2, s.trump_suit(), rng);
    while (s.card_at(t, place) == 0);
    return place;
}

int greedy_score(int card, int led, int trump_suit) {
    const bool trump = kFacts.suit[card] == trump_suit;
    // A trump is worth keeping: spending one costs a little, more for a strong one.
    const int keep = trump ? 3 + points_of(card) / 2 : 0;
    if (led != 0) {
        const int swing = points_of(led) + points_of(card);
        return (answer_takes(led, card, trump_suit) ? swing : -swing) * 4 - keep;
    }
    return -points_of(card) * 4 - keep * 2 - kFacts.rank[card] / 4;
}

namespace {

// The place of the side to play whose card scores best, score(card, led,
// trump suit); the first of equals.
template <typename Score>
int best_scoring_place(const RoundState& s, Score score_of) {
    const Side t = s.turn();
    const int trump_suit = s.trump_suit();
    const int led = s.on_table(other(t));
    int best = -1, best_score = 0;
    for (int place = 0; place < 3; ++place) {
        const int card = s.card_at(t, place);
        if (card == 0) continue;
        const int score = score_of(card, led, trump_suit);
        if (best < 0 || score > best_score) {
            best = place;
            best_score = score;
        }
    }
    return best;
}

}  // namespace

int greedy_place(const RoundState& s) { return best_scoring_place(s, greedy_score); }

namespace {

// A card's kind for the learned order: 0 for 2, 4 and 5, 1 for 6 and 7,
// then Jack, Knight, King, Three, Ace.
constexpr std::array<std::uint8_t, 11> kKindOfRank{0, 6, 0, 5, 0, 0, 1, 1, 2, 3, 4};

int kind_of(int card) { return kKindOfRank[kFacts.rank[card]]; }

// The standard computer's way, but a King led is trumped too (it trumps
// only an Ace or a Three), unless a card of its suit worth as much follows.
int bold_place(const RoundState& s, Random& rng) {
    const Side t = s.turn();
    const int led = s.on_table(other(t));
    const int trump_suit = s.trump_suit();
    if (led == 0 || kFacts.suit[led] == trump_suit || points_of(led) != 4) return standard_place(s, rng);
    // A King led: the standard way follows suit when it is worth it.
    int cheapest_trump = -1, follow = -1;
    for (int place = 0; place < 3; ++place) {
        const int card = s.card_at(t, place);
        if (card == 0) continue;
        if (kFacts.suit[card] == kFacts.suit[led] && points_of(card) >= points_of(led)) follow = place;
        if (kFacts.suit[card] == trump_suit &&
            (cheapest_trump < 0 || points_of(card) < points_of(s.card_at(t, cheapest_trump))))
            cheapest_trump = place;
    }
    if (follow >= 0 || cheapest_trump < 0) return standard_place(s, rng);
    return cheapest_trump;
}

int place_by(Policy policy, const RoundState& r, Random& rng) {
    switch (policy) {
    case Policy::standard: return standard_place(r, rng);
    case Policy::greedy: return greedy_place(r);
    case Policy::learned: return learned_place(r);
    case Policy::fitted: return fitted_place(r);
    case Policy::fitted_sampled: return fitted_sampled_place(r, rng);
    case Policy::learned_leads:
        return r.on_table(other(r.turn())) != 0 ? standard_place(r, rng) : learned_place(r);
    case Policy::bold_answers: return bold_place(r, rng);
    case Policy::greedy_answers:
        return r.on_table(other(r.turn())) != 0 ? greedy_place(r) : standard_place(r, rng);
    }
    return standard_place(r, rng);
}

int learned_score(int card, int led, int trump_suit) {
    namespace table = playout_priorities;
    const int trump = kFacts.suit[card] == trump_suit ? 1 : 0;
    return led == 0 ? table::kLead[trump][kind_of(card)]
                    : table::kAnswer[kFacts.suit[led] == trump_suit ? 1 : 0][kind_of(led)][trump][kind_of(card)]
                                    [answer_takes(led, card, trump_suit) ? 1 : 0];
}

}  // namespace

double learned_strength(int card, int led, int trump_suit) { return learned_score(card, led, trump_suit) / 20.0; }

int learned_place(const RoundState& s) { return best_scoring_place(s, learned_score); }

int play_out(RoundState& s, Side me, Policy mine, Policy theirs, Random& rng, double noise) {
    int plays = 0;
    const auto choose = [&](const RoundState& r) {
        ++plays;
        if (noise > 0 && rng.next() < noise) {
            const unsigned legal = r.legal_places();
            int nth = rng.below(std::popcount(legal));
            for (int place = 0; place < 3; ++place)
                if ((legal & (1U << place)) && nth-- == 0) return place;
        }
        return place_by(r.turn() == me ? mine : theirs, r, rng);
    };
    play_to_end(s, choose, choose);
    return plays;
}

int play_out(RoundState& s, Policy policy, Random& rng) { return play_out(s, Side::human, policy, policy, rng); }

double round_value(const RoundState& s, Side me, double margin_weight) {
    const int mine = s.points(me);
    const int theirs = s.points(other(me));
    const double outcome = mine > theirs ? 1.0 : mine == theirs ? 0.5 : 0.0;
    return outcome + margin_weight * (mine - theirs) / 120.0;
}

double played_out_value(const RoundState& s, Side me, double margin_weight, double softness) {
    if (softness <= 0) return round_value(s, me, margin_weight);
    const double lead = s.points(me) - s.points(other(me));
    return 1.0 / (1.0 + std::exp(-lead / softness)) + margin_weight * lead / 120.0;
}

}  // namespace velvaro
