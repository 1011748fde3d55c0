#pragma once
// What happens in a round, told as it happens, hidden cards included: the
// referee's own account, which the trace is written from. The simulator
// also plays the human's side from it; tests check the order of play.
#include <array>

#include "rules/deck.h"
#include "rules/trick.h"

namespace velvaro {

enum class WaitFor { start, card, deck };

// The slot number the table and the trace give a place: the human's slots
// are 1..3, the computer's 0..2.
constexpr int table_slot(Seat s, int place) { return s == Seat{0} ? place + 1 : place; }

class RoundObserver {
public:
    virtual ~RoundObserver() = default;
    virtual void deal(int /*round*/, const Deck&, Seat /*opener*/) {}
    // A deal as one side saw it, when the referee is remote and the deck is
    // not known: that side's three cards and the face-up trump.
    virtual void seat_deal(int /*round*/, std::array<int, 3> /*hand*/, int /*trump*/, Seat /*opener*/) {}
    virtual void pause(double /*units*/) {}
    // The round starts waiting for the player. An observer may answer at once
    // (press a card, the deck, Start) from inside this call.
    virtual void wait(WaitFor) {}
    // slot: 1..3 for the human, 0..2 for the computer; hand as it was before
    // the play, 0 for an empty slot.
    virtual void play(Seat, int /*slot*/, int /*card*/, std::array<int, 3> /*hand*/) {}
    virtual void trick_won(int /*hand*/, Seat /*winner*/, PerSeat<int> /*points, by seat*/) {}
    virtual void draw(Seat, int /*slot*/, int /*card*/) {}
    virtual void round_end(PerSeat<int> /*points, by seat*/) {}
};

}  // namespace velvaro
