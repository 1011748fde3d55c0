#pragma once
// The two seats of the table's round. The window's player hears its side's
// messages, which wait in an inbox until the table shows them at its own
// pace; the computer is asked for its card only once the table has paused
// for it, from the view the referee gave its seat.
#include <deque>
#include <memory>
#include <optional>

#include "opponent/opponent.h"
#include "play/player.h"

namespace velvaro {

class WindowPlayer : public Player {
public:
    void receive(const ToSeat& message) override { inbox.push_back(message); }
    // The player draws with a press on the deck.
    bool draws_itself() const override { return true; }

    std::deque<ToSeat> inbox;
};

class PacedComputerPlayer : public Player {
public:
    bool reads_messages() const override { return false; }
    void round_starts() override {
        if (player) player->new_round();
    }
    std::optional<int> choose_now(const PlayerView& v) override {
        view = v;
        return std::nullopt;
    }

    // Shared with the worker thread that runs a search, so that a round
    // abandoned mid-search never frees the player under it.
    std::shared_ptr<Opponent> player;
    // The computer's side of the round at its last turn: its own hand and
    // what it has seen, no more.
    PlayerView view;
};

}  // namespace velvaro
