#pragma once
// Where matches are kept so that nothing is lost: a match's record and its
// log. The server writes every entry before it sends the messages the entry
// causes, so a seat never sees a move the store does not hold. A store
// that fails to write throws; the server then stops rather than go on with
// a match it could not rebuild.
#include <memory>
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
};

// The store a --store argument names: a path of an SQLite file, or a
// postgresql:// address.
std::unique_ptr<Store> open_store(const std::string& where);

}  // namespace velvaro::server
