#pragma once
// One match the server holds: its record, its two seats and the match
// session that referees it. Every change comes in as a move of a side and
// leaves as log entries (to be stored) and messages for each seat (to be
// sent once the entries are stored); nothing is sent from in here. The
// same match is rebuilt from its log by replay(), the messages then made
// and thrown away.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "play/match_session.h"
#include "play/player.h"
#include "server/match_log.h"

namespace velvaro::server {

// A seat whose messages wait in an outbox until the server has stored what
// caused them. A computer player's seat reads no message and answers later,
// from the worker that thinks for it. A turn is timed by the match's move
// time, when it has one: the seat's clock starts as the turn is told.
class OutboxPlayer final : public Player {
public:
    OutboxPlayer(bool reads, std::optional<std::int64_t> move_ms) : reads_(reads), move_ms_(move_ms) {}
    bool reads_messages() const override { return reads_; }
    void receive(const ToSeat& message) override {
        if (muted) return;
        outbox.push_back(message);
        if (auto* turn = std::get_if<to_seat::Turn>(&outbox.back())) turn->clock_ms = move_ms_;
    }

    std::vector<ToSeat> outbox;
    bool muted = false;

private:
    bool reads_;
    std::optional<std::int64_t> move_ms_;
};

class ServerMatch {
public:
    // rng shuffles each new round's deck; it must outlive the match.
    // move_ms: the time a seat has for a move, told with each turn.
    ServerMatch(MatchRecord record, Random& rng, std::optional<std::int64_t> move_ms = std::nullopt);
    ServerMatch(const ServerMatch&) = delete;
    ServerMatch& operator=(const ServerMatch&) = delete;

    const MatchRecord& record() const { return record_; }
    MatchRecord& record() { return record_; }
    const std::string& id() const { return record_.id; }
    // The seat at index 1 is a computer player.
    bool against_computer() const { return record_.opponent != "friend"; }
    bool started() const { return started_; }
    bool over() const { return session_.match_over(); }
    bool given_up() const { return given_up_; }

    // Round 1 of the match, opened by first.
    void start(Seat first);
    // A side's play, next or leave, as the session takes it; an error is
    // in that side's outbox too. automatic marks a play the server made for
    // a side out of time.
    std::optional<ProtocolError> move(Seat side, const FromSeat& message, bool automatic = false);

    // The side whose play the match waits for, if any.
    std::optional<Seat> awaited() const;
    // Entries made since the last call, to be stored before the messages go.
    std::vector<LogEntry> take_log() { return std::exchange(pending_, {}); }
    std::vector<ToSeat> take_outbox(Seat side) { return std::exchange(seat(side).outbox, {}); }
    // Entries in the log: changes with every move, so a computer's answer
    // worked out for an older position can be told from a fresh one.
    std::size_t log_size() const { return log_size_; }

    // Rebuilds the match from a stored log; false when the log does not
    // replay (a damaged store).
    bool replay(const std::vector<LogEntry>& log) { return apply(log, false); }
    // Takes entries another server process stored after the ones this copy
    // holds, as replay() does but telling the seats: their messages are in
    // the outboxes, and nothing is added to the log to store.
    bool catch_up(const std::vector<LogEntry>& entries) { return apply(entries, true); }

    const MatchSession& session() const { return session_; }
    // What a seat that comes back is told: state, and its turn if it is one.
    std::vector<ToSeat> resume_messages(Seat side, std::optional<std::int64_t> clock_ms) const;

private:
    OutboxPlayer& seat(Seat s) { return s == Seat{0} ? human_ : computer_; }
    bool apply(const std::vector<LogEntry>& entries, bool tell);
    Deck next_deck();
    void log(LogEntry e);

    MatchRecord record_;
    Random& rng_;
    OutboxPlayer human_;
    OutboxPlayer computer_;
    MatchSession session_;
    std::deque<Deck> replay_decks_;
    std::vector<LogEntry> pending_;
    std::size_t log_size_ = 0;
    bool started_ = false;
    bool replaying_ = false;
    bool given_up_ = false;
};

}  // namespace velvaro::server
