#pragma once
// What the tests over real sockets share: a hub serving WebSocket on a
// loopback port from a thread of its own (as velvaro-server runs it, its
// store in memory), a seat on a WebSocket whose every read is bounded, and
// a seat that plays its match to the end with random legal cards.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "play/codec.h"
#include "server/asio.h"
#include "server/pool_thinker.h"
#include "server/secrets.h"
#include "server/sqlite_store.h"
#include "server/ws_server.h"

namespace velvaro::server::testing {

class LoopbackServer {
public:
    explicit LoopbackServer(const HubOptions& options = {}, unsigned think_threads = 1,
                            const ConnectionLimits& limits = {});
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    unsigned short port() const { return port_; }
    // Closes every connection and ends the serving thread and the thinkers.
    void stop();

private:
    boost::asio::io_context io_{1};
    SqliteStore store_{":memory:"};
    PoolThinker thinker_;
    KernelRandom shuffle_;
    Hub hub_;
    WsServer server_;
    unsigned short port_ = 0;
    std::thread serving_;
};

// Every wait is bounded: a read that hears nothing for this long fails the test.
inline constexpr int kReadTimeoutSeconds = 10;

// One seat over a WebSocket; a read that hears nothing in time, or an
// error message, throws.
class SeatClient {
public:
    explicit SeatClient(unsigned short port) { connect(port); }
    void connect(unsigned short port);
    void send(const std::string& text);
    // Drops the connection as a lost network does, without a close frame.
    void drop();
    ToSeat read();
    template <class T>
    T read_until() {
        for (;;)
            if (ToSeat m = read(); std::holds_alternative<T>(m)) return std::get<T>(m);
    }
    // hello, with a token to resume; returns the token.
    std::string hello(const std::string& name, const std::string& token = {});

private:
    boost::asio::io_context io_;
    std::unique_ptr<boost::beast::websocket::stream<boost::asio::ip::tcp::socket>> ws_;
};

// Plays a seat's match to match_end with random legal cards; before a given play (counted from 1) it calls
// interrupt, which may move the seat elsewhere, and plays on from what it
// is told there. on_message sees every message read. Returns the winner
// as the seat saw it.
Who play_to_the_end(SeatClient& seat, unsigned seed, int interrupt_at = 0, const std::function<void()>& interrupt = {},
                    const std::function<void(const ToSeat&)>& on_message = {});

}  // namespace velvaro::server::testing
