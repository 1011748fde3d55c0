#include "server/match_bus.h"

#include <unistd.h>

#include <stdexcept>

namespace velvaro::server {

MatchBus::MatchBus(boost::asio::io_context& io, const std::string& conninfo, Heard heard, Lost lost)
    : conn_(conninfo), socket_(io), heard_(std::move(heard)), lost_(std::move(lost)) {
    PGresult* r = PQexec(conn_.db, (std::string("LISTEN ") + kMovesChannel).c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok) throw std::runtime_error(std::string("cannot listen for moves: ") + PQerrorMessage(conn_.db));
    if (PQsetnonblocking(conn_.db, 1) != 0) throw std::runtime_error("cannot make the listening connection non-blocking");
    // The descriptor owns a copy of libpq's socket, which libpq closes itself.
    const int fd = ::dup(PQsocket(conn_.db));
    if (fd < 0) throw std::runtime_error("cannot watch the listening connection");
    socket_.assign(fd);
    wait();
}

MatchBus::~MatchBus() { stop(); }

void MatchBus::stop() {
    stopped_ = true;
    boost::system::error_code ec;
    socket_.cancel(ec);
    socket_.close(ec);
}

void MatchBus::wait() {
    socket_.async_wait(boost::asio::posix::stream_descriptor::wait_read, [this](boost::system::error_code ec) {
        if (stopped_ || ec == boost::asio::error::operation_aborted) return;
        if (ec) return lost_("the connection that listens for moves failed: " + ec.message());
        read();
    });
}

void MatchBus::read() {
    if (!PQconsumeInput(conn_.db)) return lost_(std::string("the connection that listens for moves failed: ") +
                                                PQerrorMessage(conn_.db));
    while (PGnotify* n = PQnotifies(conn_.db)) {
        const std::string payload = n->extra ? n->extra : "";
        PQfreemem(n);
        const auto blank = payload.find(' ');
        if (blank == std::string::npos) continue;
        std::size_t version = 0;
        try {
            version = std::stoul(payload.substr(blank + 1));
        } catch (const std::exception&) {
            continue;
        }
        heard_(payload.substr(0, blank), version);
        if (stopped_) return;
    }
    wait();
}

}  // namespace velvaro::server
