#pragma once
// The hub's connections: who is connected, from where, and what each may
// send. A connection counts against its address's share, has a time to say
// hello, and spends a token bucket for each message the rate limit counts.
// Nothing here knows a match: a connection names the seat it holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "play/messages.h"
#include "server/hub_options.h"
#include "server/metrics.h"

namespace velvaro::server {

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

struct Connection {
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

class Connections {
public:
    Connections(const HubOptions& options, Metrics& metrics) : options_(options), metrics_(metrics) {}

    // A new connection from address, opened now; 0 when that address has too many open.
    std::uint64_t open(Peer& peer, const std::string& address, std::int64_t now);
    Connection* find(std::uint64_t id);
    // Forgets the connection and gives it back (null when it is not known).
    std::unique_ptr<Connection> remove(std::uint64_t id);
    std::size_t size() const { return connections_.size(); }
    // Those that have not said hello within the time.
    std::vector<std::uint64_t> silent(std::int64_t now) const;

    // The rate limit's bucket filled for the time since it last was.
    void fill(Connection& c, std::int64_t now) const;
    enum class Rate : std::uint8_t { taken, refused, flooding };
    // A message the rate limit counts: taken (and paid for), refused, or
    // refused once too often (the connection is to be closed).
    Rate charge(Connection& c) const;

    // Counted in the metrics when it is an error.
    void send(Connection& c, const ToSeat& message);
    void error(Connection& c, ErrorCode code, std::string message);
    // Text encoded earlier (held until what caused it was stored).
    void send_text(Connection& c, const std::string& text, bool is_error);

private:
    const HubOptions& options_;
    Metrics& metrics_;
    std::uint64_t next_id_ = 1;
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    std::unordered_map<std::string, int> per_address_;
};

}  // namespace velvaro::server
