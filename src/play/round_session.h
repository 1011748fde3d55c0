#pragma once
// The referee of one round: it owns the round and every hidden card, and it
// is the one place that decides what happens next. It tells each seat, as
// the seat protocol's messages, only what that seat's side may know; it takes
// each seat's play (and the draw of a seat that draws by itself) and refuses
// anything not open now, with the protocol's error, leaving the round just as
// it was. It knows nothing of pixels, pauses or time: a window paces the
// messages it receives, a server keeps the clock.
#include <array>
#include <functional>
#include <optional>

#include "play/finished_round.h"
#include "play/messages.h"
#include "play/round_observer.h"
#include "play/player.h"
#include "rules/round_state.h"

namespace velvaro {

class RoundSession {
public:
    // What the round waits for.
    enum class Awaiting : std::uint8_t { nothing, play, draw };

    // referee (when not null) hears everything as it happens, hidden cards
    // included: the trace of a round is written from it.
    // The players at seats 0 and 1, a table of two.
    RoundSession(Player& seat0, Player& seat1, RoundObserver* referee = nullptr);
    RoundSession(const RoundSession&) = delete;
    RoundSession& operator=(const RoundSession&) = delete;

    // Called when a round ends, before round_end is sent: records the result
    // and gives the rounds each seat has now won, indexed by seat. Without
    // it the session counts the rounds it has played itself.
    using RoundRecorder = std::function<PerTeam<int>(const RoundResult&)>;
    void set_recorder(RoundRecorder recorder) { recorder_ = std::move(recorder); }

    // Deals the round and plays on until a seat must answer (or, with two
    // seats that choose at once, to the round's end).
    void start(const Deck& deck, Seat opener, int round_no = 1);

    // A seat's card. Refused, with nothing changed, when it is not that
    // side's turn to play (not_your_turn) or the side does not hold the card
    // (illegal_card); the refusal also goes to the seat as an error message.
    // automatic: the play was made for the side (its time ran out), and is told so.
    std::optional<ProtocolError> play(Seat by, int card, bool automatic = false);
    // The draw of a seat that draws by itself, when its draw is due.
    std::optional<ProtocolError> draw(Seat by);

    Awaiting awaiting() const { return awaiting_; }
    // The side the round waits for; meaningful while awaiting() is not nothing.
    Seat awaited_side() const { return awaiting_ == Awaiting::draw ? r_.next_to_draw() : r_.turn(); }
    bool over() const { return started_ && r_.over(); }
    int round_no() const { return round_no_; }
    // A seat that chose at once chose a place it may not play: the round
    // waits for that side's play() instead, and this says why.
    const std::optional<ProtocolError>& refused_choice() const { return refused_choice_; }
    // The rounds each seat has won, indexed by seat, as last recorded.
    const PerTeam<int>& rounds_won() const { return rounds_won_; }

    // The whole round, hidden cards included: for the referee's owner only.
    const RoundState& state() const { return r_; }
    // The round in full once it is over (nothing of it is hidden then);
    // nothing while it is in play.
    std::optional<FinishedRound> finished() const { return started_ ? finished_round(r_, round_no_) : std::nullopt; }

    // Everything side me may know now, for a seat that comes back (match
    // left empty: the match session names it).
    to_seat::State state_for(Seat me) const;

private:
    Player& seat_of(Seat s) const { return *players_[s]; }
    void run();
    void lay(Seat s, int place, bool automatic = false);
    void take_draw(Seat s);
    // What lay() and take_draw() tell the referee and the seats that read
    // messages, out of their way when no one listens (the arena).
    void tell_played(Seat s, int place, int card, const std::array<int, 3>& before, bool automatic) const;
    void tell_drawn(Seat s, int card) const;
    void finish();
    void tell(Seat s, const ToSeat& message) const;
    std::optional<ProtocolError> refuse(Seat s, ErrorCode code, std::string message) const;

    int seat_count_ = 2;
    PerSeat<Player*> players_{};
    RoundObserver* referee_;
    RoundRecorder recorder_;
    // Whether each seat reads messages and draws by itself, asked once when
    // the session is made: the arena's hot path makes no message for a seat
    // that reads none, and asks nothing twice.
    PerSeat<bool> reads_{};
    PerSeat<bool> draws_itself_{};
    PerSeat<OpponentPlayer*> opponents_{};
    bool anyone_listens_ = false;  // a referee, or a seat that reads messages
    RoundState r_;
    int round_no_ = 1;
    bool started_ = false;
    bool running_ = false;
    Awaiting awaiting_ = Awaiting::nothing;
    std::optional<ProtocolError> refused_choice_;
    PerTeam<int> rounds_won_{};
};

}  // namespace velvaro
