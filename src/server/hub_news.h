#pragma once
// A hub's news from the other processes that share its store (PostgreSQL):
// their moves, which a match held here catches up with; where their seats
// are; the matches they ended; and the moves of this process refused
// because another moved first. It also sweeps the store for seats whose
// process is gone, and ends a match whose seat stayed away too long.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/hub_matches.h"
#include "server/hub_options.h"
#include "server/hub_store_keeper.h"
#include "server/shared_store.h"

namespace velvaro::server {

class OtherProcesses {
public:
    // What the news asks of the hub.
    class Routes {
    public:
        virtual ~Routes() = default;
        // Stores what the match logged, sends what it said, and sets its
        // clock and its computer player going.
        virtual void settle(HeldMatch& h) = 0;
        // Leaves memory: its seats' codes and tokens are forgotten here.
        virtual void forget(HeldMatch& h) = 0;
        virtual void tell(std::uint64_t client, const ToSeat& message) = 0;
    };

    OtherProcesses(const HubOptions& options, SharedStore& store, Matches& matches, StoreKeeper& keeper,
                   MillisecondClock now, LogLine log, Routes& routes)
        : options_(options), store_(store), matches_(matches), keeper_(keeper), now_(std::move(now)),
          log_(std::move(log)), routes_(routes) {}

    SharedStore& store() { return store_; }

    // Another process stored match's log up to version entries: a match
    // held here catches up and tells its seats.
    void heard(const std::string& match, std::size_t version);
    // Another process's seat of a match dropped (here false) or came back.
    void heard_seat(const std::string& match, Seat side, bool here);
    // Another process ended the match for a seat gone too long.
    void heard_end(const std::string& match);
    // Notices may have been missed: every match held here catches up.
    void catch_up_all();
    // The store's moves are taken, and the seats' own moves that were
    // refused tried again after them. Throws StoreError.
    void moved_first(const Store::Append& refused);
    // The seats held here claimed again (a connection opened again is
    // another backend). Throws StoreError.
    void claim_seats_here();
    // The store's sweep for seats away, at most once a second (wall clock):
    // a match with a seat away since before the resume time is given to
    // the seat that stayed, or ended, here if no other process does it
    // first. Throws StoreError.
    void sweep_if_due(std::int64_t wall);

private:
    // heard(), the store read.
    void catch_up(const std::string& match, std::size_t version);
    // See Matches::rebuild; a match the store no longer holds, or whose
    // log does not replay, leaves memory.
    bool rebuild(HeldMatch& h, std::size_t base, std::vector<LogEntry>* after = nullptr);
    void end_away(const SharedStore::Away& away, std::int64_t before);

    const HubOptions& options_;
    SharedStore& store_;
    Matches& matches_;
    StoreKeeper& keeper_;
    MillisecondClock now_;
    LogLine log_;
    Routes& routes_;
    std::int64_t next_sweep_ = 0;
};

}  // namespace velvaro::server
