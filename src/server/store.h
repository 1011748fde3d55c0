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

class SharedStore;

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

    // The entries of one match to add after the base entries the process
    // holds: what the hub stores in one commit, a match at a time.
    struct Append {
        std::string match;
        std::size_t base = 0;
        std::vector<LogEntry> entries;
    };

    // The store's part that several server processes share, when it is one
    // (PostgreSQL): null for a store of one process's own.
    virtual SharedStore* shared() { return nullptr; }
};

// The store a --store argument names: a path of an SQLite file, or a
// postgresql:// address (see PostgresStore for where its password comes from).
std::unique_ptr<Store> open_store(const std::string& where);

}  // namespace velvaro::server
