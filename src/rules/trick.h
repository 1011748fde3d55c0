#pragma once
// Who takes a trick, and the points it carries.
#include <array>

#include "rules/card.h"
#include "rules/seat.h"

namespace velvaro {

// Decides the trick of seat 0's seat0_card and seat 1's seat1_card (both 1..40) with the
// given trump suit. leader says who led on entry and names the winner on
// return; the winner is credited with both cards' points in its seat of
// points.
void decide_trick(int seat0_card, int seat1_card, int trump_suit, Seat& leader, PerSeat<int>& points);

// True when answer, played to the card led, takes the trick: the same rule
// as decide_trick, from the answering side, for searches and tables built at
// compile time.
constexpr bool answer_takes(int led, int answer, int trump_suit) {
    if (suit(answer) == suit(led)) {
        const int a = card_points(static_cast<std::uint8_t>(led)), b = card_points(static_cast<std::uint8_t>(answer));
        return a != b ? b > a : answer > led;
    }
    return suit(answer) == trump_suit;
}

}  // namespace velvaro
