/*
 * Runs a game server inside the test process on a loopback port and plays matches against it
 * through a blocking WebSocket client. The server's io_context runs on a thread of its own, while
 * each client drives a separate one from the caller's thread, only for as long as a read lasts. A
 * client has to connect before it sends, and messages it reads arrive decoded, with failures
 * thrown as exceptions.
 */
#include "loopback.h"

#include <random>
#include <stdexcept>

#include "server/hub_clock.h"

namespace velvaro::server::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;

// Port 0 lets the system pick a free port, so port_ has to be read back from server_ once it is
// bound.
LoopbackServer::LoopbackServer(const HubOptions& options, unsigned think_threads, const ConnectionLimits& limits)
    : thinker_(io_, think_threads), hub_(options, store_, thinker_, steady_ms, shuffle_, [](const std::string&) {}),
      server_(io_, hub_, {asio::ip::make_address("127.0.0.1"), 0}, limits), port_(server_.port()) {
    // Set before the thread starts, so no handler can run without it; posted work runs later on
    // the serving thread, not inside the caller.
    hub_.set_deferral([this](std::function<void()> f) { asio::post(io_, std::move(f)); });
    serving_ = std::thread([this] { io_.run(); });
}

// A second call finds nothing to join and returns. The server is stopped on its own io thread, and
// the thinker only after that thread has finished.
void LoopbackServer::stop() {
    if (!serving_.joinable()) return;
    asio::post(io_, [this] { server_.stop(); });
    serving_.join();
    thinker_.stop();
}

void SeatClient::connect(unsigned short port) {
    ws_ = std::make_unique<beast::websocket::stream<asio::ip::tcp::socket>>(io_);
    ws_->next_layer().connect({asio::ip::make_address("127.0.0.1"), port});
    ws_->handshake("127.0.0.1", "/ws");
}

void SeatClient::send(const std::string& text) { ws_->write(asio::buffer(text)); }

// Closes the TCP socket without a WebSocket close handshake, as a lost connection would.
void SeatClient::drop() {
    beast::error_code ignored;
    ws_->next_layer().close(ignored);
}

ToSeat SeatClient::read() {
    beast::flat_buffer b;
    std::optional<beast::error_code> result;
    ws_->async_read(b, [&](beast::error_code ec, std::size_t) { result = ec; });
    io_.restart();
    io_.run_for(std::chrono::seconds(kReadTimeoutSeconds));
    if (!result) {
        // Closing the socket completes the pending read, and running io_ again lets its handler
        // finish while b and result, which it refers to, still exist.
        drop();
        io_.restart();
        io_.run();
        throw std::runtime_error("nothing heard for " + std::to_string(kReadTimeoutSeconds) + " s");
    }
    if (*result) throw std::runtime_error("the connection ended: " + result->message());
    const auto d = decode_to_seat(beast::buffers_to_string(b.data()));
    if (!d) throw std::runtime_error("undecodable frame");
    if (const auto* e = std::get_if<to_seat::Error>(&*d.message))
        throw std::runtime_error("the server said: " + e->message);
    return *d.message;
}

// Both strings go into the JSON unescaped, so they must hold no quotes or backslashes.
std::string SeatClient::hello(const std::string& name, const std::string& token) {
    send(R"({"type":"hello","protocol":1,"name":")" + name + "\"" +
         (token.empty() ? "" : R"(,"token":")" + token + "\"") + "}");
    return read_until<to_seat::Welcome>().token;
}

Who play_to_the_end(SeatClient& seat, unsigned seed, int interrupt_at, const std::function<void()>& interrupt,
                    const std::function<void(const ToSeat&)>& on_message) {
    std::mt19937 rng(seed);
    int plays = 0;
    const auto read = [&] {
        ToSeat m = seat.read();
        if (on_message) on_message(m);
        return m;
    };
    for (;;) {
        const ToSeat m = read();
        if (const auto* t = std::get_if<to_seat::Turn>(&m)) {
            // Turns count from 1: with interrupt_at 3, two cards are played and the third turn
            // goes unanswered. The count moves on, so this happens once.
            if (++plays == interrupt_at && interrupt) {
                interrupt();
                continue;  // the new connection is told state and turn again
            }
            const int card = t->legal.cards[rng() % static_cast<unsigned>(t->legal.count)];
            seat.send(R"({"type":"play","card":)" + std::to_string(card) + "}");
        } else if (std::holds_alternative<to_seat::RoundEnd>(m)) {
            // match_end may follow at once: a ping's pong says nothing more is coming.
            seat.send(R"({"type":"ping"})");
            std::optional<Who> winner;
            for (;;) {
                const ToSeat after = read();
                if (const auto* e = std::get_if<to_seat::MatchEnd>(&after)) winner = e->winner;
                if (std::holds_alternative<to_seat::Pong>(after)) break;
            }
            if (winner) return *winner;
            seat.send(R"({"type":"next"})");
        } else if (const auto* e = std::get_if<to_seat::MatchEnd>(&m)) {
            return e->winner;
        }
    }
}

}  // namespace velvaro::server::testing
