#pragma once
// A seat at the table, as the referee sees it: whatever plays one side of a
// round (a computer player, the window's player, later a connection or an
// engine over a pipe). The referee tells it only what its side may know.
#include <optional>

#include "play/messages.h"
#include "rules/player_view.h"

namespace velvaro {

class OpponentPlayer;

class Player {
public:
    virtual ~Player() = default;

    // The referee asks reads_messages() and draws_itself() once, when it is
    // made: their answers stay for the seat's whole stay.

    // Whether the seat reads the messages meant for it. A computer player
    // chooses from its view alone and says no, and then none are made for
    // it: the arena plays hundreds of thousands of rounds a second.
    virtual bool reads_messages() const { return true; }
    virtual void receive(const ToSeat& /*message*/) {}

    // A round is dealt: a player that learns within a round forgets the last one.
    virtual void round_starts() {}

    // The seat's turn, with its side's view: the place 0..2 it plays now, or
    // none when its answer comes later, through the referee's play().
    virtual std::optional<int> choose_now(const PlayerView& /*view*/) { return std::nullopt; }
    // Whether the place choose_now() just gave was chosen for the seat by
    // the standard computer (an engine out of time): its play goes out as
    // "auto".
    virtual bool chose_automatically() const { return false; }

    // Whether the seat draws with a press of its own, as the desktop table's
    // player does on the deck; the referee draws for every other seat. The
    // last two cards go out without a press whoever sits here.
    virtual bool draws_itself() const { return false; }

    // The computer player this seat is, if it is one: the referee then asks
    // it directly, which keeps an indirect call off each of the arena's moves.
    virtual OpponentPlayer* as_opponent() { return nullptr; }
};

}  // namespace velvaro
