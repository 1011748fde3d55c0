#pragma once
// How likely the standard computer is to play each of its cards, seen from
// the other side of the table: its hand is a guess and the order of its
// places is unknown, so the odds are averaged over the six orders. The Expert
// reads the standard computer's hidden hand from its moves with these.
#include <array>
#include <cstdint>

namespace velvaro {

// Odds of playing the card at each place of hand (0 for an empty place, whose
// odds are 0); led is the card led to it, or 0 when it leads.
std::array<double, 3> standard_play_odds(const std::array<std::int8_t, 3>& hand, int led, int trump_suit);

}  // namespace velvaro
