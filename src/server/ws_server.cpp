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
    WsSession(WsServer& server, tcp::socket socket) : server_(server), ws_(std::move(socket)) {}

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

private:
    void on_request(beast::error_code ec) {
        if (ec) return done();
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
            // A store that fails: no new match here until it works again.
            if (!server_.stopping() && server_.hub().store_trouble()) {
                res->result(http::status::service_unavailable);
                res->body() = "store unavailable\n";
            }
        } else if (target == "/metrics") {
            res->result(http::status::ok);
            res->set(http::field::content_type, "text/plain; version=0.0.4");
            res->body() = server_.hub().metrics().text() +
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
    std::uint64_t id_ = 0;
    std::deque<std::string> outbox_;
    bool writing_ = false;
    bool closing_ = false;
    bool shut_ = false;
};

WsServer::WsServer(asio::io_context& io, Hub& hub, const tcp::endpoint& at) : io_(io), hub_(hub), acceptor_(io) {
    acceptor_.open(at.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(at);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    port_ = acceptor_.local_endpoint().port();
    accept();
}

WsServer::~WsServer() = default;

void WsServer::accept() {
    acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (stopping_) return;
        if (!ec) {
            auto s = std::make_shared<WsSession>(*this, std::move(socket));
            sessions_.insert(s.get());
            s->start();
        }
        accept();
    });
}

void WsServer::stop() {
    stopping_ = true;
    beast::error_code ec;
    acceptor_.close(ec);
    const auto all = sessions_;
    for (WsSession* s : all)
        if (auto p = s->weak_from_this().lock()) p->stop();
}

}  // namespace velvaro::server
