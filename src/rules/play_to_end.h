#pragma once
// A round played from where it stands to its end on the model alone, with a
// chooser for each side: the loop the benchmark, the tests and a search's
// play-outs would otherwise each write again. The steps come in the order
// RoundState::next_step() gives, the same order the referee follows.
//
// A chooser is called as choose(const RoundState&) for its own side's turn
// and returns a place 0..2. It is handed the whole state: hiding the other
// side's cards is the referee's business, not the rules'. Events (optional)
// hear played(Side, place, card), hand_won(Side) and drawn(Side, card).
#include <stdexcept>
#include <string>

#include "rules/round_state.h"

namespace velvaro {

struct NoRoundEvents {
    void played(Seat, int /*place*/, int /*card*/) {}
    void trick_won(Seat) {}
    void drawn(Seat, int /*card*/) {}
};

// Resolves a complete trick and makes the draws due, in next_step()'s order,
// so that the round waits for a card (or is over).
inline void advance(RoundState& r) {
    for (;;) {
        switch (r.next_step()) {
        case RoundState::Step::resolve: r.resolve(); break;
        case RoundState::Step::draw: r.draw(r.next_to_draw()); break;
        case RoundState::Step::play:
        case RoundState::Step::over: return;
        }
    }
}

// Throws std::logic_error when a chooser picks a place it may not play, and
// leaves the state just before that move.
template <class ChooseHuman, class ChooseComputer, class Events = NoRoundEvents>
RoundResult play_to_end(RoundState& r, ChooseHuman&& human, ChooseComputer&& computer, Events&& events = {}) {
    for (;;) {
        switch (r.next_step()) {
        case RoundState::Step::resolve: events.trick_won(r.resolve()); break;
        case RoundState::Step::draw: {
            const Seat s = r.next_to_draw();
            const int card = r.draw(s);
            events.drawn(s, card);
            break;
        }
        case RoundState::Step::play: {
            const Seat s = r.turn();
            const int place = s == Seat{0} ? human(static_cast<const RoundState&>(r))
                                           : computer(static_cast<const RoundState&>(r));
            if (!r.is_legal(s, place))
                throw std::logic_error("a player chose place " + std::to_string(place) + ", which it may not play");
            events.played(s, place, r.play(s, place));
            break;
        }
        case RoundState::Step::over: return r.result();
        }
    }
}

}  // namespace velvaro
