#pragma once
// Who takes a hand, and the points it carries.
#include <array>

#include "rules/side.h"

namespace velvaro {

// Decides the hand of human_card against computer_card (both 1..40) with the
// given trump suit. leader says who led on entry and names the winner on
// return; the winner is credited with both cards' points in its seat of
// points.
void verifica(int human_card, int computer_card, int trump_suit, Side& leader, PerSide<int>& points);

}  // namespace velvaro
