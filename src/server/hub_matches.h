#pragma once
// The matches a hub holds, with their clocks and their computer players:
// each match by its id, the codes friends join by and the seats' tokens.
// A match's clock runs for the awaited seat, stops while that seat is away
// and plays a card for it once the move time is out; a match against the
// computer has its player think off the hub's thread. Nothing here sends:
// what a match says goes out through the hub, once stored.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rules/random.h"
#include "server/hub_options.h"
#include "server/metrics.h"
#include "server/server_match.h"
#include "server/store.h"
#include "server/thinker.h"

namespace velvaro::server {

struct HeldMatch {
    std::unique_ptr<ServerMatch> match;
    PerSeat<std::uint64_t> client{};           // 0: nobody connected there
    PerSeat<std::int64_t> away_since{-1, -1};  // -1: here (or a computer)
    std::int64_t deadline = -1;                // the awaited side's move clock
    // The time the awaited seat had left when its clock stopped as it went
    // away (-1: the clock is not stopped), and whether it has been given a
    // whole move time again in this move already.
    std::int64_t paused_ms = -1;
    bool clock_renewed = false;
    // How long the awaited seat has been away in this move before its
    // present absence: the resume time counts them together, so a seat
    // that drops again and again cannot hold the other up for ever.
    std::int64_t away_in_move_ms = 0;
    // The address that created the match (empty for one taken from the store).
    std::string address;
    std::shared_ptr<Opponent> computer;
    std::shared_ptr<std::atomic<bool>> think_cancelled;  // of the move being thought
    ThinkLane lane = ThinkLane::costly;
    bool thinking = false;
    // The plays made in the round of the computer's last view: fewer in a
    // view means a new round, which the player is told of.
    int plays_seen = 0;
};

class Matches {
public:
    // answered hears a computer player's place (-1: called off) for the
    // match with that id at that log size, on the hub's thread.
    using Answered = std::function<void(const std::string& id, std::size_t at, int place)>;
    Matches(const HubOptions& options, Thinker& thinker, Random& shuffle, MillisecondClock now, LogLine log);

    HeldMatch* find(const std::string& id);
    std::size_t size() const { return held_.size(); }
    std::vector<std::string> ids() const;
    // The seats connected here, by match.
    std::vector<std::pair<std::string, Seat>> seats_here() const;

    // A match of this hub's: its turns timed by the move time.
    std::unique_ptr<ServerMatch> make(MatchRecord record) const;
    // A new match, created by address (its computer player made if it has one).
    HeldMatch& hold(std::unique_ptr<ServerMatch> match, const std::string& address);
    // A match of the store taken into memory, its seats away until they
    // come back with their tokens; null when its log does not replay. With
    // a shared store, a seat held by another process is not away here.
    HeldMatch* adopt(StoredMatch stored, bool shared);
    // h's match made again from the store's copy: the first base entries
    // told to nobody (its seats were told of them), the rest told to its
    // seats. after, when given, gets the stored entries past base. False
    // (and h unchanged) when the store's log does not replay.
    bool rebuild(HeldMatch& h, const StoredMatch& stored, std::size_t base, std::vector<LogEntry>* after);
    // Leaves memory with its codes and tokens; gives back the connections
    // that held its seats and the address that created it.
    struct Forgotten {
        PerSeat<std::uint64_t> clients{};
        std::string address;
    };
    Forgotten forget(HeldMatch& h);

    // The code a friend joins by, and the seats' tokens.
    bool code_taken(const std::string& code) const { return codes_.count(code) > 0; }
    void open_code(const std::string& code, const std::string& match) { codes_[code] = match; }
    HeldMatch* by_code(const std::string& code);
    void seat_token(const std::string& digest, const std::string& match, Seat side) { tokens_[digest] = {match, side}; }
    // The match and side a token's digest holds, if held here.
    const std::pair<std::string, Seat>* token(const std::string& digest) const;

    // --- The clock.
    // What the match's messages since the last call did to its clock: a
    // new turn starts a whole move time.
    void moved(HeldMatch& h, bool new_turn);
    // The time the awaited seat has left, if its clock runs.
    std::optional<std::int64_t> clock_left(const HeldMatch& h) const;
    // A seat went away: its clock stops; with nobody left to play against,
    // the computer's thought is called off and its player let go.
    void rest(HeldMatch& h);
    // The awaited seat came back: its clock goes on, with the whole move
    // time the first time in a move.
    void wake_clock(HeldMatch& h, Seat side);
    bool nobody_here(const HeldMatch& h) const;
    // The clocks stood still for down ms (the store failed): each gets it back.
    void shift_clocks(std::int64_t down);
    // The matches whose awaited seat is out of time now.
    std::vector<std::string> out_of_time(std::int64_t now) const;
    // The matches with a seat away for the resume time or longer.
    std::vector<std::string> gone(std::int64_t now) const;
    // That seat (the computer's, if both are); the awaited seat's earlier
    // absences in this move count too.
    std::optional<Seat> gone_side(const HeldMatch& h, std::int64_t now) const;
    // The awaited seat is out of time: a card is played for it. True when
    // the match moved (and is to be settled).
    bool play_for_late(HeldMatch& h, Metrics& metrics);

    // --- The computer players.
    void on_answer(Answered answered) { answered_ = std::move(answered); }
    // Its player thinks when it is its turn and somebody plays against it;
    // an engine's program ends with its match.
    void think(HeldMatch& h);
    // A computer's place came: false when it is for a position gone by (the
    // match is left as it is); true when it moved the match or was called
    // off, and the match is to be settled.
    bool answered(HeldMatch& h, std::size_t at, int place, Metrics& metrics);
    bool is_engine(const std::string& name) const;
    // Engine players alive now (each runs its program, or will at its first move).
    std::size_t engines_running();

    // "match ID (NAME v NAME)", as the log names a match.
    static std::string describe(const MatchRecord& r);
    static std::string describe(const HeldMatch& h) { return describe(h.match->record()); }

private:
    // The computer player of h's match, made afresh (the standard one for a
    // name this server does not have, as after a restart without its engine).
    void make_computer(HeldMatch& h);

    const HubOptions& options_;
    Thinker& thinker_;
    Random& shuffle_;
    MillisecondClock now_;
    LogLine log_;
    Answered answered_;
    std::unordered_map<std::string, std::unique_ptr<HeldMatch>> held_;
    std::unordered_map<std::string, std::string> codes_;                    // code -> match
    std::unordered_map<std::string, std::pair<std::string, Seat>> tokens_;  // token digest -> seat
    // Every engine player made; a worker still thinking keeps one alive after its match.
    std::vector<std::weak_ptr<Opponent>> engine_players_;
};

}  // namespace velvaro::server
