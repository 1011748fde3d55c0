// velvaro-load: plays N friend matches at once against a running server, on
// loopback, each seat a random legal card at a steady pace, and prints what
// a seat waits for its turn (from its own play to its next turn, and from
// the other seat's play to its turn), the errors and the server's memory.
// With --resume a seat whose connection drops comes back with its token and
// checks that the state it is given holds every play it had seen: a move
// acknowledged and then lost would show there. With --bare N it opens N
// bare TCP connections that never say a word, from several loopback
// addresses, while the seats play, and tells what the server did with them
// and how long a new seat took to be welcomed meanwhile. With --verify
// every seat drops and comes back by token at the end: with --split its
// match is then read back from the shared store. A move refused with
// unavailable (the server's store fails) is sent again shortly.
//   velvaro-load --server ws://127.0.0.1:PORT --matches N --seconds S [--pace MS] [--resume] [--verify]
//                [--split ws://127.0.0.1:PORT2] [--bare N [--bare-at S] [--bare-again]]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <netinet/in.h>
#include <sys/resource.h>

#include "app/load_command_line.h"
#include "play/codec.h"
#include "server/asio.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace velvaro;

using Options = LoadOptions;

// A wait for a turn: how long, and when it ended (seconds into the run).
struct Wait {
    float ms = 0, at = 0;
};

struct Totals {
    Clock::time_point started = Clock::now();
    // A seat's turn after its own play (it took the trick and leads), and
    // after the other seat's play.
    std::vector<Wait> after_own, after_other;
    // Once every match had started: the steady load, without the first
    // seconds' storm of connections, handshakes and new matches.
    std::optional<Clock::time_point> all_started;
    long errors = 0, connect_failures = 0, moves = 0, matches_started = 0, resumes = 0;
    long lost_moves = 0, lost_matches = 0;
    // Refused while the server's store failed, and what a move sent again then was refused for.
    long unavailable = 0, repeats = 0;
    // Seats that came back at the end, and cards they had seen played that their hand held again.
    long verified = 0, hidden_again = 0;
    // The seats still to come back at the end, and what to do once none is.
    long checking = 0;
    std::function<void()> all_checked;
    void checked() {
        if (--checking == 0 && all_checked) all_checked();
    }
};

struct Match;

class LoadSeat : public std::enable_shared_from_this<LoadSeat> {
public:
    LoadSeat(asio::io_context& io, const Options& o, Totals& t, Match& m, int index)
        : io_(io), o_(o), t_(t), m_(m), index_(index), timer_(io), next_timer_(io), again_timer_(io),
          rng_(std::random_device{}()) {}
    void connect();
    // Drops the connection and comes back by token to check what it is told (--verify).
    void come_back_to_check() {
        if (token_.empty() || stopping_) return stop();
        ++gen_;
        checking_ = true;
        ++t_.checking;
        timer_.cancel();
        next_timer_.cancel();
        again_timer_.cancel();
        beast::error_code ec;
        beast::get_lowest_layer(*ws_).socket().close(ec);
        timer_.expires_after(std::chrono::milliseconds(1000));
        timer_.async_wait([self = shared_from_this()](beast::error_code e) {
            if (e || self->stopping_) return;
            self->out_.clear();
            self->connect();
        });
    }
    void stop() {
        stopping_ = true;
        timer_.cancel();
        next_timer_.cancel();
        again_timer_.cancel();
        if (ws_) {
            beast::error_code ec;
            beast::get_lowest_layer(*ws_).socket().close(ec);
        }
    }
    void join(const std::string& code) { send_move(R"({"type":"join","code":")" + code + "\"}"); }

private:
    void on_frame(const ToSeat& m);
    // A message that needs the server's store: kept until what it causes
    // is seen, to be sent again if refused with unavailable.
    void send_move(std::string text) {
        move_ = text;
        settled_ = false;
        send(std::move(text));
    }
    void refused_for_store() {
        ++t_.unavailable;
        if (settled_) return;
        again_timer_.expires_after(std::chrono::milliseconds(500));
        again_timer_.async_wait([self = shared_from_this(), gen = gen_](beast::error_code ec) {
            if (ec || self->stopping_ || self->checking_ || gen != self->gen_ || self->settled_) return;
            self->repeated_ = true;
            self->send(self->move_);
        });
    }
    void send(std::string text) {
        out_.push_back(std::move(text));
        if (!writing_) write();
    }
    void write() {
        if (out_.empty() || !ws_) return;
        writing_ = true;
        ws_->async_write(asio::buffer(out_.front()),
                         [self = shared_from_this(), gen = gen_](beast::error_code ec, std::size_t) {
                             if (gen != self->gen_) return;
                             self->writing_ = false;
                             if (ec) return;
                             self->out_.pop_front();
                             self->write();
                         });
    }
    void read() {
        ws_->async_read(buf_, [self = shared_from_this(), gen = gen_](beast::error_code ec, std::size_t) {
            if (gen != self->gen_) return;
            if (ec) return self->dropped();
            const auto data = self->buf_.cdata();
            const auto d = decode_from_text(std::string_view(static_cast<const char*>(data.data()), data.size()));
            self->buf_.consume(self->buf_.size());
            if (d) self->on_frame(*d);
            else ++self->t_.errors;
            self->read();
        });
    }
    static std::optional<ToSeat> decode_from_text(std::string_view text) {
        auto d = decode_to_seat(text);
        if (!d) return std::nullopt;
        return *d.message;
    }
    void dropped();

    asio::io_context& io_;
    const Options& o_;
    Totals& t_;
    Match& m_;
    int index_;
    std::optional<websocket::stream<beast::tcp_stream>> ws_;
    beast::flat_buffer buf_;
    std::deque<std::string> out_;
    bool writing_ = false;
    bool stopping_ = false;
    int gen_ = 0;
    std::string token_;
    asio::steady_timer timer_, next_timer_, again_timer_;
    std::mt19937 rng_;
    std::vector<int> round_plays_;
    int round_ = 0;
    bool match_ended_ = false;
    std::string move_;
    bool settled_ = true;
    bool repeated_ = false;  // a move was sent again: a refusal of it as out of turn is expected
    bool checking_ = false;
};

struct Match {
    std::array<std::shared_ptr<LoadSeat>, 2> seats;
    // The last play sent in the match and by which seat (-1: none since
    // the last turn, or the round's end): the next turn waited for it.
    Clock::time_point played_at{};
    int played_by = -1;
    std::string code;
};

void LoadSeat::connect() {
    ++gen_;
    writing_ = false;
    ws_.emplace(io_);
    auto resolver = std::make_shared<tcp::resolver>(io_);
    const std::string& port = index_ == 1 && !o_.split_port.empty() ? o_.split_port : o_.port;
    resolver->async_resolve(
        o_.host, port,
        [self = shared_from_this(), resolver, gen = gen_](beast::error_code ec, tcp::resolver::results_type r) {
            if (ec || gen != self->gen_) return self->dropped();
            beast::get_lowest_layer(*self->ws_)
                .async_connect(r, [self, gen](beast::error_code e, const tcp::endpoint&) {
                    if (e || gen != self->gen_) return self->dropped();
                    // The seat's frames go out at once, as a real client's should.
                    beast::error_code ignored;
                    beast::get_lowest_layer(*self->ws_).socket().set_option(tcp::no_delay(true), ignored);
                    self->ws_->async_handshake(self->o_.host, "/ws", [self, gen](beast::error_code e2) {
                        if (e2 || gen != self->gen_) return self->dropped();
                        self->ws_->text(true);
                        std::string hello = R"({"type":"hello","protocol":1,"name":"load")";
                        if (!self->token_.empty()) hello += R"(,"token":")" + self->token_ + "\"";
                        self->send_move(hello + "}");
                        self->read();
                    });
                });
        });
}

// Without --resume a drop counts as a failed connection and the seat stays out. With it the seat
// tries again after 200 ms, for as long as attempts fail, and each attempt counts as a resume. The
// queue is cleared so that the new hello is the first text on the new connection.
void LoadSeat::dropped() {
    if (stopping_) return;
    if (!o_.resume) {
        ++t_.connect_failures;
        return;
    }
    ++gen_;
    timer_.expires_after(std::chrono::milliseconds(200));
    timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (ec || self->stopping_) return;
        ++self->t_.resumes;
        self->out_.clear();
        self->connect();
    });
}

void LoadSeat::on_frame(const ToSeat& m) {
    if (const auto* w = std::get_if<to_seat::Welcome>(&m)) {
        settled_ = true;
        if (token_.empty()) {
            token_ = w->token;
            if (index_ == 0) send_move(R"({"type":"create","opponent":"friend"})");
            else join(m_.code);
        }
    } else if (const auto* c = std::get_if<to_seat::Created>(&m)) {
        settled_ = true;
        if (m_.code.empty()) {
            m_.code = c->code;
            m_.seats[1]->connect();
        }
    } else if (std::holds_alternative<to_seat::MatchStart>(m)) {
        settled_ = true;
        match_ended_ = false;
        if (index_ == 0 && ++t_.matches_started == o_.matches && !t_.all_started) t_.all_started = Clock::now();
    } else if (const auto* d = std::get_if<to_seat::Deal>(&m)) {
        round_ = d->round;
        round_plays_.clear();
        next_timer_.cancel();
        settled_ = true;
        m_.played_by = -1;
    } else if (const auto* turn = std::get_if<to_seat::Turn>(&m)) {
        if (m_.played_by >= 0) {
            const auto now = Clock::now();
            const Wait wait{std::chrono::duration<float, std::milli>(now - m_.played_at).count(),
                            std::chrono::duration<float>(now - t_.started).count()};
            (m_.played_by == index_ ? t_.after_own : t_.after_other).push_back(wait);
            m_.played_by = -1;
        }
        const int card = turn->legal.cards[std::uniform_int_distribution<int>(0, turn->legal.count - 1)(rng_)];
        timer_.expires_after(std::chrono::milliseconds(o_.pace_ms));
        timer_.async_wait([self = shared_from_this(), card, gen = gen_](beast::error_code ec) {
            if (ec || self->stopping_ || gen != self->gen_) return;
            self->m_.played_at = Clock::now();
            self->m_.played_by = self->index_;
            self->send_move(R"({"type":"play","card":)" + std::to_string(card) + "}");
        });
    } else if (const auto* p = std::get_if<to_seat::Played>(&m)) {
        round_plays_.push_back(p->card);
        if (p->by == Who::you) {
            settled_ = true;
            ++t_.moves;
        }
    } else if (std::holds_alternative<to_seat::RoundEnd>(m)) {
        // The turn after the round's next waits for the nexts, not a play.
        m_.played_by = -1;
        // After the deciding round match_end follows at once: a next sent
        // then would ask for a new match, which the next below does anyway.
        next_timer_.expires_after(std::chrono::milliseconds(300));
        next_timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec && !self->stopping_) self->send_move(R"({"type":"next"})");
        });
    } else if (std::holds_alternative<to_seat::MatchEnd>(m)) {
        next_timer_.cancel();
        match_ended_ = true;
        send_move(R"({"type":"next"})");
    } else if (const auto* st = std::get_if<to_seat::State>(&m)) {
        // Every play this seat saw must be in the state it comes back to.
        if (st->round == round_) {
            bool kept = st->plays.size() >= round_plays_.size();
            for (std::size_t i = 0; kept && i < round_plays_.size(); ++i) kept = st->plays[i].card == round_plays_[i];
            if (!kept) ++t_.lost_moves;
        } else if (st->round < round_ && !match_ended_) {
            ++t_.lost_moves;  // a round this seat saw begin is gone
        }
        // A card seen played is never in a hand again.
        for (const int card : round_plays_)
            if (st->round == round_ && std::find(st->hand.begin(), st->hand.end(), card) != st->hand.end())
                ++t_.hidden_again;
        if (checking_) {
            ++t_.verified;
            t_.checked();
            return stop();
        }
        round_ = st->round;
        round_plays_.clear();
        for (const auto& rec : st->plays) round_plays_.push_back(rec.card);
        if (!st->turn) {
            // Between rounds: ready for the next one.
            send(R"({"type":"next"})");
        }
    } else if (const auto* e = std::get_if<to_seat::Error>(&m)) {
        if (e->code == ErrorCode::bad_token) ++t_.lost_matches;
        if (e->code == ErrorCode::bad_token && checking_) {
            t_.checked();
            return stop();
        }
        if (e->code == ErrorCode::unavailable) return refused_for_store();
        // A move sent again may have been taken the first time.
        if (repeated_ && (e->code == ErrorCode::not_your_turn || e->code == ErrorCode::illegal_card)) {
            ++t_.repeats;
            return;
        }
        // A next repeated after a resume is refused harmlessly.
        if (e->code != ErrorCode::not_your_turn || !o_.resume) {
            if (t_.errors < 5) std::fprintf(stderr, "error: %s %s\n", error_code_name(e->code), e->message.c_str());
            ++t_.errors;
        }
    }
}

// Bare TCP connections that never send a byte, as a flood of them would
// come, each bound to one of several loopback addresses. Each one's end is
// told apart: answered 503, closed without a word, or still open.
class BareFlood {
public:
    BareFlood(asio::io_context& io, const Options& o) : io_(io), o_(o) {}
    void start() {
        for (int i = 0; i < o_.bare; ++i) {
            conns_.push_back(std::make_unique<Conn>(io_));
            queue_.push_back(static_cast<std::size_t>(i));
        }
        open_more();
    }
    void stop() {
        stopped_ = true;
        for (auto& c : conns_) {
            if (c->open) ++held_at_end;
            beast::error_code ec;
            c->socket.close(ec);
        }
    }
    long opened = 0, connect_failures = 0, answered_full = 0, closed_silently = 0, held_at_end = 0;
    std::vector<Wait> ended_after;  // how long the server kept one, and when it let it go

private:
    struct Conn {
        explicit Conn(asio::io_context& io) : socket(io) {}
        tcp::socket socket;
        std::array<char, 64> said{};
        Clock::time_point connected{};
        bool open = false;
    };
    // Not all at once: the listener's queue holds a few thousand.
    static constexpr int kConnecting = 512;
    static constexpr int kAddresses = 4;

    void open_more() {
        while (!stopped_ && connecting_ < kConnecting && !queue_.empty()) {
            const std::size_t i = queue_.front();
            queue_.pop_front();
            open(i);
        }
    }
    void open(std::size_t i) {
        Conn& c = *conns_[i];
        beast::error_code ec;
        c.socket = tcp::socket(io_);
        c.socket.open(tcp::v4(), ec);
#ifdef IP_BIND_ADDRESS_NO_PORT
        // The port is picked at connect, for the whole address pair: each
        // source address then has the ephemeral range to itself.
        c.socket.set_option(asio::detail::socket_option::boolean<IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT>(true), ec);
#endif
        const auto from = asio::ip::make_address_v4("127.0.0." + std::to_string(2 + i % kAddresses));
        c.socket.bind({from, 0}, ec);
        if (ec) {
            ++connect_failures;
            return;
        }
        ++connecting_;
        const tcp::endpoint to(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(std::stoi(o_.port)));
        c.socket.async_connect(to, [this, i](beast::error_code e) {
            --connecting_;
            if (stopped_) return;
            Conn& conn = *conns_[i];
            if (e) {
                ++connect_failures;
            } else {
                ++opened;
                conn.open = true;
                conn.connected = Clock::now();
                conn.socket.async_read_some(asio::buffer(conn.said),
                                            [this, i](beast::error_code, std::size_t n) { ended(i, n); });
            }
            open_more();
        });
    }
    void ended(std::size_t i, std::size_t n) {
        if (stopped_) return;
        Conn& c = *conns_[i];
        c.open = false;
        const std::string_view said(c.said.data(), n);
        (said.rfind("HTTP/1.1 503", 0) == 0 ? answered_full : closed_silently)++;
        const auto now = Clock::now();
        ended_after.push_back({std::chrono::duration<float, std::milli>(now - c.connected).count(),
                               std::chrono::duration<float>(now - started_).count()});
        beast::error_code ec;
        c.socket.close(ec);
        if (o_.bare_again) {
            queue_.push_back(i);
            open_more();
        }
    }

    asio::io_context& io_;
    const Options& o_;
    const Clock::time_point started_ = Clock::now();
    std::vector<std::unique_ptr<Conn>> conns_;
    std::deque<std::size_t> queue_;
    int connecting_ = 0;
    bool stopped_ = false;
};

// A new seat's hello answered: the milliseconds from its connect to its
// welcome, or -1 when it was refused or nothing came within five seconds.
double welcome_ms(const Options& o) {
    asio::io_context io;
    websocket::stream<beast::tcp_stream> ws(io);
    const auto start = Clock::now();
    bool welcomed = false;
    beast::flat_buffer b;
    const std::string hello = R"({"type":"hello","protocol":1,"name":"probe"})";
    tcp::resolver resolver(io);
    beast::error_code ec;
    const auto at = resolver.resolve(o.host, o.port, ec);
    if (ec) return -1;
    beast::get_lowest_layer(ws).async_connect(at, [&](beast::error_code e, const tcp::endpoint&) {
        if (e) return;
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), ignored);
        ws.async_handshake(o.host, "/ws", [&](beast::error_code e2) {
            if (e2) return;
            ws.async_write(asio::buffer(hello), [&](beast::error_code e3, std::size_t) {
                if (e3) return;
                ws.async_read(b, [&](beast::error_code e4, std::size_t) {
                    welcomed = !e4 && beast::buffers_to_string(b.data()).find("\"welcome\"") != std::string::npos;
                    if (welcomed) io.stop();
                });
            });
        });
    });
    io.run_for(std::chrono::seconds(5));
    return welcomed ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() : -1;
}

// The server's resident memory, from its /metrics; -1 when it cannot be read.
double server_memory_kb(const Options& o) {
    // Works with blocking calls on an io_context of its own, so it can run on another thread while
    // the seats are served. Failed connections and unreadable numbers throw, and end up as -1.
    try {
        asio::io_context io;
        tcp::resolver resolver(io);
        beast::tcp_stream stream(io);
        stream.connect(resolver.resolve(o.host, o.port));
        http::request<http::empty_body> req{http::verb::get, "/metrics", 11};
        req.set(http::field::host, o.host);
        http::write(stream, req);
        beast::flat_buffer b;
        http::response<http::string_body> res;
        http::read(stream, b, res);
        const std::string& body = res.body();
        // The leading newline finds the line that begins with the name, not a comment line that
        // mentions it. The search text is 24 characters long, so the value starts at + 24;
        // dividing by 1024 turns bytes into KB.
        const auto at = body.find("\nvelvaro_resident_bytes ");
        if (at == std::string::npos) return -1;
        return std::stod(body.substr(at + 24)) / 1024.0;
    } catch (const std::exception&) {
        return -1;
    }
}

// p50 / p99 / max of the waits that ended between from and to seconds in.
std::string spread(const std::vector<Wait>& waits, double from = 0, double to = 1e9) {
    std::vector<float> ms;
    for (const Wait& w : waits)
        if (w.at >= from && w.at < to) ms.push_back(w.ms);
    if (ms.empty()) return "none";
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))]; };
    char text[96];
    std::snprintf(text, sizeof text, "p50 %.2f p99 %.2f max %.2f (%zu)", at(0.5), at(0.99), ms.back(), ms.size());
    return text;
}

// Every connection is a file: the soft limit goes up to the hard one.
void raise_file_limit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= files.rlim_max) return;
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
}

}  // namespace

int main(int argc, char** argv) {
    auto read = read_load_command_line(argc, argv);
    if (const auto* stop = std::get_if<CommandLineStop>(&read)) {
        std::fputs(stop->text.c_str(), stop->status == 0 ? stdout : stderr);
        return stop->status;
    }
    const Options& o = std::get<LoadOptions>(read);
    raise_file_limit();
    const double memory_before = server_memory_kb(o);
    asio::io_context io(1);
    Totals t;
    std::vector<std::unique_ptr<Match>> matches;
    // The matches open over the first few seconds, not all in one instant.
    const int ramp_ms = std::min(10'000, o.matches * 2);
    const auto started = t.started;
    asio::steady_timer opener(io);
    int opened = 0;
    std::function<void()> open_batch = [&] {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        const int target = ramp_ms == 0
                               ? o.matches
                               : std::min<int>(o.matches, static_cast<int>(o.matches * (elapsed + 10) / ramp_ms));
        for (; opened < target; ++opened) {
            auto m = std::make_unique<Match>();
            for (int i = 0; i < 2; ++i)
                m->seats[static_cast<std::size_t>(i)] = std::make_shared<LoadSeat>(io, o, t, *m, i);
            m->seats[0]->connect();
            matches.push_back(std::move(m));
        }
        if (opened < o.matches) {
            opener.expires_after(std::chrono::milliseconds(10));
            opener.async_wait([&](beast::error_code) { open_batch(); });
        }
    };
    open_batch();
    // The flood has a loop and a thread of its own: the seats' frames
    // never wait behind its connects in this one.
    asio::io_context flood_io(1);
    BareFlood flood(flood_io, o);
    asio::steady_timer flood_timer(flood_io);
    std::thread flooder;
    if (o.bare > 0) {
        flood_timer.expires_after(std::chrono::seconds(o.bare_at));
        flood_timer.async_wait([&](beast::error_code ec) {
            if (!ec) flood.start();
        });
        flooder = std::thread([&] { flood_io.run(); });
    }
    // New seats saying hello all through a run with a flood, on a thread
    // of their own: how soon the server welcomes one, before and during it.
    std::atomic<bool> over{false};
    std::vector<Wait> welcomes;
    long welcomes_refused_before = 0, welcomes_refused_during = 0;
    std::thread prober;
    if (o.bare > 0)
        prober = std::thread([&] {
            while (!over) {
                const double ms = welcome_ms(o);
                const float at = std::chrono::duration<float>(Clock::now() - started).count();
                if (ms >= 0) welcomes.push_back({static_cast<float>(ms), at});
                else ++(at < static_cast<float>(o.bare_at) ? welcomes_refused_before : welcomes_refused_during);
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
        });
    // How late this loop runs a timer: the part of a seat's wait spent in
    // the load itself (its queue of frames, or its core taken by another).
    std::vector<Wait> lag;
    asio::steady_timer ticker(io);
    std::function<void()> tick = [&] {
        const auto due = Clock::now() + std::chrono::milliseconds(5);
        ticker.expires_at(due);
        ticker.async_wait([&, due](beast::error_code ec) {
            if (ec) return;
            const auto now = Clock::now();
            lag.push_back({std::chrono::duration<float, std::milli>(now - due).count(),
                           std::chrono::duration<float>(now - started).count()});
            tick();
        });
    };
    tick();
    double memory_loaded = -1;
    std::thread reader;
    asio::steady_timer probe(io), stop(io);
    probe.expires_after(std::chrono::seconds(o.seconds) - std::chrono::milliseconds(500));
    probe.async_wait([&](beast::error_code) {
        // Read from another thread: this one keeps serving the seats meanwhile.
        reader = std::thread([&] { memory_loaded = server_memory_kb(o); });
    });
    stop.expires_after(std::chrono::seconds(o.seconds));
    asio::steady_timer checked(io);
    const auto stop_all = [&] {
        for (auto& m : matches)
            for (auto& s : m->seats) s->stop();
    };
    stop.async_wait([&](beast::error_code) {
        opener.cancel();
        ticker.cancel();
        asio::post(flood_io, [&] {
            flood_timer.cancel();
            flood.stop();
            flood_io.stop();
        });
        over = true;
        if (!o.verify) return stop_all();
        for (auto& m : matches)
            for (auto& s : m->seats) s->come_back_to_check();
        // Those that hear nothing in time are left.
        t.all_checked = [&] { checked.cancel(); };
        checked.expires_after(std::chrono::seconds(15));
        checked.async_wait([&](beast::error_code) { stop_all(); });
        if (t.checking == 0) checked.cancel();
    });
    io.run();
    if (reader.joinable()) reader.join();
    if (prober.joinable()) prober.join();
    if (flooder.joinable()) flooder.join();
    std::printf(
        "matches %d (started %ld) connections %d moves %ld | errors %ld, failed connections %ld | "
        "resumes %ld, lost matches %ld, lost moves %ld | "
        "refused while the store failed %ld (sent again, found taken %ld)\n",
        o.matches, t.matches_started, 2 * o.matches, t.moves, t.errors, t.connect_failures, t.resumes, t.lost_matches,
        t.lost_moves, t.unavailable, t.repeats);
    if (o.verify)
        std::printf("came back at the end %ld of %d seats, cards seen played then in a hand again %ld\n", t.verified,
                    2 * o.matches, t.hidden_again);
    std::printf("a seat's wait for its turn, ms: after its own play %s | after the other's play %s\n",
                spread(t.after_own).c_str(), spread(t.after_other).c_str());
    const double steady_from = t.all_started ? std::chrono::duration<double>(*t.all_started - started).count() : 1e9;
    if (t.all_started)
        std::printf("  once all had started (%.1f s in): after its own play %s | after the other's play %s\n",
                    steady_from, spread(t.after_own, steady_from).c_str(), spread(t.after_other, steady_from).c_str());
    std::printf("  this load's own loop, late to a timer by ms: once all had started %s\n",
                spread(lag, steady_from).c_str());
    if (o.bare > 0) {
        const double from = o.bare_at;
        std::printf("  before the flood (%.1f to %d s): after its own play %s | after the other's play %s\n",
                    std::min(steady_from, from), o.bare_at,
                    spread(t.after_own, std::min(steady_from, from), from).c_str(),
                    spread(t.after_other, std::min(steady_from, from), from).c_str());
        std::printf("  from the flood on (%d s to the end): after its own play %s | after the other's play %s\n",
                    o.bare_at, spread(t.after_own, from).c_str(), spread(t.after_other, from).c_str());
        std::printf(
            "bare connections: %d from 4 addresses, %d s in%s: %ld opened, %ld failed to connect, %ld answered "
            "503, %ld closed without a word, %ld open at the end; the server kept one ms %s\n",
            o.bare, o.bare_at, o.bare_again ? ", each opened again once closed" : "", flood.opened,
            flood.connect_failures, flood.answered_full, flood.closed_silently, flood.held_at_end,
            spread(flood.ended_after).c_str());
        std::printf(
            "a new seat's hello to its welcome, ms: before the flood %s, %ld not welcomed | from the flood on "
            "%s, %ld not welcomed\n",
            spread(welcomes, 0, from).c_str(), welcomes_refused_before, spread(welcomes, from).c_str(),
            welcomes_refused_during);
    }
    if (memory_loaded > 0)
        std::printf("server memory %.1f MB, %.1f KB a match over its idle %.1f MB\n", memory_loaded / 1024,
                    (memory_loaded - memory_before) / o.matches, memory_before / 1024);
    else std::printf("server memory not read\n");
    return t.errors + t.connect_failures + t.lost_matches + t.lost_moves + t.hidden_again == 0 ? 0 : 1;
}
