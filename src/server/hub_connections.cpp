/*
 * Keeps the open connections by id beside a count for each address, and meters messages with a
 * token bucket. open() and remove() change both maps together, so the count matches what is open.
 * fill() has to run before charge(), which spends only what the bucket already holds. Messages go
 * out through the connection's Peer, with errors counted on the way.
 */
#include "server/hub_connections.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "play/codec.h"

namespace velvaro::server {

std::uint64_t Connections::open(Peer& peer, const std::string& address, std::int64_t now) {
    int& count = per_address_[address];
    if (count >= options_.per_address) {
        ++metrics_.refused_connections_total;
        return 0;
    }
    ++count;
    auto c = std::make_unique<Connection>();
    c->id = next_id_++;
    c->peer = &peer;
    c->address = address;
    c->opened = c->filled_at = now;
    // A new connection starts with a full bucket, so it can send its whole burst at once.
    c->bucket = options_.burst;
    const std::uint64_t id = c->id;
    connections_.emplace(id, std::move(c));
    ++metrics_.connections_total;
    return id;
}

Connection* Connections::find(std::uint64_t id) {
    const auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : it->second.get();
}

std::unique_ptr<Connection> Connections::remove(std::uint64_t id) {
    const auto it = connections_.find(id);
    if (it == connections_.end()) return nullptr;
    std::unique_ptr<Connection> c = std::move(it->second);
    connections_.erase(it);
    // The address is read from c, which was moved out of the map and outlives the erase. An entry
    // that reaches zero is dropped, so departed addresses take no room.
    if (--per_address_[c->address] <= 0) per_address_.erase(c->address);
    return c;
}

std::vector<std::uint64_t> Connections::silent(std::int64_t now) const {
    std::vector<std::uint64_t> out;
    for (const auto& [id, c] : connections_)
        if (!c->said_hello && now - c->opened >= options_.hello_ms) out.push_back(id);
    return out;
}

// At 10 messages a second, 500 ms add 5 tokens.
void Connections::fill(Connection& c, std::int64_t now) const {
    // A bucket that fills at the steady rate up to the burst.
    c.bucket = std::min(options_.burst,
                        c.bucket + static_cast<double>(now - c.filled_at) * options_.messages_per_second / 1000.0);
    c.filled_at = now;
}

Connections::Rate Connections::charge(Connection& c) const {
    // Taken messages do not lower the refused count, so refusals add up even when they are spread
    // out.
    if (c.bucket < 1) return ++c.refused >= options_.refused_before_close ? Rate::flooding : Rate::refused;
    c.bucket -= 1;
    return Rate::taken;
}

void Connections::send(Connection& c, const ToSeat& message) {
    if (std::holds_alternative<to_seat::Error>(message)) ++metrics_.errors_total;
    c.peer->send(encode(message));
}

void Connections::error(Connection& c, ErrorCode code, std::string message) {
    send(c, to_seat::Error{ProtocolError{code, std::move(message)}});
}

void Connections::send_text(Connection& c, const std::string& text, bool is_error) {
    if (is_error) ++metrics_.errors_total;
    c.peer->send(text);
}

}  // namespace velvaro::server
