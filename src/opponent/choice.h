#pragma once
// The computer's whole playing skill: which of its three slots to lead from,
// and which to answer a led card with. It remembers nothing between hands.
#include <cstdint>

namespace velvaro {

class Random;

// Slot 0..2 to lead from. With an empty slot (card 0) the choice is random and
// may name the empty slot: the caller draws again.
int choose_lead(int c0, int c1, int c2, int trump_suit, Random& rng);

// Slot 0..2 to answer led (1..40) with. Never names an empty slot.
int choose_answer(int c0, int c1, int c2, int led, int trump_suit, Random& rng);

}  // namespace velvaro
