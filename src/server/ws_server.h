#pragma once
// The server's sockets: one listener that answers HTTP on /healthz and
// /metrics and takes WebSocket connections on /ws, each handed to the hub.
// It all runs on the io_context's one thread, the hub's thread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "server/asio.h"
#include "server/hub.h"
#include "server/static_files.h"

namespace velvaro::server {

class WsSession;

// How many connections are kept at once. A connection is waiting from its
// accept until its HTTP request is read whole: a flood of connections that
// never say a word holds these places only. Past its request, a WebSocket
// has the hub's time to say hello, within its address's share.
struct ConnectionLimits {
    // Every connection open. One more closes a waiting connection to make
    // room; when none is waiting it is answered 503 and closed at once.
    std::size_t connections = 10'000;
    // The waiting ones: a newcomer beyond closes the oldest of those from
    // the address that holds the most of them, so a flood of silent
    // connections holds no more than this, its own places churn, and a
    // seat from elsewhere finishing its handshake is left alone. Enough for
    // the seats of a few thousand matches coming back at once after a
    // restart, whose requests may come a little after their connections.
    std::size_t waiting = 4'096;
};

class WsServer {
public:
    // Listens at once; throws when the address cannot be taken.
    WsServer(boost::asio::io_context& io, Hub& hub, const boost::asio::ip::tcp::endpoint& at,
             ConnectionLimits limits = {});
    ~WsServer();
    unsigned short port() const { return port_; }
    // Stops listening and closes every connection (the seats may come back
    // to another process, or to this one started again).
    void stop();

    // For the sessions.
    Hub& hub() { return hub_; }
    void forget(WsSession* s);
    // The waiting session numbered serial has its request read whole, or is gone.
    void settled(std::uint64_t serial);
    bool stopping() const { return stopping_; }
    // The connections' own counters, in the Prometheus text format.
    std::string metrics_text() const;
    // The web table's files, answered at every other path; none by default.
    void serve_web(const StaticFiles* files) { web_ = files; }
    const StaticFiles* web() const { return web_; }

private:
    void accept();
    // A new connection, kept or answered: over the limits the oldest
    // waiting connection goes, or the new one is refused.
    void admit(boost::asio::ip::tcp::socket socket);
    // Answers 503 at once and lets the connection go.
    void refuse(boost::asio::ip::tcp::socket socket);
    struct Refused;
    void drain(std::uint64_t key);

    boost::asio::io_context& io_;
    Hub& hub_;
    boost::asio::ip::tcp::acceptor acceptor_;
    // After an accept that failed for want of files or memory: a pause,
    // rather than a loop that fails again at once.
    boost::asio::steady_timer accept_pause_;
    unsigned short port_ = 0;
    ConnectionLimits limits_;
    std::unordered_set<WsSession*> sessions_;
    // The waiting sessions by their serial, with their address; those of
    // each address, oldest first; and the addresses by how many they hold.
    std::map<std::uint64_t, std::pair<WsSession*, std::string>> waiting_;
    std::unordered_map<std::string, std::map<std::uint64_t, WsSession*>> waiting_from_;
    std::set<std::pair<std::size_t, std::string>> crowded_;
    std::uint64_t next_serial_ = 1;
    // The refused connections whose own bytes are read until they close.
    std::map<std::uint64_t, std::unique_ptr<Refused>> refused_;
    std::uint64_t refused_total_ = 0, evicted_total_ = 0, accept_failures_total_ = 0;
    bool stopping_ = false;
    const StaticFiles* web_ = nullptr;
};

// The process's resident memory in kilobytes, from /proc.
long resident_kb();

}  // namespace velvaro::server
