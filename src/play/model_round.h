#pragma once
// One whole round played on the model alone, with a player in each seat: no
// window, no pauses, no waits. The arena plays its rounds here, and the
// tests compare these rounds with the ones the table plays. It runs on the
// referee (RoundSession), with each player in a seat of its own.
#include <cstdint>
#include "opponent/opponent.h"
#include "play/move_clock.h"
#include "play/move_tally.h"
#include "play/round_observer.h"
#include "play/player.h"
#include "rules/round_state.h"

namespace velvaro {

struct RoundPlayers {
    Opponent& human;
    Opponent& computer;
    Opponent& at(Seat s) const { return s == Seat{0} ? human : computer; }
};

// Where the time each choice took goes, in ticks of clock_ticks(), per seat.
struct MoveTicks {
    MoveTally* human;
    MoveTally* computer;
    MoveTally& of(Seat s) const { return s == Seat{0} ? *human : *computer; }
};

// Plays the round from the deal to its end; events (when not null) hear the
// deal, every play, hand won and draw, and the round's end. Throws
// std::logic_error when a player chooses a place it may not play.
RoundResult play_model_round(const Deck& deck, Seat opener, RoundPlayers seats, RoundObserver* events = nullptr,
                             const MoveTicks* ticks = nullptr, int round_no = 1);

// The same with any two seats, such as an engine's: the round must run to
// its end, so each seat must choose at once.
RoundResult play_seat_round(const Deck& deck, Seat opener, Player& human, Player& computer,
                            RoundObserver* events = nullptr, int round_no = 1);

}  // namespace velvaro
