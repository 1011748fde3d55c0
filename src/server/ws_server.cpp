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
    // For a line such as "VmRSS:   20480 kB", stol skips the blanks and stops at the unit, giving
    // 20480. No such line, or no file, gives 0.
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
        peer_ = ec ? std::string("?") : remote.address().to_string();
        address_ = peer_;
        // A request's head must come whole within ten seconds; a body is
        // never read (no page takes one).
        ws_.next_layer().expires_after(std::chrono::seconds(10));
        http::async_read_header(ws_.next_layer(), buffer_, request_,
                                [self = shared_from_this()](beast::error_code e, std::size_t) { self->on_request(e); });
    }

    // The stream takes one write at a time, so a message that finds another queued only waits: of
    // three sends in a row, the first starts writing and the write's handler sends the others in
    // order.
    void send(const std::string& text) override {
        outbox_.push_back(text);
        if (outbox_.size() == 1 && !writing_) write();
    }

    void close() override {
        id_ = 0;  // the hub has forgotten this connection
        closing_ = true;
        // A write under way finishes first: its handler empties the outbox and then calls shut().
        if (!writing_) shut();
    }

    void say_on_close(const std::string& sentence) override { close_reason_ = sentence; }

    void stop() {
        // std::exchange zeroes id_ before the hub is called, so the read that fails afterwards
        // does not report the same connection closed twice.
        if (id_) server_.hub().closed(std::exchange(id_, 0));
        closing_ = true;
        if (!writing_) shut();
    }

    bool seated() const { return upgraded_; }

    // Made room for a newcomer while still waiting: closed at once, without a word.
    void evict() {
        if (id_) server_.hub().closed(std::exchange(id_, 0));
        closing_ = true;
        beast::error_code e;
        ws_.next_layer().socket().close(e);
    }

private:
    using Response = http::response<http::string_body>;

    static std::shared_ptr<Response> plain(http::status status, std::string text) {
        auto res = std::make_shared<Response>();
        res->version(11);
        res->result(status);
        res->set(http::field::content_type, "text/plain; charset=utf-8");
        res->body() = std::move(text);
        return res;
    }

    void on_request(beast::error_code ec) {
        if (ec) {
            // A head too long, or not HTTP, is told so; a connection that
            // went away or stayed silent is simply closed.
            if (ec == http::error::header_limit)
                return reply(plain(http::status::request_header_fields_too_large,
                                   "The request's headers are longer than this server reads (8 KB).\n"));
            if (ec.category() == http::make_error_code(http::error::end_of_stream).category() &&
                ec != http::error::end_of_stream && ec != http::error::partial_message)
                return reply(plain(http::status::bad_request, "That is not an HTTP request this server reads.\n"));
            return done();
        }
        // A client that has sent its request is past the listener's waiting
        // places; a WebSocket's hello is waited for by the hub, within its
        // time and the address's share of connections.
        server_.settled(serial_);
        const auto& req = request_.get();
        // HTTP/1.1 names its host once; an HTTP/1.0 health check may name none.
        const std::size_t hosts = req.count(http::field::host);
        const bool old_health_check = hosts == 0 && req.version() < 11 && req.target() == "/healthz";
        if (!old_health_check && (hosts != 1 || req[http::field::host].empty()))
            return reply(
                plain(http::status::bad_request, "A request names the server it is for in one Host header.\n"));
        std::string forwarded;
        for (auto [it, end] = req.equal_range("X-Forwarded-For"); it != end; ++it) {
            if (!forwarded.empty()) forwarded += ',';
            forwarded.append(it->value().data(), it->value().size());
        }
        proxied_ = !forwarded.empty() || req.count(http::field::forwarded) > 0;
        address_ = client_address(peer_, forwarded, server_.rules());
        if (req.method() != http::verb::get && req.method() != http::verb::head) {
            auto res = plain(http::status::method_not_allowed, "Only GET and HEAD here.\n");
            res->set(http::field::allow, "GET, HEAD");
            return reply(res);
        }
        if (websocket::is_upgrade(req)) return upgrade(req);
        answer_http(req);
    }

    void upgrade(const http::request<http::empty_body>& req) {
        if (server_.role() != WsServer::Role::seats || req.target() != "/ws")
            return reply(plain(http::status::not_found, "The seats connect at /ws.\n"));
        if (server_.stopping()) {
            auto res = plain(http::status::service_unavailable, "The server is going down: come back in a moment.\n");
            res->set(http::field::retry_after, "5");
            return reply(res);
        }
        const auto origin = req.find(http::field::origin);
        const std::string_view host(req[http::field::host].data(), req[http::field::host].size());
        if (origin != req.end()) {
            const std::string_view said(origin->value().data(), origin->value().size());
            if (check_origin(said, host, server_.rules()) == OriginVerdict::refused) {
                server_.refused("refused a browser's seat from the origin " + std::string(said.substr(0, 100)) +
                                " for the host " + std::string(host.substr(0, 100)) +
                                " (the server's own origin and --allow-origin are taken)");
                return reply(plain(http::status::forbidden,
                                   "This server takes seats from its own pages only, and from the sites its "
                                   "operator lists.\n"));
            }
        }
        upgraded_ = true;
        ws_.next_layer().expires_never();
        // Half-open connections: a ping after 30 s of silence, closed when none comes back.
        websocket::stream_base::timeout t{std::chrono::seconds(10), std::chrono::seconds(30), true};
        ws_.set_option(t);
        // Frames up to 64 KB are read whole and refused with too_long by
        // the hub; a larger one ends the connection at once.
        ws_.read_message_max(64 * 1024);
        ws_.text(true);
        ws_.async_accept(req, [self = shared_from_this()](beast::error_code e) { self->on_accept(e); });
    }

    void answer_http(const http::request<http::empty_body>& req) {
        const beast::string_view target = req.target();
        const bool metrics_here = server_.role() == WsServer::Role::metrics ||
                                  (server_.metrics_to_loopback() && !proxied_ && loopback_address(peer_));
        const std::string_view host(req[http::field::host].data(), req[http::field::host].size());
        std::shared_ptr<Response> res;
        if (target == "/healthz") {
            // A store that fails: no new match here until it works again.
            res = server_.stopping()              ? plain(http::status::service_unavailable, "draining\n")
                  : server_.hub().store_trouble() ? plain(http::status::service_unavailable, "store unavailable\n")
                                                  : plain(http::status::ok, "ok\n");
            res->set(http::field::content_type, "text/plain");
        } else if (!host_allowed(host, server_.rules())) {
            // A page under a name that was pointed at this server (DNS rebinding) reads nothing here.
            server_.refused("refused a request for the host " + std::string(host.substr(0, 100)) +
                            ": a browser may name this server by its address, localhost, or a name in "
                            "--allow-host or --allow-origin");
            res = plain(http::status::forbidden,
                        "This server does not answer for that name; its operator lists the names it answers "
                        "for with --allow-host.\n");
        } else if (target == "/metrics" && metrics_here) {
            res = plain(http::status::ok, server_.hub().metrics().text() + server_.metrics_text() +
                                              "# HELP velvaro_resident_bytes Resident memory of the process.\n"
                                              "# TYPE velvaro_resident_bytes gauge\nvelvaro_resident_bytes " +
                                              std::to_string(resident_kb() * 1024) + "\n");
            res->set(http::field::content_type, "text/plain; version=0.0.4");
        } else if (const StaticFiles* web = server_.role() == WsServer::Role::seats ? server_.web() : nullptr) {
            res = std::make_shared<Response>();
            res->version(11);
            answer_web(*res, *web, req);
            if (res->body().size() || !res->has_content_length()) res->prepare_payload();
            return reply(res, false);
        } else {
            res = plain(http::status::not_found, "The seats connect at /ws.\n");
            res->set(http::field::content_type, "text/plain");
        }
        if (req.method() == http::verb::head) {
            res->content_length(res->body().size());
            res->body().clear();
            return reply(res, false);
        }
        reply(res);
    }

    // Writes the answer and closes: the rest of the request (a body, more
    // headers) is read and dropped for a moment first, so that closing on
    // unread bytes does not reset the connection before the answer arrives.
    void reply(std::shared_ptr<Response> res, bool sized = true) {
        res->version(11);
        res->set(http::field::server, "velvaro-server");
        res->keep_alive(false);
        if (sized) res->prepare_payload();
        ws_.next_layer().expires_after(std::chrono::seconds(10));
        http::async_write(ws_.next_layer(), *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
            if (ec) return self->done();
            beast::error_code e;
            self->ws_.next_layer().socket().shutdown(tcp::socket::shutdown_send, e);
            self->buffer_.clear();
            self->ws_.next_layer().expires_after(std::chrono::seconds(2));
            self->linger();
        });
    }

    void linger() {
        ws_.next_layer().async_read_some(buffer_.prepare(4096),
                                         [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                             self->lingered_ += n;
                                             if (ec || self->lingered_ > 64 * 1024) return self->done();
                                             self->linger();
                                         });
    }

    void on_accept(beast::error_code ec) {
        // A server that began to stop while the handshake was answered has
        // closed this stream already: no seat is opened, no read begun on it.
        if (ec || closing_) return done();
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
            if (!self->ws_.got_text()) {
                // The seats speak JSON in text frames; bytes are not read as text.
                self->close_code_ = websocket::close_code::unknown_data;
                self->close_reason_ = "Only text frames are read here: one JSON object a frame";
                return self->stop();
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
        // The buffer points at the front string, which stays put while send() adds behind it: a
        // deque's push_back moves no element.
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
        if (!upgraded_) {
            // Still reading the request: nothing to close but the socket.
            beast::error_code e;
            ws_.next_layer().socket().close(e);
            return;
        }
        ws_.async_close(websocket::close_reason(close_code_, close_reason_),
                        [self = shared_from_this()](beast::error_code) {
                            beast::error_code e;
                            self->ws_.next_layer().socket().close(e);
                        });
    }

    void done() { server_.forget(this); }

public:
    // Covers ends that do not pass through done(), such as close() called during receive(), when
    // no read is pending to fail. Erasing a pointer already gone does nothing.
    ~WsSession() override { server_.forget(this); }

private:
    WsServer& server_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    http::request_parser<http::empty_body> request_;
    std::string peer_;     // the connection's own address
    std::string address_;  // the client's, through a trusted proxy
    bool proxied_ = false;
    bool upgraded_ = false;
    std::size_t lingered_ = 0;
    std::uint64_t serial_;
    std::uint64_t id_ = 0;
    std::deque<std::string> outbox_;
    websocket::close_code close_code_ = websocket::close_code::going_away;
    std::string close_reason_;
    bool writing_ = false;
    bool closing_ = false;
    bool shut_ = false;
};

WsServer::WsServer(asio::io_context& io, Hub& hub, const tcp::endpoint& at, ConnectionLimits limits, Role role)
    : io_(io), hub_(hub), acceptor_(io), accept_pause_(io), limits_(limits), role_(role) {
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
        if (closed_) return;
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
    read_refused(key);
}

void WsServer::read_refused(std::uint64_t key) {
    Refused& r = *refused_.at(key);
    r.socket.async_read_some(asio::buffer(r.bytes), [this, key](beast::error_code ec, std::size_t) {
        if (!ec) return read_refused(key);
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

void WsServer::drain() {
    stopping_ = true;
    const auto all = sessions_;
    for (WsSession* s : all)
        if (auto p = s->weak_from_this().lock(); p && p->seated()) {
            p->say_on_close("The server is restarting: the game comes back in a moment");
            p->stop();
        }
}

void WsServer::refused(const std::string& why) {
    // The first few of each kind: enough for an operator to see what is
    // refused, never a line a request under attack.
    // What a request said is shown in plain ASCII: no byte of it can move the log's cursor or colour.
    std::string plain = why;
    for (char& c : plain)
        if (c < 0x20 || c > 0x7e) c = '?';
    if (!log_ || refusals_said_.size() >= 32 || !refusals_said_.insert(plain).second) return;
    log_(plain);
}

void WsServer::stop() {
    stopping_ = closed_ = true;
    beast::error_code ec;
    acceptor_.close(ec);
    accept_pause_.cancel();
    const auto all = sessions_;
    for (WsSession* s : all)
        if (auto p = s->weak_from_this().lock()) p->stop();
    for (auto& [key, r] : refused_) r->socket.close(ec);
}

}  // namespace velvaro::server
