#pragma once
// Where matches are kept so that nothing is lost: a match's record and its
// log. The server writes every entry before it sends the messages the entry
// causes, so a seat never sees a move the store does not hold. A store
// that fails to write throws; the server then stops rather than go on with
// a match it could not rebuild.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/match_log.h"

namespace velvaro::server {

struct StoredMatch {
    MatchRecord record;
    std::vector<LogEntry> log;
};

class Store {
public:
    virtual ~Store() = default;
    virtual void create(const MatchRecord& record) = 0;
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
};

// The store a --store argument names: a path of an SQLite file, or a
// postgresql:// address (see PostgresStore for where its password comes from).
std::unique_ptr<Store> open_store(const std::string& where);

}  // namespace velvaro::server
