#pragma once
// What a seat of a network match has received, folded, and the messages it
// missed while its connection was down. A seat that comes back is given
// `state` (everything its side may know now) and then only what follows, so
// whatever happened meanwhile (the other side's cards, hands taken, draws,
// the round's end) is made again here from that state and the round as the
// seat received it, in the order the referee would have sent it. A table
// that shows messages one by one then shows the missed ones like any other.
#include <string>
#include <vector>

#include "play/messages.h"
#include "play/seen_round.h"

namespace velvaro {

class ReceivedMatch {
public:
    // Folds in the next message the seat received (or was made again), and
    // a state once the messages it missed are folded in.
    // A round message that does not fit the round as received (a card
    // played twice, a draw from an empty deck, a 41st card: a referee gone
    // wrong) is refused, false, and changes nothing: the table never shows it.
    bool apply(const ToSeat& message);

    // The messages the seat missed before the referee's state, in order.
    // A seat never knows the other side's hidden cards, so neither do they.
    std::vector<ToSeat> missed(const to_seat::State& state) const;

    // The seat has its turn already and has not played: a resumed seat is
    // told its turn again, which it takes no second time.
    bool turn_pending() const { return round_.legal().count > 0; }

    const SeenRound& round() const { return round_; }
    // The match's finished rounds in order, as their round_end told them or,
    // for a seat that came back, as the referee's state lists them (a state
    // without rounds, from an older referee, leaves these as they were).
    const std::vector<to_seat::RoundSummary>& finished_rounds() const { return rounds_; }
    bool match_started() const { return started_; }
    bool round_ended() const { return round_ended_; }
    // The names match_start gave, from this seat's place.
    const std::string& name_you() const { return you_; }
    const std::string& name_other() const { return other_; }
    // A seat taken back by a game started again: the names it kept, which
    // the match's start made again from the referee's state carries.
    void expect_names(std::string you, std::string other) {
        if (started_) return;
        you_ = std::move(you);
        other_ = std::move(other);
    }

private:
    void note_round(const to_seat::RoundSummary& r);

    SeenRound round_{Seat{0}};
    bool started_ = false;
    bool round_ended_ = false;
    std::vector<to_seat::RoundSummary> rounds_;
    std::string you_, other_;
};

}  // namespace velvaro
