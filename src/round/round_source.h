#pragma once
// Where the table's round comes from and where the player's moves go: a
// referee in this process with the computer in the other seat, or one
// across the network. The table takes its seat's messages from inbox() in
// the order the referee sent them and shows each at its pace; everything
// in which the two differ lives behind this.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "play/finished_round.h"
#include "play/messages.h"
#include "play/seen_round.h"

namespace velvaro {

class RoundSource {
public:
    virtual ~RoundSource() = default;

    // The round is activated, before its intro: what it needs made ready
    // (a deal of this game's own shuffled and saved). A problem the player
    // should know of, if any.
    virtual std::optional<std::string> prepare() { return std::nullopt; }
    // Whether the match's first round begins with the player's Start; else
    // it begins when the referee deals.
    virtual bool starts_on_press() const = 0;
    // The table is ready for the round's deal: a referee that waits for it deals.
    virtual void start_round(Seat /*opener*/, int /*round_no*/) {}

    // This seat's messages as the referee sent them, oldest first; the table
    // takes each out as it shows it.
    virtual std::deque<ToSeat>& inbox() = 0;
    // The player's card, and their press on the deck for a draw (a referee
    // that draws for the seat by itself has nothing to hear).
    virtual void play(int card) = 0;
    virtual void draw() {}
    // Ready for the next round, or, after the match's end, for a new match.
    virtual void next() {}

    // The two players' names, from this seat's place.
    virtual std::string name_you() const = 0;
    virtual std::string name_other() const = 0;
    // The match's finished rounds as this seat was told them, for a round
    // the table did not see end.
    virtual const std::vector<to_seat::RoundSummary>& finished_rounds() const = 0;

    // The messages waiting were made again for a seat that came back: the
    // table shows them as they stand, at once.
    virtual bool catching_up() const { return false; }
    // The other seat's player is searching off the window's thread.
    virtual bool thinking() const { return false; }

    // The place of the other seat's hand its next card comes from, asked
    // just before the table shows that card.
    virtual int other_place(const SeenRound& seen) = 0;
    // The table shows message (seen was before, now after it): whoever
    // hears the round (the trace) hears it now, in the table's order.
    virtual void shown(const ToSeat& message, const SeenRound& before, const SeenRound& now) = 0;
    // The round the referee finished, in full, once the table shows its
    // end; nothing from a referee that keeps the hidden cards elsewhere.
    virtual std::optional<FinishedRound> finished() const { return std::nullopt; }
    // The round is abandoned: nothing still on its way is played into the next.
    virtual void abort() {}

    // Set by the table: called after messages have joined the inbox.
    std::function<void()> arrived;
};

}  // namespace velvaro
