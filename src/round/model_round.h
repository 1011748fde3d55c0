#pragma once
// One whole round played on the model alone, with a player in each seat: no
// window, no pauses, no waits. The arena plays its rounds here, and the
// tests compare these rounds with the ones the table plays.
#include <cstdint>
#include "opponent/opponent.h"
#include "round/move_tally.h"
#include "round/round_observer.h"
#include "rules/round_state.h"

namespace velvaro {

// The slot number the table and the trace give a place: the human's slots
// are 1..3, the computer's 0..2.
constexpr int table_slot(Side s, int place) { return s == Side::human ? place + 1 : place; }

struct RoundSeats {
    Opponent& human;
    Opponent& computer;
    Opponent& at(Side s) const { return s == Side::human ? human : computer; }
};

// Where the time each choice took goes, in ticks of clock_ticks(), per seat.
struct MoveTicks {
    MoveTally* human;
    MoveTally* computer;
    MoveTally& of(Side s) const { return s == Side::human ? *human : *computer; }
};

// A clock cheap enough to read around every move of a player that takes
// nanoseconds: the processor's time-stamp counter where there is one, else
// steady_clock's nanoseconds. ticks_per_ms() calibrates it against steady_clock.
std::uint64_t clock_ticks();
double ticks_per_ms();

// Plays the round from the deal to its end; events (when not null) hear the
// deal, every play, hand won and draw, and the round's end. Throws
// std::logic_error when a player chooses a place it may not play.
RoundResult play_model_round(const Deck& deck, Side opener, RoundSeats seats,
                             RoundObserver* events = nullptr, const MoveTicks* ticks = nullptr,
                             int round_no = 1);

}  // namespace velvaro
