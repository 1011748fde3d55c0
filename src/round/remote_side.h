#pragma once
// The table's round against a referee across the network: the seat there
// receives its messages into an inbox the table shows them from, at its own
// pace (the same messages a referee in this process gives the window's
// seat), and sends the player's cards back as the seat's plays; the referee
// draws for both seats by itself. The trace hears the round as this seat
// knows it. The other player's places are not told: its cards come from
// places that hold one, a different one from trick to trick, as a
// player's would.
#include <array>

#include "play/round_observer.h"
#include "round/round_source.h"
#include "table/table_seats.h"

namespace velvaro {

class RemoteSide : public RoundSource {
public:
    // Whoever hears the round as this seat knows it (the trace); none: no one.
    void tell_to(RoundObserver* observer) { observer_ = observer ? observer : &no_one_; }

    bool starts_on_press() const override { return false; }
    int other_place(const SeenRound& seen) override;
    void shown(const ToSeat& message, const SeenRound& before, const SeenRound& now) override;

private:
    RoundObserver no_one_;
    RoundObserver* observer_ = &no_one_;
    // The other player's places that hold a card, which its next card is
    // shown coming from, and the place its last card came from.
    std::array<bool, 3> other_places_{true, true, true};
    int other_place_ = 0;
};

}  // namespace velvaro
