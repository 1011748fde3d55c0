/*
 * Keeps one PostgreSQL connection listening for moves and hands each notice it can read to a
 * callback. listen opens the connection and arms wait; wait calls read once the socket is
 * readable, and read drains what came and arms wait again. An error on the socket or in reading
 * goes through failed, which drops the connection and has retry call listen after a pause. Once
 * stop has set stopped_, the handlers start no further round.
 */
#include "server/match_bus.h"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace velvaro::server {

std::chrono::milliseconds MatchBus::default_backoff(int attempt) {
    // The shift is held to 0 to 6, so a long outage cannot overflow it: attempt 1 gives 100 ms,
    // attempt 6 gives 3200, and from attempt 7 on 6400 is cut to 5000.
    return std::chrono::milliseconds(std::min(5000, 100 << std::clamp(attempt - 1, 0, 6)));
}

MatchBus::MatchBus(boost::asio::io_context& io, std::string conninfo, Heard heard, Said lost,
                   std::function<void()> back, Backoff backoff)
    : io_(io), conninfo_(std::move(conninfo)), socket_(io), pause_(io), heard_(std::move(heard)),
      lost_(std::move(lost)), back_(std::move(back)), backoff_(std::move(backoff)) {
    // A database down at the start is waited for, as one lost later is.
    try {
        listen();
    } catch (const std::exception& e) {
        lost_(e.what());
        retry();
    }
}

MatchBus::~MatchBus() { stop(); }

void MatchBus::stop() {
    stopped_ = true;
    boost::system::error_code ec;
    pause_.cancel();
    socket_.cancel(ec);
    socket_.close(ec);
}

int MatchBus::backend_pid() const { return conn_ ? PQbackendPID(conn_->db) : 0; }

void MatchBus::listen() {
    boost::system::error_code ignored;
    socket_.close(ignored);
    conn_.reset();
    auto conn = std::make_unique<PgConnection>(conninfo_);
    PGresult* r = PQexec(conn->db, (std::string("LISTEN ") + kMovesChannel).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok) throw std::runtime_error(std::string("cannot listen for moves: ") + PQerrorMessage(conn->db));
    if (PQsetnonblocking(conn->db, 1) != 0)
        throw std::runtime_error("cannot make the listening connection non-blocking");
    // The descriptor owns a copy of libpq's socket, which libpq closes itself.
    const int fd = ::dup(PQsocket(conn->db));
    if (fd < 0) throw std::runtime_error("cannot watch the listening connection");
    socket_.assign(fd);
    // Kept only once the steps above worked: when one throws, conn_ stays empty and backend_pid
    // gives 0.
    conn_ = std::move(conn);
    wait();
}

void MatchBus::wait() {
    socket_.async_wait(boost::asio::posix::stream_descriptor::wait_read, [this](boost::system::error_code ec) {
        if (stopped_ || ec == boost::asio::error::operation_aborted) return;
        if (ec) return failed("the connection that listens for moves failed: " + ec.message());
        read();
    });
}

void MatchBus::read() {
    if (!PQconsumeInput(conn_->db))
        return failed(std::string("the connection that listens for moves failed: ") + PQerrorMessage(conn_->db));
    // Drained to the end before waiting again: notices libpq has already read in would not make
    // the socket readable.
    while (PGnotify* n = PQnotifies(conn_->db)) {
        const std::optional<MatchNotice> notice = read_notice(n->extra ? n->extra : "");
        PQfreemem(n);
        if (notice) heard_(*notice);
        if (stopped_) return;
    }
    wait();
}

void MatchBus::failed(const std::string& why) {
    lost_(why);
    // lost_ may have called stop, and then no new try is set.
    if (stopped_) return;
    boost::system::error_code ignored;
    socket_.close(ignored);
    conn_.reset();
    retry();
}

void MatchBus::retry() {
    pause_.expires_after(backoff_(++attempt_));
    pause_.async_wait([this](boost::system::error_code ec) {
        if (ec || stopped_) return;
        try {
            listen();
        } catch (const std::exception& e) {
            lost_(e.what());
            if (!stopped_) retry();
            return;
        }
        attempt_ = 0;
        // What was stored while nobody listened is read from the store.
        back_();
    });
}

}  // namespace velvaro::server
