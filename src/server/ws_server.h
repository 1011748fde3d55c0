#pragma once
// The server's sockets: one listener that answers HTTP on /healthz and
// /metrics and takes WebSocket connections on /ws, each handed to the hub.
// It all runs on the io_context's one thread, the hub's thread.
#include <memory>
#include <string>
#include <unordered_set>

#include "server/asio.h"
#include "server/hub.h"
#include "server/static_files.h"

namespace velvaro::server {

class WsSession;

class WsServer {
public:
    // Listens at once; throws when the address cannot be taken.
    WsServer(boost::asio::io_context& io, Hub& hub, const boost::asio::ip::tcp::endpoint& at);
    ~WsServer();
    unsigned short port() const { return port_; }
    // Stops listening and closes every connection (the seats may come back
    // to another process, or to this one started again).
    void stop();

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
    bool stopping_ = false;
    const StaticFiles* web_ = nullptr;
};

// The process's resident memory in kilobytes, from /proc.
long resident_kb();

}  // namespace velvaro::server
