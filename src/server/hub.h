#pragma once
// The heart of the server, with no socket in it: the connections' seats,
// the matches they play, the move clock, resuming, limits and errors. The
// socket layer hands it each connection's frames and closes; the hub hands
// back frames to send. Everything here runs on one thread; a computer
// player thinks through a Thinker, off that thread. Time is read from an
// injected clock, so tests move it by hand.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "opponent/opponent.h"
#include "play/messages.h"
#include "rules/player_view.h"
#include "rules/random.h"
#include "server/metrics.h"
#include "server/server_match.h"
#include "server/store.h"

namespace velvaro::server {

struct HubOptions {
    std::int64_t move_ms = 60'000;                         // the time for one move
    std::int64_t resume_ms = 600'000;                      // how long a dropped seat's place is kept
    std::int64_t keep_finished_ms = 7 * 24 * 3'600'000LL;  // how long a finished match stays in the store
    std::int64_t hello_ms = 10'000;                        // a new connection must say hello within this
    int per_address = 64;                                  // connections open at once from one address
    double messages_per_second = 20;                       // a connection's steady rate...
    double burst = 40;                                     // ...and what it may send at once
    int refused_before_close = 100;  // messages refused for the rate before the connection is closed
    int guesses_per_minute = 20;     // wrong codes and tokens from one address
    // New matches one address may create: a steady rate a minute and a
    // burst; and the matches its seats may hold in memory at once (those
    // left waiting for a seat to come back included).
    double creates_per_minute = 20;
    double creates_burst = 10;
    int matches_per_address = 64;
    // The computer players a seat may ask for by name, each made by the
    // opponents' registry: an engine registered there under a name of its
    // own plays here once its name is added.
    std::vector<std::string> computers{"standard", "expert"};
    // Those of the computers that run a program each (an engine), and how
    // many of those programs may run at once: create is refused beyond.
    std::vector<std::string> engines;
    int max_engines = 8;
    // The budget of a computer player's move.
    double think_ms = 200;
    // An engine's clock a move: a program has to read, think and write, so
    // it gets more than our own players' budget.
    double engine_ms = 1000;
};

// One connection, as the hub sees it.
class Peer {
public:
    virtual ~Peer() = default;
    virtual void send(const std::string& text) = 0;
    // Ends the connection; the hub has already forgotten it.
    virtual void close() = 0;
    // The sentence the next close() gives its reason, for a person to read.
    virtual void say_on_close(const std::string& sentence) { (void)sentence; }
};

// What a computer player's move costs: a quick player's answer must never
// wait behind a search, nor either behind a program that is slow to write.
enum class ThinkLane : std::uint8_t { quick, costly, engine };

// Whose move it is, for sharing the workers fairly: the address of the
// seat the computer plays against, and the lane of its player.
struct ThinkFor {
    std::string address;
    ThinkLane lane = ThinkLane::costly;
    // Set once the move is no longer wanted (nobody is left to play
    // against): a move not begun yet is answered -1 without a thought.
    std::shared_ptr<const std::atomic<bool>> cancelled;
};

// Works out a computer player's move away from the sockets' thread, and
// hands the place back on that thread.
class Thinker {
public:
    virtual ~Thinker() = default;
    // The caller keeps the player while it wants the move: one let go (or
    // whose move is called off) before its move begins may be answered -1.
    virtual void think(std::shared_ptr<Opponent> player, const PlayerView& view, std::function<void(int)> done) = 0;
    // The move of a player for a seat: by default as think().
    virtual void think_for(const ThinkFor& /*who*/, std::shared_ptr<Opponent> player, const PlayerView& view,
                           std::function<void(int)> done) {
        think(std::move(player), view, std::move(done));
    }
    // Lets a player go whose end may take a while (an engine's program is
    // given time to exit): by default here and now.
    virtual void release(std::shared_ptr<Opponent> player) { player.reset(); }
};

class Hub {
public:
    using Clock = std::function<std::int64_t()>;  // milliseconds
    using LogLine = std::function<void(const std::string&)>;

    // shuffle deals the decks (the kernel's randomness in the server, a seed in tests).
    Hub(HubOptions options, Store& store, Thinker& thinker, Clock now, Random& shuffle, LogLine log);
    ~Hub();

    // A new connection from address; 0 when that address has too many open.
    std::uint64_t open(Peer& peer, const std::string& address);
    void receive(std::uint64_t client, std::string_view text);
    // The connection is gone (closed by the seat, dropped, or timed out).
    void closed(std::uint64_t client);
    // A frame over the limit was read in part: the connection gets too_long and is closed.
    void too_long(std::uint64_t client);
    // The clocks: hello timeouts, move clocks, seats gone too long. Call it often.
    void tick();
    // No new match from now on; running ones stay in the store.
    void drain() {
        draining_ = true;
        flush();
        if (store_trouble_ && !unstored_.empty())
            log_("the moves of " + std::to_string(unstored_.size()) +
                 " matches could not be stored: they were told to nobody, and their seats resume before them");
    }
    // With a deferral, the moves taken in one turn of the server's loop are
    // stored in one commit and their messages sent after it: defer runs
    // its function once the loop has read what is ready. Without one, each
    // move is stored and sent at once.
    void set_deferral(std::function<void(std::function<void()>)> defer) { defer_ = std::move(defer); }
    // The clock that several processes share (milliseconds since the
    // epoch): when a seat went away, for a shared store, and which finished
    // matches are old enough to prune. By default the hub's own clock.
    void set_wall_clock(Clock wall) { wall_ = std::move(wall); }
    // Stores what is waiting and sends what it caused. While the store
    // fails, nothing: the clock tries again.
    void flush();
    // The store failed and has not worked since (the reason, for /healthz
    // and the log): new matches, joins, hints and resumes are refused with
    // unavailable, a move is answered unavailable but kept, what waits is
    // kept in memory and told to nobody, and
    // tick() tries the store again after a growing pause (a quarter of a
    // second, doubled up to 5 s). The clocks stand still meanwhile.
    const std::optional<std::string>& store_trouble() const { return store_trouble_; }
    // Every open match of the store back in memory, its seats away until
    // they come back with their tokens. Returns how many. A shared store's
    // matches are not: each is taken up by the process a seat comes back to.
    std::size_t restore();
    // Another process stored match's log up to version entries (a shared
    // store): a match held here catches up and tells its seats.
    void heard(const std::string& match, std::size_t version);
    // Another process's seat of a match dropped (here false) or came back:
    // the match's seat held here is told.
    void heard_seat(const std::string& match, Seat side, bool here);
    // Another process ended the match for a seat gone too long.
    void heard_end(const std::string& match);
    // Notices may have been missed (the listening connection was lost):
    // every match held here catches up from the store.
    void catch_up_all();

    // The counters, and the connections and matches held now.
    Metrics metrics() const;
    std::size_t match_count() const { return matches_.size(); }
    std::size_t client_count() const { return clients_.size(); }
    // Engine players alive now (each runs its program, or will at its first move).
    std::size_t engines_running();

private:
    struct Client;
    struct Held;

    void dispatch(Client& c, const FromSeat& message);
    void hello(Client& c, const from_seat::Hello& m);
    void create(Client& c, const from_seat::Create& m);
    void join(Client& c, const from_seat::Join& m);
    void match_move(Client& c, const FromSeat& m);
    // Answers a seat's hint from its own view; never moves the match.
    void hint(Client& c);
    // Stores what the match logged, sends what it said, and sets its clock
    // and its computer player going.
    void settle(Held& h);
    // settle() but for the storing and sending: the match's clock, its end
    // and its computer player.
    void update(Held& h);
    void computer_answer(const std::string& match, std::size_t at, int place);
    // A match whose seats are all away rests: its computer player is let go
    // (an engine's program ends now) and the clock of an away seat stops.
    void rest(Held& h);
    bool nobody_here(const Held& h) const;
    // The awaited seat came back: its clock goes on, with the whole move
    // time the first time in a move.
    void wake_clock(Held& h, Seat side);
    // A message that moves the match on (a legal play at the seat's turn,
    // next when the round is over) or its one hint of a turn: the normal
    // course of a match, which the rate limit does not count.
    bool in_course(Client& c, const FromSeat& m);
    // The seat's turn told again, as after a refusal: never left waiting.
    void turn_again(Client& c);
    bool create_allowed(Client& c);
    bool is_engine(const std::string& name) const;
    // The computer player of h's match, made afresh (the standard one for a
    // name this server does not have, as after a restart without its engine).
    void make_computer(Held& h);
    void seat_client(Held& h, Seat side, Client& c);
    void leave_seat(Held& h, Seat side);
    void end(Held& h, const char* why);
    // A shared store's match with a seat away since before the time: the
    // match is given to the seat that stayed, or ended, here if no other
    // process does it first.
    void end_away(const Store::Away& away, std::int64_t before);
    // The shared store's sweep and the pruning of finished matches, each
    // at most so often.
    void keep_store();
    void sweep_and_prune();
    // heard(), the store read.
    void catch_up(const std::string& match, std::size_t version);
    // The store threw: the first time, the log and the seats whose move
    // waits are told; each time, the next try is set.
    void store_failed(const std::string& why);
    // The store is asked again; once it works, what waits is stored and sent.
    void retry_store();
    // After an outage: the clocks get back the time it took, a shared
    // store learns again where the seats are and what was missed is read.
    void store_back();
    // Answers unavailable and returns true while the store fails.
    bool refused_for_store(Client& c);
    // The finishes waiting, stored after the moves before them.
    void store_finishes();
    bool guess_allowed(const std::string& address);
    void wrong_guess(const std::string& address);
    void send(Client& c, const ToSeat& m);
    void error(Client& c, ErrorCode code, std::string message);
    void drop(std::uint64_t id, bool close_peer);
    Held* held(const std::string& id);
    // A match of the store taken into memory, its seats away until they
    // come back with their tokens; null when its log does not replay.
    Held* adopt(StoredMatch stored);
    // Leaves memory: its seats' codes and tokens are forgotten here.
    void forget(Held& h);
    // The match rebuilt from the store: the first base entries told to
    // nobody (its seats were told of them), the rest told to its seats.
    // after, when given, gets the stored entries past base.
    bool rebuild(Held& h, std::size_t base, std::vector<LogEntry>* after = nullptr);
    // Another process moved first: the store's moves are taken, and the
    // seats' own moves that were refused tried again after them.
    void moved_first(const Store::Append& refused);
    Client* client(std::uint64_t id);
    // "match ID (NAME v NAME)", as the log names a match.
    static std::string describe(const MatchRecord& r);
    std::string describe(const Held& h) const;

    HubOptions options_;
    Store& store_;
    Thinker& thinker_;
    Clock now_;
    Clock wall_;
    std::int64_t next_sweep_ = 0;
    std::int64_t next_prune_ = 0;
    Random& shuffle_;
    LogLine log_;
    Metrics metrics_;
    bool draining_ = false;
    std::function<void(std::function<void()>)> defer_;
    const bool shared_;
    std::optional<std::string> store_trouble_;
    std::string store_reason_;          // the last failure's, said again only when it changes
    bool retrying_ = false;             // a failure now is the outage going on
    std::int64_t store_failed_at_ = 0;  // when the outage began
    std::int64_t store_retry_at_ = 0;
    int store_tries_ = 0;
    bool restore_due_ = false;             // restore() met a failing store
    std::vector<std::string> unfinished_;  // matches whose finish waits to be stored
    // Moves another process's came before, to take again once the store can be read.
    std::vector<Store::Append> late_;
    std::vector<Store::Append> unstored_;
    std::unordered_map<std::string, std::size_t> unstored_at_;  // match -> its place in unstored_
    struct Unsent {
        std::uint64_t client;
        std::string match;
        std::string text;
        bool error = false;  // counted in the metrics once sent
    };
    std::vector<Unsent> unsent_;
    // When each play waiting for the next flush was read: its time in the
    // server ends when what it caused is stored and handed to the sockets.
    std::vector<std::chrono::steady_clock::time_point> plays_read_;
    void plays_done();
    bool flush_due_ = false;
    std::uint64_t next_client_ = 1;
    std::unordered_map<std::uint64_t, std::unique_ptr<Client>> clients_;
    std::unordered_map<std::string, std::unique_ptr<Held>> matches_;
    std::unordered_map<std::string, std::string> codes_;                    // code -> match
    std::unordered_map<std::string, std::pair<std::string, Seat>> tokens_;  // token digest -> seat
    std::unordered_map<std::string, int> per_address_;
    std::unordered_map<std::string, int> matches_by_address_;  // matches held that each address created
    struct Creates {
        double bucket = 0;
        std::int64_t filled_at = 0;
    };
    std::unordered_map<std::string, Creates> creates_;
    // Every engine player made; a worker still thinking keeps one alive after its match.
    std::vector<std::weak_ptr<Opponent>> engine_players_;
    struct Guesses {
        std::int64_t since = 0;
        int count = 0;
    };
    std::unordered_map<std::string, Guesses> guesses_;
};

}  // namespace velvaro::server
