#pragma once
// The desktop game's match without a window: rounds until a side has taken
// two (three when none is drawn), the opener alternating from round to
// round, counted by the match's own bookkeeping (a round is counted once,
// from its recorded result). It runs the round sessions, tells both seats
// when a match starts and ends, and takes the seats' messages.
#include <functional>
#include <optional>
#include <string>

#include "match/match.h"
#include "play/messages.h"
#include "play/round_session.h"
#include "rules/random.h"

namespace velvaro {

// The names match_start gives the seats, by seat.
struct SeatNames {
    PerSeat<std::string> by_seat{{"You", "Computer"}};
};

class MatchSession {
public:
    // The deck of each round of the match, by its number.
    using DealSource = std::function<Deck(int round_no)>;

    MatchSession(Player& seat0, Player& seat1, DealSource deals, std::string match_id = {}, SeatNames names = {},
                 RoundObserver* referee = nullptr);

    // Round 1 of a match, opened by first: match_start to both, then the deal.
    void start(Seat first);

    // A seat's message: play, next (after round_end: ready for the next
    // round; after match_end: ready for a new match), leave (gives the match
    // up), ping. Anything refused is answered with an error to that seat and
    // returned; an error never ends a match. hello, create and join belong
    // to whoever hosts the seats, not to a match. automatic marks a play
    // made for the side by whoever keeps its clock: the seats hear it so.
    std::optional<ProtocolError> receive(Seat from, const FromSeat& message, bool automatic = false);
    // The draw of a seat that draws by itself.
    std::optional<ProtocolError> draw(Seat by);

    const RoundSession& round() const { return round_; }
    const MatchState& match() const { return match_; }
    Seat opener() const { return opener_; }
    bool match_over() const { return winner_.has_value(); }
    // The match's winner once it is decided.
    std::optional<Team> winner() const { return winner_; }

    // Everything side me may know now, for a seat that comes back.
    to_seat::State state_for(Seat me) const;

private:
    Player& seat_of(Seat s) const { return *players_[s]; }
    bool all_ready() const;
    void begin_round();
    void after_input();
    void end_match(Team winner);
    std::optional<ProtocolError> refuse(Seat s, ErrorCode code, std::string message) const;

    int seat_count_ = 2;
    PerSeat<Player*> players_{};
    DealSource deals_;
    std::string match_id_;
    SeatNames names_;
    RoundSession round_;
    MatchState match_;
    Seat opener_ = Seat{0};
    bool started_ = false;
    bool playing_ = false;  // a round is dealt and not yet over
    std::optional<RoundOutcome> outcome_;
    std::optional<Team> winner_;
    PerSeat<bool> ready_{};
};

// Deals of a match shuffled by the game's own shuffle from rng.
MatchSession::DealSource shuffled_deals(Random& rng);

}  // namespace velvaro
