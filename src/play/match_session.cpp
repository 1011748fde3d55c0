/*
 * Runs a match between two players by passing their draws and plays to one round session and
 * reacting when a round is over. After each of them after_input ends the match, begins the next
 * round or waits until the seats have said next. A round's result comes back through a recorder
 * callback, which sets the outcome that after_input reads. start has to come first, since plays
 * and draws are refused until a round has begun.
 */
#include "play/match_session.h"

#include <type_traits>
#include <variant>

#include "play/match_rounds.h"

namespace velvaro {

MatchSession::MatchSession(Player& seat0, Player& seat1, DealSource deals, std::string match_id, SeatNames names,
                           RoundObserver* referee)
    : players_{&seat0, &seat1}, deals_(std::move(deals)), match_id_(std::move(match_id)), names_(std::move(names)),
      round_(seat0, seat1, referee) {
    // The callback captures this, so a copied or moved session would still record into the old
    // object.
    round_.set_recorder([this](const RoundResult& result) {
        outcome_ = record_round(match_, result);
        return rounds_taken(match_);
    });
}

// A seat that reads no messages is sent nothing; the refusal then shows in the return value alone.
std::optional<ProtocolError> MatchSession::refuse(Seat s, ErrorCode code, std::string message) const {
    ProtocolError error{code, std::move(message)};
    if (seat_of(s).reads_messages()) seat_of(s).receive(to_seat::Error{error});
    return error;
}

void MatchSession::start(Seat first) {
    new_game(match_, other(first));  // a new match: round 1, no results
    opener_ = first;
    started_ = true;
    winner_.reset();
    for (const Seat s : all_seats(seat_count_)) {
        if (!seat_of(s).reads_messages()) continue;
        seat_of(s).receive(to_seat::MatchStart{match_id_, names_.by_seat[s], names_.by_seat[next_seat(s, seat_count_)],
                                               who(first, s)});
    }
    begin_round();
}

void MatchSession::begin_round() {
    // Cleared before the round starts, because a result may already be recorded by the time
    // round_.start returns; after_input below handles a round that is over by then.
    outcome_.reset();
    playing_ = true;
    // A seat that reads no message never says next: it is always ready.
    for (const Seat s : all_seats(seat_count_)) ready_[s] = !seat_of(s).reads_messages();
    match_.deck = deals_(match_.round_no);
    round_.start(match_.deck, opener_, match_.round_no);
    after_input();
}

void MatchSession::after_input() {
    if (!playing_ || !round_.over()) return;
    // Cleared first, so that a later input cannot end the same round twice.
    playing_ = false;
    if (outcome_ && outcome_->match_over) {
        end_match(*outcome_->match_winner);
        return;
    }
    // Seats that never say next play the match through.
    if (all_ready()) {
        opener_ = continue_match(match_, opener_);
        begin_round();
    }
}

void MatchSession::end_match(Team winner) {
    playing_ = false;
    winner_ = winner;
    // If seat 0 has said next and seat 1 then leaves, seat 0's flag is dropped here, so a new
    // match needs a fresh next from it.
    for (const Seat s : all_seats(seat_count_)) ready_[s] = !seat_of(s).reads_messages();
    for (const Seat s : all_seats(seat_count_))
        if (seat_of(s).reads_messages()) seat_of(s).receive(to_seat::MatchEnd{who(winner, team_of(s, seat_count_))});
}

bool MatchSession::all_ready() const {
    for (const Seat s : all_seats(seat_count_))
        if (!ready_[s]) return false;
    return true;
}

std::optional<ProtocolError> MatchSession::draw(Seat by) {
    if (!playing_) return refuse(by, ErrorCode::not_your_turn, "no round is being played");
    auto error = round_.draw(by);
    after_input();
    return error;
}

std::optional<ProtocolError> MatchSession::receive(Seat from, const FromSeat& message, bool automatic) {
    if (const auto* play = std::get_if<from_seat::Play>(&message)) {
        if (!playing_) return refuse(from, ErrorCode::not_your_turn, "no round is being played");
        auto error = round_.play(from, play->card, automatic);
        after_input();
        return error;
    }
    if (std::holds_alternative<from_seat::Next>(message)) {
        if (!started_) return refuse(from, ErrorCode::no_match, "no match has started");
        if (playing_) return refuse(from, ErrorCode::not_your_turn, "the round is still being played");
        // Saying next twice just sets the flag again; the first seat to say it waits without a
        // reply.
        ready_[from] = true;
        if (!all_ready()) return std::nullopt;
        if (winner_) {
            // A new match with the same two seats, opened by the side that
            // did not open the last round.
            start(next_opener(opener_));
        } else {
            opener_ = continue_match(match_, opener_);
            begin_round();
        }
        return std::nullopt;
    }
    if (std::holds_alternative<from_seat::Leave>(message)) {
        // Leaving is accepted between rounds too, while the seats are still saying next.
        if (!started_ || winner_) return refuse(from, ErrorCode::no_match, "no match is being played");
        end_match(other_team(team_of(from, seat_count_)));
        return std::nullopt;
    }
    if (std::holds_alternative<from_seat::Ping>(message)) {
        if (seat_of(from).reads_messages()) seat_of(from).receive(to_seat::Pong{});
        return std::nullopt;
    }
    return refuse(from, ErrorCode::unknown_type, "a match takes play, next, leave and ping");
}

to_seat::State MatchSession::state_for(Seat me) const {
    to_seat::State st = round_.state_for(me);
    st.match = match_id_;
    const Team mine = team_of(me, seat_count_);
    const PerTeam<int> taken = rounds_taken(match_);
    // With two rounds taken by team 0 and one by team 1, a seat of team 1 is told 1 and 2.
    st.rounds_won = {taken[mine], taken[other_team(mine)]};
    // From the match's own record, which a server rebuilds from its log.
    st.rounds = finished_rounds(match_, mine);
    return st;
}

MatchSession::DealSource shuffled_deals(Random& rng) {
    // The generator is captured by reference and must outlive the returned source. Each call
    // shuffles a fresh deck, whatever the round number.
    return [&rng](int) {
        Deck deck{};
        shuffle_deck(deck, rng);
        return deck;
    };
}

}  // namespace velvaro
