#pragma once
// A store shared by several server processes (PostgreSQL). Each process
// holds in memory only the matches where one of its connections sits, and
// finds the others in the store by code or token; each append is checked
// against the log's length the process held, and the processes learn of
// each other's moves and seats through the store.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/store.h"

namespace velvaro::server {

class SharedStore : public Store {
public:
    SharedStore* shared() override { return this; }

    // Adds each match's entries in one transaction, each only when the
    // store's log of it still ends at base; returns the matches whose log
    // had grown (another process moved first), of which nothing was added.
    virtual std::vector<std::string> append_checked(const std::vector<Append>& batch) = 0;
    // Takes the empty seat 1 only if it is still empty: false when another
    // process seated someone first.
    virtual bool claim_seat(const std::string& match, const std::string& name, const std::string& token_digest) = 0;
    // The open match waiting with that code, or holding that token's seat.
    virtual std::optional<StoredMatch> find_by_code(const std::string& code) = 0;
    virtual std::optional<StoredMatch> find_by_token(const std::string& digest) = 0;
    // The match with its whole log, or its entries after the first n.
    virtual std::optional<StoredMatch> load(const std::string& match) = 0;
    virtual std::vector<LogEntry> entries_after(const std::string& match, std::size_t n) = 0;
    // The length of each listed match's log, for a process that may have
    // missed notices; a match finished or gone is left out.
    virtual std::vector<std::pair<std::string, std::size_t>> versions(const std::vector<std::string>& matches) = 0;

    // --- Where the seats are, for the other processes. A seat's place is
    // held by this process (here) or is away since a time (milliseconds
    // since the epoch). A seat held by a process that died without a word
    // is found away by whoever sweeps next.
    virtual void seat_here(const std::string& match, Seat side) = 0;
    virtual void seat_away(const std::string& match, Seat side, std::int64_t since) = 0;
    struct Away {
        std::string match;
        PerSeat<std::optional<std::int64_t>> since;  // by seat; none: here or never taken
    };
    // Marks away (since now) the seats whose process is gone, telling the
    // others, and returns the open matches with a seat away since before
    // the time, at most limit of them.
    virtual std::vector<Away> sweep_away(std::int64_t now, std::int64_t before, std::size_t limit) = 0;
    // The match is ended for a seat away too long, in one transaction that
    // locks its row: only while its log still ends at base and that seat is
    // still away since before the time; the entries (the seat's leave, or
    // none) are added and the match finished. False when any of that no
    // longer holds (the seat came back, a move came first, another process
    // ended it).
    virtual bool end_away(const std::string& match, std::size_t base, Seat side, std::int64_t before,
                          const std::vector<LogEntry>& entries) = 0;
};

}  // namespace velvaro::server
