#pragma once
// The other side of the table played from somewhere else: a referee across
// the network holds the round, and the table's side receives its messages
// (the same ones the local referee gives the window's seat) into an inbox
// the table shows them from, at its own pace. The player's cards go back as
// the seat's plays; the referee draws for both sides by itself.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "play/messages.h"

namespace velvaro {

class RemoteSide {
public:
    virtual ~RemoteSide() = default;

    // This side's round messages as received, oldest first; the table takes
    // each out as it shows it.
    virtual std::deque<ToSeat>& inbox() = 0;
    virtual void send_play(int card) = 0;
    // Ready for the next round, or, after the match's end, for a new match.
    virtual void send_next() = 0;
    // The two players' names, from this side's place.
    virtual std::string name_you() const = 0;
    virtual std::string name_other() const = 0;
    // The match's finished rounds as this side was told them, the referee's
    // word for the rounds a game started again mid-match did not play.
    virtual const std::vector<to_seat::RoundSummary>& finished_rounds() const = 0;

    // Messages made again for a seat that came back wait in the inbox: the
    // table shows them as they stand, at once, not at the pace of play.
    virtual bool catching_up() const { return false; }

    // Set by the table: called after messages have joined the inbox.
    std::function<void()> arrived;
};

}  // namespace velvaro
