#pragma once
// The deck in dealing order and its shuffle.
#include <array>
#include <cstdint>

#include "rules/card.h"
#include "rules/random.h"

namespace velvaro {

class Random;

// deck[1..40] holds a permutation of 1..40; deck[0] is never used.
using Deck = std::array<std::int16_t, kCards + 1>;

// True when deck[1..40] holds each card exactly once.
bool is_permutation_of_cards(const Deck& deck);

// The pool-and-redraw shuffle: each position draws from a pool of 41 entries
// (entry 0 always empty) until it hits a card not yet taken.
void shuffle_deck(Deck& deck, Random& rng);

}  // namespace velvaro
