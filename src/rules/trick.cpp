#include "rules/trick.h"

#include "rules/card.h"

namespace velvaro {

namespace {

// Two cards of one suit: more points wins, equal points the higher number.
Seat by_strength(int h, int c) {
    const int ph = card_points(static_cast<std::uint8_t>(h));
    const int pc = card_points(static_cast<std::uint8_t>(c));
    if (ph != pc) return ph > pc ? Seat{0} : Seat{1};
    return h > c ? Seat{0} : Seat{1};
}

}  // namespace

void decide_trick(int seat0_card, int seat1_card, int trump_suit, Seat& leader, PerSeat<int>& points) {
    const int sh = suit(seat0_card);
    const int sc = suit(seat1_card);
    const bool th = sh == trump_suit;
    const bool tc = sc == trump_suit;
    if (th && !tc) leader = Seat{0};
    else if (th && tc) leader = by_strength(seat0_card, seat1_card);
    else if (!th && tc) leader = Seat{1};
    else if (sh == sc) leader = by_strength(seat0_card, seat1_card);
    // else: two different suits, neither trump: the side that led keeps it.

    points[leader] += card_points(static_cast<std::uint8_t>(seat0_card)) +
                      card_points(static_cast<std::uint8_t>(seat1_card));
}

}  // namespace velvaro
