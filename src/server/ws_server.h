#pragma once
// The server's sockets: one listener that answers HTTP on /healthz and
// /metrics and takes WebSocket connections on /ws, each handed to the hub.
// It all runs on the io_context's one thread, the hub's thread.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include "server/asio.h"
#include "server/hub.h"
#include "server/request_rules.h"
#include "server/static_files.h"

namespace velvaro::server {

class WsSession;

class WsServer {
public:
    // What a listener answers: the seats' listener everything; the metrics
    // listener (--metrics-listen) /metrics and /healthz alone.
    enum class Role : std::uint8_t { seats, metrics };

    // Listens at once; throws when the address cannot be taken.
    WsServer(boost::asio::io_context& io, Hub& hub, const boost::asio::ip::tcp::endpoint& at, Role role = Role::seats);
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
    void forget(WsSession* s) { sessions_.erase(s); }
    bool stopping() const { return stopping_; }
    // The web table's files, answered at every other path; none by default.
    void serve_web(const StaticFiles* files) { web_ = files; }
    const StaticFiles* web() const { return web_; }

private:
    void accept();

    boost::asio::io_context& io_;
    Hub& hub_;
    boost::asio::ip::tcp::acceptor acceptor_;
    unsigned short port_ = 0;
    std::unordered_set<WsSession*> sessions_;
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
