#pragma once
// A card is a number 1..40: coins 1-10, cups 11-20, batons 21-30, swords 31-40,
// each suit running Ace, Two..Seven, Jack, Knight, King. 0 means no card.
#include <cstdint>

namespace velvaro {

inline constexpr int kCards = 40;

// Suit 1..4 for a real card. The division rounds down, not towards zero, so
// card 0 (an empty slot) has suit 0, which never equals the trump suit.
constexpr int suit(int card) {
    const int n = card - 1;
    return (n >= 0 ? n / 10 : (n - 9) / 10) + 1;
}

// Rank 1 (Ace) .. 10 (King).
constexpr int rank(int card) { return ((card - 1) % 10 + 10) % 10 + 1; }

// Points by the last digit alone: Ace 11, Three 10, King 4, Knight 3, Jack 2.
// Card 0 therefore counts as a King (4); the computer's answer relies on it.
constexpr int card_points(std::uint8_t card) {
    switch (card % 10) {
    case 1: return 11;
    case 3: return 10;
    case 0: return 4;
    case 9: return 3;
    case 8: return 2;
    default: return 0;
    }
}

}  // namespace velvaro
