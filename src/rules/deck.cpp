/*
 * Checks a deck and fills one at random, both over positions 1..40 only.
 */
#include "rules/deck.h"

namespace velvaro {

bool is_permutation_of_cards(const Deck& deck) {
    std::array<bool, kCards + 1> seen{};
    for (int p = 1; p <= kCards; ++p) {
        const int card = deck[p];
        // The range test comes first, so seen is never indexed outside 1..40.
        if (card < 1 || card > kCards || seen[card]) return false;
        seen[card] = true;
    }
    return true;
}

void shuffle_deck(Deck& deck, Random& rng) {
    std::array<std::int16_t, kCards + 1> pool{};
    for (int i = 1; i <= kCards; ++i) pool[i] = static_cast<std::int16_t>(i);
    rng.reseed();
    for (int p = 1; p <= kCards; ++p) {
        for (;;) {
            // With one card left, a draw hits it once in 41 tries on average.
            const int r = rng.below(kCards + 1);
            if (pool[r] != 0) {
                deck[p] = pool[r];
                pool[r] = 0;
                break;
            }
        }
    }
}

}  // namespace velvaro
