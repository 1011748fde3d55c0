#pragma once
// The hub's own records of a connection and of a match it holds, shared by
// the files that make up the hub (connections, seats, the store, the clock).
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "server/hub.h"

namespace velvaro::server {

struct Hub::Client {
    std::uint64_t id = 0;
    Peer* peer = nullptr;
    std::string address;
    std::int64_t opened = 0;
    bool said_hello = false;
    std::string name = "Player";
    std::string token_digest;
    // Token bucket of the rate limit.
    double bucket = 0;
    std::int64_t filled_at = 0;
    int refused = 0;
    // The match's log size at this seat's last hint and next that the rate
    // limit did not count: one of each a position is the normal course.
    std::size_t hint_at = SIZE_MAX;
    std::size_t next_at = SIZE_MAX;
    // The seat it holds, if any.
    std::string match;
    Seat side = Seat{0};
};

struct Hub::Held {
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

}  // namespace velvaro::server
