#pragma once
// The server's sockets: one listener that answers HTTP on /healthz and
// /metrics and takes WebSocket connections on /ws, each handed to the hub.
// It all runs on the io_context's one thread, the hub's thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "server/asio.h"
#include "server/hub.h"
#include "server/request_rules.h"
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
    // What a listener answers: the seats' listener everything; the metrics
    // listener (--metrics-listen) /metrics and /healthz alone.
    enum class Role : std::uint8_t { seats, metrics };

    // Listens at once; throws when the address cannot be taken.
    WsServer(boost::asio::io_context& io, Hub& hub, const boost::asio::ip::tcp::endpoint& at,
             ConnectionLimits limits = {}, Role role = Role::seats);
    ~WsServer();
    unsigned short port() const { return port_; }
    // Stops listening and closes every connection (the seats may come back
    // to another process, or to this one started again).
    void stop();
    // Closes the seats' connections and refuses new ones with 503, while
    // the listener goes on answering HTTP (/healthz says 503 draining), so
    // a load balancer sees the process leave before it is gone.
    void drain();

    // Which browsers' requests are taken, and whom to trust for a
    // client's address; by default no proxy, and no origin but the server's own.
    void set_rules(RequestRules rules) { rules_ = std::move(rules); }
    const RequestRules& rules() const { return rules_; }
    // The seats' listener answers /metrics to loopback clients not behind a
    // proxy (the default), or to nobody (when a metrics listener serves it).
    void serve_metrics_to_loopback(bool yes) { metrics_to_loopback_ = yes; }
    bool metrics_to_loopback() const { return metrics_to_loopback_; }
    Role role() const { return role_; }
    // Where refused requests are said; a few lines, not one a request.
    void set_log(std::function<void(const std::string&)> log) { log_ = std::move(log); }
    void refused(const std::string& why);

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
    void read_refused(std::uint64_t key);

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
    bool stopping_ = false;  // draining or stopped: /healthz says 503
    bool closed_ = false;    // no longer listening
    const StaticFiles* web_ = nullptr;
    Role role_;
    RequestRules rules_;
    bool metrics_to_loopback_ = true;
    std::function<void(const std::string&)> log_;
    std::set<std::string> refusals_said_;
};

// The process's resident memory in kilobytes, from /proc.
long resident_kb();

}  // namespace velvaro::server
