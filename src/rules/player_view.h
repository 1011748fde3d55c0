#pragma once
// What one side may know of a round: its own hand, the face-up trump card,
// the card led to it, every card played so far, how many cards the deck still
// holds and both sides' points. It holds no hidden card: neither the other
// hand nor the order of the deck. An opponent chooses from this and from
// nothing else.
#include <array>
#include <cstdint>

#include "rules/card.h"
#include "rules/trick.h"

namespace velvaro {

// One card played, and by whom.
struct PlayedCard {
    std::int8_t card = 0;
    Seat side = Seat{0};
    bool operator==(const PlayedCard&) const = default;
};

struct PlayerView {
    Seat me = Seat{0};
    // The side's places 0..2, 0 for an empty place.
    std::array<std::int8_t, 3> hand{};
    // The card turned face up at the deal; it stays known after it is drawn.
    std::int8_t trump_card = 0;
    // The other side's card on the table when this side answers; 0 when this
    // side leads.
    std::int8_t led = 0;
    // Bit c set for each card c played so far, the led card included.
    std::uint64_t played = 0;
    // Cards left in the deck, the face-up trump included (34 after the deal).
    std::int8_t deck_left = 0;
    std::int8_t tricks_played = 0;
    // Points taken so far, by seat.
    PerSeat<int> points{};
    // Every play so far in order, the led card last when answering: each
    // hand's two plays are the leader's, then the other side's.
    std::array<PlayedCard, kCards> plays{};
    std::int8_t plays_made = 0;

    int trump_suit() const { return suit(trump_card); }
    int points_of(Seat s) const { return points[s]; }
    bool holds(int place) const { return hand[place] != 0; }
    bool was_played(int card) const { return (played >> card) & 1U; }

    bool operator==(const PlayerView&) const = default;
};

}  // namespace velvaro
