#include "opponent/choice.h"

#include <array>

#include "rules/card.h"
#include "rules/random.h"

namespace velvaro {

namespace {

bool is_plain(int card) {
    const int d = card % 10;
    return d == 2 || d == 4 || d == 5 || d == 6 || d == 7;
}

bool is_face(int card) {
    const int d = card % 10;
    return card != 0 && (d == 8 || d == 9 || d == 0);
}

int random_slot(Random& rng) {
    rng.reseed();
    return rng.below(3);
}

int points_of(int card) { return card_points(static_cast<std::uint8_t>(card)); }

}  // namespace

int choose_lead(int c0, int c1, int c2, int trump_suit, Random& rng) {
    const std::array<int, 3> cards{c0, c1, c2};
    if (c0 == 0 || c1 == 0 || c2 == 0) return random_slot(rng);

    // Plain non-trump, plain trump, face non-trump, face trump; within a pass
    // the lowest slot wins whatever the ranks.
    const auto qualifies = [trump_suit](int pass, int card) {
        switch (pass) {
        case 1: return is_plain(card) && suit(card) != trump_suit;
        case 2: return is_plain(card);
        case 3: return is_face(card) && suit(card) != trump_suit;
        default: return is_face(card);
        }
    };
    for (int pass = 1; pass <= 4; ++pass)
        for (int slot = 0; slot < 3; ++slot)
            if (qualifies(pass, cards[slot])) return slot;

    // Only Aces and Threes left: lead one of them by chance.
    return random_slot(rng);
}

int choose_answer(int c0, int c1, int c2, int led, int trump_suit, Random& rng) {
    // Rows 1..3 are the slots, row 4 the led card.
    struct Row {
        int card, suit, points;
    };
    std::array<Row, 5> t{};
    const std::array<int, 5> cards{0, c0, c1, c2, led};
    for (int r = 1; r <= 4; ++r) t[r] = {cards[r], suit(cards[r]), points_of(cards[r])};

    // The first row of fewest points (strictly less than the best so far).
    const auto cheapest = [&t](auto wanted) {
        int best = 12, row = 0;
        for (int r = 1; r <= 3; ++r)
            if (t[r].points < best && wanted(t[r])) {
                best = t[r].points;
                row = r;
            }
        return row;
    };

    const auto choose_row = [&]() {
        // The computer never tries to beat a trump lead.
        if (t[4].suit == trump_suit) return 0;
        // Follow suit with the richest card of the led suit (the last of
        // equals), but only when it is worth at least the led card.
        int best = 0, row = 0;
        for (int r = 1; r <= 3; ++r)
            if (t[r].suit == t[4].suit && t[r].points >= best) {
                best = t[r].points;
                row = r;
            }
        if (row != 0 && t[row].points >= t[4].points) return row;
        // Trump only an Ace or a Three, and with the cheapest trump.
        const auto is_trump = [trump_suit](const Row& x) { return x.suit == trump_suit; };
        const bool holds_trump = is_trump(t[1]) || is_trump(t[2]) || is_trump(t[3]);
        if (holds_trump && t[4].points > 4) return cheapest(is_trump);
        return 0;
    };

    int chosen = choose_row();
    // Otherwise the cheapest card of all, trumps included; an empty slot counts
    // as a 4-point card here and is replaced by a random slot that holds one.
    if (chosen == 0) chosen = cheapest([](const Row&) { return true; });
    while (t[chosen].card == 0) chosen = random_slot(rng) + 1;
    return chosen - 1;
}

}  // namespace velvaro
