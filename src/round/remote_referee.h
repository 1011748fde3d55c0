#pragma once
// The table's round against a referee across the network: the remote side
// holds its seat's messages as they come, the player's cards go back as the
// seat's plays (the referee draws for both seats by itself), and the trace
// hears the round as this seat knows it. The other player's places are not
// told: its cards come from places that hold one, a different one from
// trick to trick, as a player's would.
#include <array>

#include "round/remote_side.h"
#include "play/round_observer.h"
#include "round/round_source.h"

namespace velvaro {

class RemoteReferee : public RoundSource {
public:
    RemoteReferee(RemoteSide& remote, RoundObserver& observer) : remote_(remote), observer_(observer) {}

    RemoteSide& remote() { return remote_; }
    const RemoteSide& remote() const { return remote_; }

    bool starts_on_press() const override { return false; }
    std::deque<ToSeat>& inbox() override { return remote_.inbox(); }
    void play(int card) override { remote_.send_play(card); }
    void next() override { remote_.send_next(); }
    std::string name_you() const override { return remote_.name_you(); }
    std::string name_other() const override { return remote_.name_other(); }
    const std::vector<to_seat::RoundSummary>& finished_rounds() const override { return remote_.finished_rounds(); }
    bool catching_up() const override { return remote_.catching_up(); }
    int other_place(const SeenRound& seen) override;
    void shown(const ToSeat& message, const SeenRound& before, const SeenRound& now) override;

private:
    RemoteSide& remote_;
    RoundObserver& observer_;
    // The other player's places that hold a card, which its next card is
    // shown coming from, and the place its last card came from.
    std::array<bool, 3> other_places_{true, true, true};
    int other_place_ = 0;
};

}  // namespace velvaro
