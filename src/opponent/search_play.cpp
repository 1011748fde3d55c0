#include "opponent/search_play.h"

#include <array>

#include "opponent/choice.h"
#include "opponent/playout_priorities.h"
#include "rules/card.h"
#include "rules/trick.h"

namespace velvaro {

namespace {

// Points, suit and rank of each card 0..40 by table: the play-outs ask
// for them millions of times a second.
struct CardFacts {
    std::array<std::uint8_t, kCards + 1> points{}, suit{}, rank{};
    constexpr CardFacts() {
        for (int c = 1; c <= kCards; ++c) {
            points[c] = static_cast<std::uint8_t>(card_points(static_cast<std::uint8_t>(c)));
            suit[c] = static_cast<std::uint8_t>(velvaro::suit(c));
            rank[c] = static_cast<std::uint8_t>(velvaro::rank(c));
        }
    }
};
constexpr CardFacts kFacts;

int points_of(int card) { return kFacts.points[card]; }

}  // namespace

int standard_place(const RoundState& s, Random& rng) {
    const Seat t = s.turn();
    const int c0 = s.card_at(t, 0), c1 = s.card_at(t, 1), c2 = s.card_at(t, 2);
    const int led = s.on_table(other(t));
    if (led != 0) return choose_answer(c0, c1, c2, led, s.trump_suit(), rng);
    int place;
    do place = choose_lead(c0, c1, c2, s.trump_suit(), rng);
    while (s.card_at(t, place) == 0);
    return place;
}

int greedy_score(int card, int led, int trump_suit) {
    const bool trump = kFacts.suit[card] == trump_suit;
    // A trump is worth keeping: spending one costs a little, more for a strong one.
    const int keep = trump ? 3 + points_of(card) / 2 : 0;
    if (led != 0) {
        const int swing = points_of(led) + points_of(card);
        // Taking a led 10 points with a trump worth nothing gives 10 * 4 - 3 = 37; losing them to
        // a plain card worth nothing gives -40.
        return (answer_takes(led, card, trump_suit) ? swing : -swing) * 4 - keep;
    }
    // Rank only separates cards otherwise close: a plain 2 worth nothing scores 0, a trump 4 worth
    // nothing -3 * 2 - 1 = -7.
    return -points_of(card) * 4 - keep * 2 - kFacts.rank[card] / 4;
}

namespace {

// A card's kind for the learned order: 0 for 2, 4 and 5, 1 for 6 and 7,
// then Jack, Knight, King, Three, Ace.
constexpr std::array<std::uint8_t, 11> kKindOfRank{0, 6, 0, 5, 0, 0, 1, 1, 2, 3, 4};

int kind_of(int card) { return kKindOfRank[kFacts.rank[card]]; }

int learned_score(int card, int led, int trump_suit) {
    namespace table = playout_priorities;
    const int trump = kFacts.suit[card] == trump_suit ? 1 : 0;
    return led == 0 ? table::kLead[trump][kind_of(card)]
                    : table::kAnswer[kFacts.suit[led] == trump_suit ? 1 : 0][kind_of(led)][trump][kind_of(card)]
                                    [answer_takes(led, card, trump_suit) ? 1 : 0];
}

}  // namespace

double learned_strength(int card, int led, int trump_suit) { return learned_score(card, led, trump_suit) / 20.0; }

int play_out(RoundState& s, Random& rng) {
    int plays = 0;
    const auto choose = [&](const RoundState& r) {
        ++plays;
        return standard_place(r, rng);
    };
    play_to_end(s, choose, choose);
    return plays;
}

double round_value(const RoundState& s, Seat me, double margin_weight) {
    const int mine = s.points(me);
    const int theirs = s.points(other(me));
    const double outcome = mine > theirs ? 1.0 : mine == theirs ? 0.5 : 0.0;
    return outcome + margin_weight * (mine - theirs) / 120.0;
}

}  // namespace velvaro
