#pragma once
// Where matches are kept so that nothing is lost: a match's record and its
// log. The server writes every entry before it sends the messages the entry
// causes, so a seat never sees a move the store does not hold. A store
// that cannot read or write now (its database down, its disk full or
// read-only) throws StoreError: the hub keeps what waits in memory, tells
// nobody of it, refuses new matches and moves, and tries again later.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/match_log.h"

namespace velvaro::server {

// The store cannot do what it was asked now; it may later.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct StoredMatch {
    MatchRecord record;
    std::vector<LogEntry> log;
    // A shared store's seats away from every process, by seat: since when
    // (milliseconds since the epoch); none when held somewhere, or never taken.
    PerSeat<std::optional<std::int64_t>> away_since;
};

class Store {
public:
    virtual ~Store() = default;
    // False, and nothing stored, when an open match holds the record's code
    // already (two processes drew the same one): the caller draws again.
    virtual bool create(const MatchRecord& record) = 0;
    // A friend takes the empty seat 1.
    virtual void seat(const std::string& match, const std::string& name, const std::string& token_digest) = 0;
    // Adds entries to the match's log, all or none, after the count it holds.
    virtual void append(const std::string& match, const std::vector<LogEntry>& entries) = 0;
    // The entries of many matches at once, all or none: one commit for all
    // the moves the server took in one turn of its loop.
    using Batch = std::vector<std::pair<std::string, std::vector<LogEntry>>>;
    virtual void append_all(const Batch& batch) {
        for (const auto& [match, entries] : batch) append(match, entries);
    }
    // The match is over for good (given up, or left by both seats): it is
    // no longer brought back at start-up.
    virtual void finish(const std::string& match) = 0;
    // Every match not finished, with its log, for a server that starts.
    virtual std::vector<StoredMatch> open_matches() = 0;
    // Throws StoreError unless the store can be written now (a database
    // reached again, a disk that takes a write): asked before the hub
    // tries again what waits.
    virtual void check() {}
    // Forgets the matches that finished before the time (milliseconds since
    // the epoch, the store's own clock stamps each finish), logs and all, a
    // bounded number at once; returns how many went.
    virtual std::size_t prune(std::int64_t) { return 0; }

    // --- A store shared by several server processes (PostgreSQL). Each
    // process holds in memory only the matches where one of its connections
    // sits, and finds the others in the store by code or token.
    virtual bool shared() const { return false; }
    // Entries of one match to add after the base entries the process holds.
    struct Append {
        std::string match;
        std::size_t base = 0;
        std::vector<LogEntry> entries;
    };
    // Adds each match's entries in one transaction, each only when the
    // store's log of it still ends at base; returns the matches whose log
    // had grown (another process moved first), of which nothing was added.
    virtual std::vector<std::string> append_checked(const std::vector<Append>& batch) {
        Batch plain;
        for (const Append& a : batch) plain.emplace_back(a.match, a.entries);
        append_all(plain);
        return {};
    }
    // Takes the empty seat 1 only if it is still empty: false when another
    // process seated someone first.
    virtual bool claim_seat(const std::string& match, const std::string& name, const std::string& token_digest) {
        seat(match, name, token_digest);
        return true;
    }
    // The open match waiting with that code, or holding that token's seat.
    virtual std::optional<StoredMatch> find_by_code(const std::string&) { return std::nullopt; }
    virtual std::optional<StoredMatch> find_by_token(const std::string&) { return std::nullopt; }
    // The match with its whole log, or its entries after the first n.
    virtual std::optional<StoredMatch> load(const std::string&) { return std::nullopt; }
    virtual std::vector<LogEntry> entries_after(const std::string&, std::size_t) { return {}; }
    // The length of each listed match's log, for a process that may have
    // missed notices; a match finished or gone is left out.
    virtual std::vector<std::pair<std::string, std::size_t>> versions(const std::vector<std::string>&) { return {}; }

    // --- Where the seats are, for the other processes. A seat's place is
    // held by this process (here) or is away since a time (milliseconds
    // since the epoch). A seat held by a process that died without a word
    // is found away by whoever sweeps next.
    virtual void seat_here(const std::string&, Seat) {}
    virtual void seat_away(const std::string&, Seat, std::int64_t) {}
    struct Away {
        std::string match;
        PerSeat<std::optional<std::int64_t>> since;  // by seat; none: here or never taken
    };
    // Marks away (since now) the seats whose process is gone, telling the
    // others, and returns the open matches with a seat away since before
    // the time, at most limit of them.
    virtual std::vector<Away> sweep_away(std::int64_t, std::int64_t, std::size_t) { return {}; }
    // The match is ended for a seat away too long, in one transaction that
    // locks its row: only while its log still ends at base and that seat is
    // still away since before the time; the entries (the seat's leave, or
    // none) are added and the match finished. False when any of that no
    // longer holds (the seat came back, a move came first, another process
    // ended it).
    virtual bool end_away(const std::string&, std::size_t, Seat, std::int64_t, const std::vector<LogEntry>&) {
        return false;
    }
};

// The store a --store argument names: a path of an SQLite file, or a
// postgresql:// address (see PostgresStore for where its password comes from).
std::unique_ptr<Store> open_store(const std::string& where);

}  // namespace velvaro::server
