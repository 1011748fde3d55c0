#pragma once
// How a server process hears of the moves other processes store in a
// shared PostgreSQL store: a connection of its own that LISTENs on the
// moves' channel, its socket watched by the server's Asio loop, so that
// nothing waits on it or spins. Each notification names a match and the
// version its log reached; the hub catches up the matches it holds.
#include <functional>
#include <string>

#include "server/asio.h"
#include "server/postgres_store.h"

namespace velvaro::server {

class MatchBus {
public:
    using Heard = std::function<void(const std::string& match, std::size_t version)>;
    using Lost = std::function<void(const std::string& why)>;
    // Listens at once (throws when it cannot); heard and lost are called on io's thread.
    MatchBus(boost::asio::io_context& io, const std::string& conninfo, Heard heard, Lost lost);
    ~MatchBus();
    MatchBus(const MatchBus&) = delete;
    MatchBus& operator=(const MatchBus&) = delete;
    void stop();

private:
    void wait();
    void read();

    PgConnection conn_;
    boost::asio::posix::stream_descriptor socket_;
    Heard heard_;
    Lost lost_;
    bool stopped_ = false;
};

}  // namespace velvaro::server
