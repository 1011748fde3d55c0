#include "server/ws_server.h"

#include "server/web_answer.h"

#include <deque>
#include <fstream>

namespace velvaro::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

long resident_kb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// One connection: first an HTTP request, then, on /ws, a WebSocket.
class WsSession final : public Peer, public std::enable_shared_from_this<WsSession> {
public:
    WsSession(WsServer& server, tcp::socket socket, std::uint64_t serial)
        : server_(server), ws_(std::move(socket)), serial_(serial) {}
    std::uint64_t serial() const { return serial_; }

    void start() {
        beast::error_code ec;
        const auto remote = ws_.next_layer().socket().remote_endpoint(ec);
        address_ = ec ? std::string("?") : remote.address().to_string();
        // A request must come whole within ten seconds.
        ws_.next_layer().expires_after(std::chrono::seconds(10));
        http::async_read(ws_.next_layer(), buffer_, request_,
                         [self = shared_from_this()](beast::error_code e, std::size_t) { self->on_request(e); });
    }

    void send(const std::string& text) override {
        outbox_.push_back(text);
        if (outbox_.size() == 1 && !writing_) write();
    }

    void close() override {
        id_ = 0;  // the hub has forgotten this connection
        closing_ = true;
        if (!writing_) shut();
    }

    void stop() {
        if (id_) server_.hub().closed(std::exchange(id_, 0));
        closing_ = true;
        if (!writing_) shut();
    }

    // Made room for a newcomer while still waiting: closed at once, without a word.
    void evict() {
        if (id_) server_.hub().closed(std::exchange(id_, 0));
        closing_ = true;
        beast::error_code e;
        ws_.next_layer().socket().close(e);
    }

private:
    void on_request(beast::error_code ec) {
        if (ec) return done();
        // A client that has sent its request is past the listener's waiting
        // places; a WebSocket's hello is waited for by the hub, within its
        // time and the address's share of connections.
        server_.settled(serial_);
        const auto& req = request_.get();
        if (websocket::is_upgrade(req)) {
            if (req.target() != "/ws") return done();
            ws_.next_layer().expires_never();
            // Half-open connections: a ping after 30 s of silence, closed when none comes back.
            websocket::stream_base::timeout t{std::chrono::seconds(10), std::chrono::seconds(30), true};
            ws_.set_option(t);
            // Frames up to 64 KB are read whole and refused with too_long by
            // the hub; a larger one ends the connection at once.
            ws_.read_message_max(64 * 1024);
            ws_.text(true);
            ws_.async_accept(req, [self = shared_from_this()](beast::error_code e) { self->on_accept(e); });
            return;
        }
        answer_http(req);
    }

    void answer_http(const http::request<http::empty_body>& req) {
        const beast::string_view target = req.target();
        auto res = std::make_shared<http::response<http::string_body>>();
        res->version(11);
        res->set(http::field::server, "velvaro-server");
        res->keep_alive(false);
        if (target == "/healthz") {
            res->result(http::status::ok);
            res->set(http::field::content_type, "text/plain");
            res->body() = server_.stopping() ? "draining\n" : "ok\n";
            if (server_.stopping()) res->result(http::status::service_unavailable);
        } else if (target == "/metrics") {
            res->result(http::status::ok);
            res->set(http::field::content_type, "text/plain; version=0.0.4");
            res->body() = server_.hub().metrics().text() + server_.metrics_text() +
                          "# HELP velvaro_resident_bytes Resident memory of the process.\n"
                          "# TYPE velvaro_resident_bytes gauge\nvelvaro_resident_bytes " +
                          std::to_string(resident_kb() * 1024) + "\n";
        } else if (const StaticFiles* web = server_.web()) {
            answer_web(*res, *web, req);
        } else {
            res->result(http::status::not_found);
            res->set(http::field::content_type, "text/plain");
            res->body() = "The seats connect at /ws.\n";
        }
        if (res->body().size() || !res->has_content_length()) res->prepare_payload();
        http::async_write(ws_.next_layer(), *res, [self = shared_from_this(), res](beast::error_code, std::size_t) {
            beast::error_code e;
            self->ws_.next_layer().socket().shutdown(tcp::socket::shutdown_send, e);
            self->done();
        });
    }

    void on_accept(beast::error_code ec) {
        if (ec) return done();
        id_ = server_.hub().open(*this, address_);
        if (!id_) {
            closing_ = true;
            ws_.async_close(websocket::close_reason(websocket::close_code::try_again_later, "too many connections"),
                            [self = shared_from_this()](beast::error_code) { self->done(); });
            return;
        }
        read();
    }

    void read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                if (self->id_) server_hub(*self).closed(std::exchange(self->id_, 0));
                return self->done();
            }
            const auto data = self->buffer_.cdata();
            const std::string_view text(static_cast<const char*>(data.data()), data.size());
            if (self->id_) server_hub(*self).receive(self->id_, text);
            self->buffer_.consume(self->buffer_.size());
            if (!self->closing_) self->read();
        });
    }

    static Hub& server_hub(WsSession& s) { return s.server_.hub(); }

    void write() {
        writing_ = true;
        ws_.async_write(asio::buffer(outbox_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->writing_ = false;
            self->outbox_.pop_front();
            if (ec) {
                self->outbox_.clear();
                return;  // the read fails too and ends the session
            }
            if (!self->outbox_.empty()) return self->write();
            if (self->closing_) self->shut();
        });
    }

    void shut() {
        if (shut_) return;
        shut_ = true;
        ws_.async_close(websocket::close_code::going_away, [self = shared_from_this()](beast::error_code) {
            beast::error_code e;
            self->ws_.next_layer().socket().close(e);
        });
    }

    void done() { server_.forget(this); }

public:
    ~WsSession() override { server_.forget(this); }

private:
    WsServer& server_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    http::request_parser<http::empty_body> request_;
    std::string address_;
    std::uint64_t serial_;
    std::uint64_t id_ = 0;
    std::deque<std::string> outbox_;
    bool writing_ = false;
    bool closing_ = false;
    bool shut_ = false;
};

WsServer::WsServer(asio::io_context& io, Hub& hub, const tcp::endpoint& at, ConnectionLimits limits)
    : io_(io), hub_(hub), acceptor_(io), accept_pause_(io), limits_(limits) {
    acceptor_.open(at.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(at);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    port_ = acceptor_.local_endpoint().port();
    accept();
}

WsServer::~WsServer() = default;

void WsServer::forget(WsSession* s) {
    sessions_.erase(s);
    settled(s->serial());
}

void WsServer::settled(std::uint64_t serial) {
    const auto it = waiting_.find(serial);
    if (it == waiting_.end()) return;
    const std::string address = std::move(it->second.second);
    waiting_.erase(it);
    auto& from = waiting_from_[address];
    crowded_.erase({from.size(), address});
    from.erase(serial);
    if (from.empty()) waiting_from_.erase(address);
    else crowded_.emplace(from.size(), address);
}

void WsServer::accept() {
    acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (stopping_) return;
        if (!ec) {
            admit(std::move(socket));
        } else if (ec != asio::error::connection_aborted) {
            // Out of files or memory: accepting again at once would fail
            // again at once, a core spent on nothing. The connections wait
            // in the listener's queue meanwhile.
            ++accept_failures_total_;
            accept_pause_.expires_after(std::chrono::milliseconds(100));
            accept_pause_.async_wait([this](beast::error_code e) {
                if (!e && !stopping_) accept();
            });
            return;
        }
        accept();
    });
}

namespace {

// Said to a connection over the limit, before it has sent a byte: written
// to the kernel's buffer of the fresh socket in one call, never waited for.
constexpr std::string_view kFull =
    "HTTP/1.1 503 Service Unavailable\r\n"
    "Server: velvaro-server\r\n"
    "Content-Type: text/plain\r\n"
    "Content-Length: 40\r\n"
    "Retry-After: 10\r\n"
    "Connection: close\r\n"
    "\r\n"
    "The server is full: try again shortly.\r\n";

// Refused connections read until they close, at most this many at once
// and for this long each.
constexpr std::size_t kDraining = 256;
constexpr auto kDrainTime = std::chrono::seconds(1);

}  // namespace

struct WsServer::Refused {
    explicit Refused(tcp::socket s) : socket(std::move(s)), timer(socket.get_executor()) {}
    tcp::socket socket;
    asio::steady_timer timer;
    std::array<char, 1024> bytes{};
};

void WsServer::refuse(tcp::socket socket) {
    ++refused_total_;
    beast::error_code ec;
    socket.non_blocking(true, ec);
    socket.write_some(asio::buffer(kFull.data(), kFull.size()), ec);
    socket.shutdown(tcp::socket::shutdown_send, ec);
    // The client's request, sent before the answer reached it, is read and
    // dropped until the client closes its end: closing over unread bytes
    // would reset the connection and lose the answer. Beyond a few at once,
    // or after a second, the connection is closed as it is.
    if (ec || refused_.size() >= kDraining || stopping_) return;
    const std::uint64_t key = next_serial_++;
    auto& r = *refused_.emplace(key, std::make_unique<Refused>(std::move(socket))).first->second;
    r.timer.expires_after(kDrainTime);
    r.timer.async_wait([this, key](beast::error_code e) {
        const auto it = refused_.find(key);
        if (!e && it != refused_.end()) it->second->socket.close(e);
    });
    drain(key);
}

void WsServer::drain(std::uint64_t key) {
    Refused& r = *refused_.at(key);
    r.socket.async_read_some(asio::buffer(r.bytes), [this, key](beast::error_code ec, std::size_t) {
        if (!ec) return drain(key);
        // Closed by the client, by the timer or by stop(): the timer's wait
        // is over or cancelled here, and its handler finds the key gone.
        const auto it = refused_.find(key);
        if (it == refused_.end()) return;
        it->second->timer.cancel();
        refused_.erase(it);
    });
}

void WsServer::admit(tcp::socket socket) {
    // A game's frames are small and each is waited for: none may wait for
    // the acknowledgement of the one before (Nagle's algorithm).
    beast::error_code ec;
    socket.set_option(tcp::no_delay(true), ec);
    if (sessions_.size() >= limits_.connections || waiting_.size() >= limits_.waiting) {
        if (waiting_.empty()) return refuse(std::move(socket));
        // The oldest waiting connection of the address that holds the most
        // makes room: a flood of silent connections churns through its own
        // places, and seats from other addresses finish their handshakes.
        const std::string& crowded = crowded_.rbegin()->second;
        WsSession* oldest = waiting_from_.at(crowded).begin()->second;
        settled(oldest->serial());
        ++evicted_total_;
        if (auto p = oldest->weak_from_this().lock()) p->evict();
    }
    const auto remote = socket.remote_endpoint(ec);
    std::string address = ec ? std::string("?") : remote.address().to_string();
    const std::uint64_t serial = next_serial_++;
    auto s = std::make_shared<WsSession>(*this, std::move(socket), serial);
    sessions_.insert(s.get());
    auto& from = waiting_from_[address];
    crowded_.erase({from.size(), address});
    from.emplace(serial, s.get());
    crowded_.emplace(from.size(), address);
    waiting_.emplace(serial, std::make_pair(s.get(), std::move(address)));
    s->start();
}

std::string WsServer::metrics_text() const {
    return "# HELP velvaro_sockets Connections open now, waiting or not.\n"
           "# TYPE velvaro_sockets gauge\nvelvaro_sockets " +
           std::to_string(sessions_.size()) +
           "\n# HELP velvaro_sockets_waiting Connections whose HTTP request is still to come.\n"
           "# TYPE velvaro_sockets_waiting gauge\nvelvaro_sockets_waiting " +
           std::to_string(waiting_.size()) +
           "\n# HELP velvaro_sockets_refused_total Connections answered 503 at once: none waiting to make room.\n"
           "# TYPE velvaro_sockets_refused_total counter\nvelvaro_sockets_refused_total " +
           std::to_string(refused_total_) +
           "\n# HELP velvaro_sockets_evicted_total Waiting connections closed to make room for a newer one.\n"
           "# TYPE velvaro_sockets_evicted_total counter\nvelvaro_sockets_evicted_total " +
           std::to_string(evicted_total_) +
           "\n# HELP velvaro_accept_failures_total Accepts that failed (out of files or memory).\n"
           "# TYPE velvaro_accept_failures_total counter\nvelvaro_accept_failures_total " +
           std::to_string(accept_failures_total_) + "\n";
}

void WsServer::stop() {
    stopping_ = true;
    beast::error_code ec;
    acceptor_.close(ec);
    accept_pause_.cancel();
    const auto all = sessions_;
    for (WsSession* s : all)
        if (auto p = s->weak_from_this().lock()) p->stop();
    for (auto& [key, r] : refused_) r->socket.close(ec);
}

}  // namespace velvaro::server
