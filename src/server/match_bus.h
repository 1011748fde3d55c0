#pragma once
// How a server process hears of what other processes store in a shared
// PostgreSQL store: a connection of its own that LISTENs on the moves'
// channel, its socket watched by the server's Asio loop, so that nothing
// waits on it or spins. A notice names a match and either the version its
// log reached, a seat that left or came back, or the match's end.
//
// A lost connection (the database restarted, the backend was ended) is
// opened again after a growing pause; notices sent meanwhile are lost, so
// once listening again the bus says so and the server catches up from the
// store.
#include <chrono>
#include <functional>
#include <string>

#include "server/asio.h"
#include "server/match_notice.h"
#include "server/postgres_store.h"

namespace velvaro::server {

class MatchBus {
public:
    using Heard = std::function<void(const MatchNotice&)>;
    using Said = std::function<void(const std::string& what)>;
    // The pause before the attempt-th try to listen again (from 1).
    using Backoff = std::function<std::chrono::milliseconds(int attempt)>;
    // Listens at once, or, when it cannot (the database is down), says
    // why through lost and tries again after the backoff. heard gets each
    // notice; lost says why listening stopped; back is called once
    // listening again, when notices may have been missed. All on io's thread.
    MatchBus(boost::asio::io_context& io, std::string conninfo, Heard heard, Said lost, std::function<void()> back,
             Backoff backoff = default_backoff);
    ~MatchBus();
    MatchBus(const MatchBus&) = delete;
    MatchBus& operator=(const MatchBus&) = delete;
    void stop();
    // The PostgreSQL backend that listens now.
    int backend_pid() const;

    // 100 ms, doubled each try up to 5 s.
    static std::chrono::milliseconds default_backoff(int attempt);

private:
    void listen();
    void wait();
    void read();
    void failed(const std::string& why);
    void retry();

    boost::asio::io_context& io_;
    std::string conninfo_;
    std::unique_ptr<PgConnection> conn_;
    boost::asio::posix::stream_descriptor socket_;
    boost::asio::steady_timer pause_;
    Heard heard_;
    Said lost_;
    std::function<void()> back_;
    Backoff backoff_;
    int attempt_ = 0;
    bool stopped_ = false;
};

}  // namespace velvaro::server
