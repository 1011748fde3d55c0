#pragma once
// A side's view of the round, kept from the referee's messages alone: what
// an engine knows, in the form our own players choose from. The engine's
// side is called the human's here, whichever seat it has at the referee;
// the view is the same to a player from either seat.
#include "play/messages.h"
#include "rules/player_view.h"

namespace velvaro {

class SeatView {
public:
    // Takes in one message; deal starts a new round.
    void receive(const ToSeat& message);

    const PlayerView& view() const { return view_; }
    // The card in a place of the hand, 0 for an empty place.
    int card_at(int place) const { return view_.hand[place]; }

private:
    static constexpr Seat kMe = Seat{0};
    Seat side(Who w) const { return side_of(w, kMe); }

    PlayerView view_;
    int last_place_ = 0;  // where this side's next card drawn goes
};

}  // namespace velvaro
