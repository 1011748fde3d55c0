#include "play/model_round.h"

#include <stdexcept>

#include "play/opponent_player.h"
#include "play/round_session.h"

namespace velvaro {

RoundResult play_model_round(const Deck& deck, Seat opener, RoundPlayers seats, RoundObserver* events,
                             const MoveTicks* ticks, int round_no) {
    OpponentPlayer human(seats.human, ticks ? ticks->human : nullptr);
    OpponentPlayer computer(seats.computer, ticks ? ticks->computer : nullptr);
    return play_seat_round(deck, opener, human, computer, events, round_no);
}

RoundResult play_seat_round(const Deck& deck, Seat opener, Player& human, Player& computer, RoundObserver* events,
                            int round_no) {
    RoundSession session(human, computer, events);
    session.start(deck, opener, round_no);
    // Both seats choose at once, so the round is over unless one of them
    // chose a place it may not play.
    if (!session.over())
        throw std::logic_error(session.refused_choice() ? session.refused_choice()->message
                                                        : "the round stopped before its end");
    return session.state().result();
}

}  // namespace velvaro
