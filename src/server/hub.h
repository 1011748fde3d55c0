#pragma once
// The heart of the server, with no socket in it. The socket layer hands it
// each connection's frames and closes; the hub hands back frames to send.
// It routes between three parts, each of its own: the connections and what
// each address may do (Connections, AddressLimits); the matches with their
// clocks and computer players (Matches); and the store, with the moves that
// wait for it (StoreKeeper) and the news of the other processes that share
// it (OtherProcesses). Everything here runs on one thread; a computer
// player thinks through a Thinker, off that thread. Time is read from an
// injected clock, so tests move it by hand.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "play/messages.h"
#include "rules/random.h"
#include "server/hub_connections.h"
#include "server/hub_limits.h"
#include "server/hub_matches.h"
#include "server/hub_news.h"
#include "server/hub_options.h"
#include "server/hub_store_keeper.h"
#include "server/metrics.h"
#include "server/store.h"
#include "server/thinker.h"

namespace velvaro::server {

class Hub final : private StoreKeeper::Routes, private OtherProcesses::Routes {
public:
    using Clock = MillisecondClock;

    // shuffle deals the decks (the kernel's randomness in the server, a seed in tests).
    Hub(HubOptions options, Store& store, Thinker& thinker, Clock now, Random& shuffle, LogLine log);
    ~Hub() override;

    // A new connection from address; 0 when that address has too many open.
    std::uint64_t open(Peer& peer, const std::string& address);
    void receive(std::uint64_t client, std::string_view text);
    // The connection is gone (closed by the seat, dropped, or timed out).
    void closed(std::uint64_t client) { drop(client, false); }
    // A frame over the limit was read in part: the connection gets too_long and is closed.
    void too_long(std::uint64_t client);
    // The clocks: hello timeouts, move clocks, seats gone too long. Call it often.
    void tick();
    // No new match from now on; running ones stay in the store.
    void drain();
    // With a deferral, the moves taken in one turn of the server's loop are
    // stored in one commit and their messages sent after it: defer runs
    // its function once the loop has read what is ready. Without one, each
    // move is stored and sent at once.
    void set_deferral(std::function<void(std::function<void()>)> defer) { keeper_.set_deferral(std::move(defer)); }
    // The clock that several processes share (milliseconds since the
    // epoch): when a seat went away, for a shared store, and which finished
    // matches are old enough to prune. By default the hub's own clock.
    void set_wall_clock(Clock wall) { wall_ = std::move(wall); }
    // Stores what is waiting and sends what it caused. While the store
    // fails, nothing: the clock tries again.
    void flush() { keeper_.flush(); }
    // The store failed and has not worked since (the reason, for /healthz
    // and the log): new matches, joins, hints and resumes are refused with
    // unavailable, a move is answered unavailable but kept, what waits is
    // kept in memory and told to nobody, and
    // tick() tries the store again after a growing pause (a quarter of a
    // second, doubled up to 5 s). The clocks stand still meanwhile.
    const std::optional<std::string>& store_trouble() const { return keeper_.trouble(); }
    // Every open match of the store back in memory, its seats away until
    // they come back with their tokens. Returns how many. A shared store's
    // matches are not: each is taken up by the process a seat comes back to.
    std::size_t restore();
    // Another process stored match's log up to version entries (a shared
    // store): a match held here catches up and tells its seats.
    void heard(const std::string& match, std::size_t version) {
        if (news_) news_->heard(match, version);
    }
    // Another process's seat of a match dropped (here false) or came back:
    // the match's seat held here is told.
    void heard_seat(const std::string& match, Seat side, bool here) {
        if (news_) news_->heard_seat(match, side, here);
    }
    // Another process ended the match for a seat gone too long.
    void heard_end(const std::string& match) {
        if (news_) news_->heard_end(match);
    }
    // Notices may have been missed (the listening connection was lost):
    // every match held here catches up from the store.
    void catch_up_all() {
        if (news_) news_->catch_up_all();
    }

    // The counters, and the connections and matches held now.
    Metrics metrics() const;
    std::size_t match_count() const { return matches_.size(); }
    std::size_t client_count() const { return connections_.size(); }
    // Engine players alive now (each runs its program, or will at its first move).
    std::size_t engines_running() { return matches_.engines_running(); }

private:
    // --- A connection's messages (hub.cpp).
    void dispatch(Connection& c, const FromSeat& message);
    // A message that moves the match on (a legal play at the seat's turn,
    // next when the round is over) or its one hint of a turn: the normal
    // course of a match, which the rate limit does not count.
    bool in_course(Connection& c, const FromSeat& m);
    // The seat's turn told again, as after a refusal: never left waiting.
    void turn_again(Connection& c);
    void drop(std::uint64_t id, bool close_peer);
    // Answers unavailable and returns true while the store fails.
    bool refused_for_store(Connection& c);

    // --- Seats (hub_seats.cpp).
    void hello(Connection& c, const from_seat::Hello& m);
    // hello with a token: the seat it holds, here or in a shared store.
    void resume(Connection& c, const std::string& token);
    void seat_client(HeldMatch& h, Seat side, Connection& c);
    void leave_seat(HeldMatch& h, Seat side);

    // --- Matches (hub_moves.cpp).
    void create(Connection& c, const from_seat::Create& m);
    void join(Connection& c, const from_seat::Join& m);
    // Answers a seat's hint from its own view; never moves the match.
    void hint(Connection& c);
    void match_move(Connection& c, const FromSeat& m);
    void end(HeldMatch& h, const char* why);
    // What the match logged goes to the store, what it said waits for the
    // commit, and its clock and computer player move on.
    void update(HeldMatch& h);
    void computer_answer(const std::string& match, std::size_t at, int place);

    // --- What the store's parts ask of the hub.
    void settle(HeldMatch& h) override;
    void forget(HeldMatch& h) override;
    void tell(std::uint64_t client, const ToSeat& message) override;
    void deliver(std::uint64_t client, const std::string& text, bool is_error) override;
    void warn(std::uint64_t client) override;
    void moved_first(const Store::Append& refused) override;
    void store_back(std::int64_t down) override;

    HubOptions options_;
    Clock now_;
    Clock wall_;
    Random& shuffle_;
    LogLine log_;
    Metrics metrics_;
    bool draining_ = false;
    bool restore_due_ = false;  // restore() met a failing store
    Connections connections_;
    AddressLimits limits_;
    Matches matches_;
    StoreKeeper keeper_;
    std::unique_ptr<OtherProcesses> news_;  // with a shared store only
};

}  // namespace velvaro::server
