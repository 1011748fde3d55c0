// velvaro-server's listener as a browser, a proxy, a clumsy client and an
// operator meet it: a real process on loopback, spoken to in raw HTTP and
// WebSocket. Every read is bounded; the process is killed at the end of
// each test. VELVARO_SERVER in the environment runs them against another
// build of the program.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

#include "server/asio.h"

extern char** environ;

namespace velvaro::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr auto kWait = std::chrono::seconds(10);

std::string program() {
    const char* other = std::getenv("VELVARO_SERVER");
    return other && *other ? other : VELVARO_SERVER;
}

// A velvaro-server on 127.0.0.1 with a throw-away store and the given
// options; its log is read on a thread of its own.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> options) {
        dir_ = std::filesystem::temp_directory_path() /
               ("velvaro-listener-" + std::to_string(getpid()) + "-" + std::to_string(++count_));
        std::filesystem::create_directories(dir_);
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {program(), "--listen", "127.0.0.1:0", "--store", (dir_ / "s.db").string()};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
        reader_ = std::thread([this, fd = out[0]] { read_log(fd); });
        if (!wait_for_log("listening on ws://")) {
            const std::string said = log();
            end();
            throw std::runtime_error("velvaro-server did not start:\n" + said);
        }
        port_ = port_in_log(R"(listening on ws://127\.0\.0\.1:(\d+)/ws)");
    }
    ~ServerProcess() { end(); }
    unsigned short port() const { return port_; }
    void signal(int sig) { ::kill(pid_, sig); }
    // Whether the process ended within the wait; its exit status.
    std::optional<int> ended() {
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return status;
            }
            std::unique_lock lock(mutex_);
            said_.wait_for(lock, std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }
    bool wait_for_log(const std::string& text) {
        std::unique_lock lock(mutex_);
        return said_.wait_for(lock, kWait, [&] { return log_.find(text) != std::string::npos || ended_; }) &&
               log_.find(text) != std::string::npos;
    }
    // The port the log names, waited for: a line may come a moment later, or in parts.
    unsigned short port_in_log(const std::string& pattern) {
        const std::regex said(pattern);
        std::smatch m;
        std::unique_lock lock(mutex_);
        said_.wait_for(lock, kWait, [&] { return std::regex_search(log_, m, said) || ended_; });
        return std::regex_search(log_, m, said) ? static_cast<unsigned short>(std::stoi(m[1])) : 0;
    }
    std::string log() {
        std::lock_guard lock(mutex_);
        return log_;
    }

private:
    void end() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
        if (reader_.joinable()) reader_.join();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void read_log(int fd) {
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            std::lock_guard lock(mutex_);
            log_.append(buffer, static_cast<std::size_t>(n));
            said_.notify_all();
        }
        close(fd);
        std::lock_guard lock(mutex_);
        ended_ = true;
        said_.notify_all();
    }

    static inline int count_ = 0;
    std::filesystem::path dir_;
    pid_t pid_ = 0;
    unsigned short port_ = 0;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable said_;
    std::string log_;
    bool ended_ = false;
};

// Sends raw bytes and reads the answer's head (up to its blank line), or
// everything until the server closes; empty when nothing came in time.
std::string talk(unsigned short port, const std::string& request, bool whole = false) {
    asio::io_context io;
    beast::tcp_stream s(io);
    std::string got;
    beast::error_code ec;
    s.socket().connect({asio::ip::make_address("127.0.0.1"), port}, ec);
    if (ec) return "refused: " + ec.message();
    s.expires_after(kWait);
    asio::async_write(s, asio::buffer(request), [](beast::error_code, std::size_t) {});
    std::function<void()> more;
    std::array<char, 4096> buf{};
    more = [&] {
        s.async_read_some(asio::buffer(buf), [&](beast::error_code e, std::size_t n) {
            got.append(buf.data(), n);
            if (e || (!whole && got.find("\r\n\r\n") != std::string::npos)) return;
            more();
        });
    };
    more();
    io.run_for(kWait + std::chrono::seconds(1));
    return got;
}

int status_of(const std::string& answer) {
    static const std::regex line(R"(^HTTP/1\.1 (\d{3}) )");
    std::smatch m;
    return std::regex_search(answer, m, line) ? std::stoi(m[1]) : 0;
}

std::string get(const std::string& target, const std::string& host, const std::string& extra = {}) {
    return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + extra + "Connection: close\r\n\r\n";
}

std::string upgrade(const std::string& host, const std::string& extra) {
    return "GET /ws HTTP/1.1\r\nHost: " + host +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n" +
           extra + "\r\n";
}

// A seat over a WebSocket with headers of its choice; what it reads is a
// text frame, or how the server closed.
class Seat {
public:
    Seat(unsigned short port, const std::map<std::string, std::string>& headers = {}) : ws_(io_) {
        ws_.next_layer().connect({asio::ip::make_address("127.0.0.1"), port});
        ws_.set_option(websocket::stream_base::decorator([headers](websocket::request_type& r) {
            for (const auto& [k, v] : headers) r.set(k, v);
        }));
        std::optional<beast::error_code> done;
        ws_.async_handshake("127.0.0.1:" + std::to_string(port), "/ws", [&](beast::error_code e) { done = e; });
        run(done);
        if (!done || *done) throw std::runtime_error("no handshake");
    }
    void send(const std::string& text, bool binary = false) {
        ws_.binary(binary);
        ws_.write(asio::buffer(text));
    }
    struct Read {
        std::string text;
        bool closed = false;
        websocket::close_reason reason;
    };
    Read read() {
        beast::flat_buffer b;
        std::optional<beast::error_code> done;
        ws_.async_read(b, [&](beast::error_code e, std::size_t) { done = e; });
        run(done);
        if (!done) throw std::runtime_error("nothing heard in time");
        if (*done) return Read{{}, true, ws_.reason()};
        return Read{beast::buffers_to_string(b.data()), false, {}};
    }
    // The text frames up to one holding what, or the close that came first.
    Read read_until(const std::string& what) {
        for (;;)
            if (Read r = read(); r.closed || r.text.find(what) != std::string::npos) return r;
    }

private:
    void run(std::optional<beast::error_code>& done) {
        io_.restart();
        io_.run_for(kWait);
        if (!done) {
            beast::error_code ignored;
            ws_.next_layer().close(ignored);
            io_.restart();
            io_.run();
        }
    }
    asio::io_context io_;
    websocket::stream<tcp::socket> ws_;
};

TEST(Listener, ABrowsersSeatIsTakenOnlyFromTheServersOwnOrigin) {
    ServerProcess server({});
    const std::string here = "127.0.0.1:" + std::to_string(server.port());
    struct Case {
        std::string host;
        std::string origin;  // empty: no Origin header
        int status;
    };
    const Case cases[] = {
        {here, "", 101},  // the desktop game, a bot
        {here, "http://" + here, 101},
        {"localhost:" + std::to_string(server.port()), "http://localhost:" + std::to_string(server.port()), 101},
        {here, "null", 403},
        {here, "https://attacker.example", 403},
        {here, "http://127.0.0.1:1", 403},
        {here, "https://attacker\xc3\xa9.example", 403},
        // A page whose name was pointed at this server: origin and Host agree.
        {"attacker.example:" + std::to_string(server.port()),
         "http://attacker.example:" + std::to_string(server.port()), 403},
    };
    for (const Case& c : cases) {
        const std::string answer = talk(server.port(),
                                        upgrade(c.host, c.origin.empty() ? "" : "Origin: " + c.origin + "\r\n"));
        EXPECT_EQ(status_of(answer), c.status) << c.origin << " at " << c.host << ":\n" << answer;
    }
    // The seat from the foreign page never reached the referee.
    Seat desktop(server.port());
    desktop.send(R"({"type":"hello","protocol":1,"name":"Ann"})");
    EXPECT_NE(desktop.read().text.find("welcome"), std::string::npos);
    // The refusal is logged once the answer is on its way: wait for the line.
    EXPECT_TRUE(server.wait_for_log("refused a browser's seat from the origin https://attacker.example"))
        << server.log();
    // What the request said is logged in plain ASCII.
    EXPECT_TRUE(server.wait_for_log("https://attacker??.example")) << server.log();
    EXPECT_EQ(server.log().find('\xc3'), std::string::npos);
}

TEST(Listener, TheOperatorListsOtherOriginsAndNames) {
    ServerProcess server({"--allow-origin", "https://friends.example", "--allow-host", "velvaro.example"});
    struct Case {
        std::string host;
        std::string origin;
        int status;
    };
    const Case cases[] = {
        {"velvaro.example", "https://velvaro.example", 101},
        {"velvaro.example", "https://friends.example", 101},
        {"velvaro.example", "https://attacker.example", 403},
        {"other.example", "https://other.example", 403},
    };
    for (const Case& c : cases) {
        const std::string answer = talk(server.port(), upgrade(c.host, "Origin: " + c.origin + "\r\n"));
        EXPECT_EQ(status_of(answer), c.status) << c.origin << " at " << c.host << ":\n" << answer;
    }
    // The page itself is not served under a name nobody listed.
    EXPECT_NE(status_of(talk(server.port(), get("/", "velvaro.example"))), 403);
    EXPECT_EQ(status_of(talk(server.port(), get("/", "other.example"))), 403);
    EXPECT_EQ(status_of(talk(server.port(), get("/healthz", "other.example"))), 200);
}

TEST(Listener, EveryRequestItCannotServeIsAnsweredWithAStatusBeforeItCloses) {
    ServerProcess server({});
    const std::string here = "127.0.0.1:" + std::to_string(server.port());
    struct Case {
        const char* what;
        std::string request;
        int status;
        const char* header;  // one the answer must hold, or empty
    };
    const Case cases[] = {
        {"no Host", "GET /healthz HTTP/1.1\r\nConnection: close\r\n\r\n", 400, ""},
        {"no Host, HTTP/1.0", "GET / HTTP/1.0\r\n\r\n", 400, ""},
        {"an empty Host", "GET / HTTP/1.1\r\nHost:\r\n\r\n", 400, ""},
        {"two Hosts", "GET /healthz HTTP/1.1\r\nHost: " + here + "\r\nHost: " + here + "\r\n\r\n", 400, ""},
        {"an upgrade without Host",
         "GET /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n",
         400, ""},
        {"a POST with a body",
         "POST / HTTP/1.1\r\nHost: " + here + "\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello", 405,
         "Allow: GET, HEAD"},
        {"a POST to /healthz", "POST /healthz HTTP/1.1\r\nHost: " + here + "\r\nContent-Length: 0\r\n\r\n", 405, ""},
        {"9 KB of headers", get("/", here, "X-Padding: " + std::string(9 * 1024, 'a') + "\r\n"), 431, ""},
        {"not HTTP", "HELLO THERE\r\n\r\n", 400, ""},
    };
    for (const Case& c : cases) {
        const std::string answer = talk(server.port(), c.request, true);
        EXPECT_EQ(status_of(answer), c.status) << c.what << ":\n" << answer;
        if (*c.header) {
            EXPECT_NE(answer.find(c.header), std::string::npos) << c.what << ":\n" << answer;
        }
    }
    EXPECT_EQ(status_of(talk(server.port(), get("/healthz", here))), 200);
    // An old health check of HTTP/1.0 names no host, and is answered.
    EXPECT_EQ(status_of(talk(server.port(), "GET /healthz HTTP/1.0\r\n\r\n")), 200);
}

TEST(Listener, ABinaryFrameIsRefusedAndNotReadAsText) {
    ServerProcess server({});
    Seat seat(server.port());
    seat.send(R"({"type":"hello","protocol":1,"name":"Ann"})");
    ASSERT_NE(seat.read().text.find("welcome"), std::string::npos);
    seat.send(R"({"type":"ping"})", true);
    const Seat::Read r = seat.read();
    EXPECT_TRUE(r.closed) << "answered: " << r.text;
    EXPECT_EQ(r.reason.code, websocket::close_code::unknown_data);
    EXPECT_FALSE(r.reason.reason.empty());
}

TEST(Listener, TheOldWindowOfASeatTakenElsewhereIsToldWhy) {
    ServerProcess server({});
    Seat first(server.port());
    first.send(R"({"type":"hello","protocol":1,"name":"Ann"})");
    const std::string welcome = first.read_until("welcome").text;
    const std::string token = std::regex_replace(welcome, std::regex(R"re(.*"token":"([0-9a-f]+)".*)re"), "$1");
    first.send(R"({"type":"create","opponent":"friend"})");
    ASSERT_NE(first.read_until("created").text.find("created"), std::string::npos);
    Seat second(server.port());
    second.send(R"({"type":"hello","protocol":1,"token":")" + token + "\"}");
    EXPECT_NE(second.read_until("created").text.find("created"), std::string::npos);
    const Seat::Read r = first.read_until("never");
    ASSERT_TRUE(r.closed);
    EXPECT_EQ(r.reason.code, websocket::close_code::going_away);
    EXPECT_EQ(std::string(r.reason.reason.data(), r.reason.reason.size()), "This seat was taken in another window");
}

// Whether a seat opened with these headers is taken by the referee (it
// answers hello) or closed over the cap of its address.
bool seated(Seat& seat) {
    seat.send(R"({"type":"hello","protocol":1})");
    const Seat::Read r = seat.read();
    return !r.closed && r.text.find("welcome") != std::string::npos;
}

TEST(Listener, BehindATrustedProxyEachClientHasItsOwnLimits) {
    ServerProcess proxied({"--per-address", "1", "--trusted-proxy", "127.0.0.1"});
    Seat ann(proxied.port(), {{"X-Forwarded-For", "203.0.113.1"}});
    Seat bob(proxied.port(), {{"X-Forwarded-For", "203.0.113.2"}});
    // A client's own header on the left changes nothing: the proxy's hop counts.
    Seat ann_again(proxied.port(), {{"X-Forwarded-For", "198.51.100.9, 203.0.113.1"}});
    EXPECT_TRUE(seated(ann));
    EXPECT_TRUE(seated(bob));
    EXPECT_FALSE(seated(ann_again));

    // From a peer nobody trusts, the header is the client's word: not taken.
    ServerProcess direct({"--per-address", "1"});
    Seat carol(direct.port(), {{"X-Forwarded-For", "203.0.113.1"}});
    Seat dave(direct.port(), {{"X-Forwarded-For", "203.0.113.2"}});
    EXPECT_TRUE(seated(carol));
    EXPECT_FALSE(seated(dave));
}

TEST(Listener, MetricsAreServedOnlyWhereTheOperatorSays) {
    {
        ServerProcess server({});
        const std::string here = "127.0.0.1:" + std::to_string(server.port());
        EXPECT_EQ(status_of(talk(server.port(), get("/metrics", here))), 200);
        // Through a proxy, a request comes from anywhere.
        EXPECT_EQ(status_of(talk(server.port(), get("/metrics", here, "X-Forwarded-For: 203.0.113.1\r\n"))), 404);
        EXPECT_EQ(status_of(talk(server.port(), get("/metrics", here, "Forwarded: for=203.0.113.1\r\n"))), 404);
    }
    ServerProcess server({"--metrics-listen", "127.0.0.1:0"});
    const unsigned short metrics = server.port_in_log(R"(serving /metrics on http://127\.0\.0\.1:(\d+)/metrics)");
    ASSERT_NE(metrics, 0) << server.log();
    const std::string here = "127.0.0.1:" + std::to_string(server.port());
    const std::string there = "127.0.0.1:" + std::to_string(metrics);
    EXPECT_EQ(status_of(talk(server.port(), get("/metrics", here))), 404);
    const std::string answer = talk(metrics, get("/metrics", there), true);
    EXPECT_EQ(status_of(answer), 200);
    EXPECT_NE(answer.find("velvaro_connections "), std::string::npos) << answer;
    EXPECT_EQ(status_of(talk(metrics, get("/healthz", there))), 200);
    EXPECT_EQ(status_of(talk(metrics, upgrade(there, ""))), 404);
    EXPECT_EQ(status_of(talk(metrics, get("/metrics", "attacker.example"))), 403);
}

TEST(Listener, SigtermKeepsAnsweringHealthz503UntilTheDrainEnds) {
    ServerProcess server({"--drain-seconds", "60"});
    const std::string here = "127.0.0.1:" + std::to_string(server.port());
    Seat seat(server.port());
    seat.send(R"({"type":"hello","protocol":1,"name":"Ann"})");
    ASSERT_NE(seat.read().text.find("welcome"), std::string::npos);
    server.signal(SIGTERM);
    ASSERT_TRUE(server.wait_for_log("draining")) << server.log();
    // The seat is closed, to come back to another process or this one restarted.
    EXPECT_TRUE(seat.read_until("never").closed);
    const std::string health = talk(server.port(), get("/healthz", here), true);
    EXPECT_EQ(status_of(health), 503) << health;
    EXPECT_NE(health.find("draining"), std::string::npos) << health;
    EXPECT_EQ(status_of(talk(server.port(), upgrade(here, ""))), 503);
    // A second signal ends it at once.
    server.signal(SIGTERM);
    const auto status = server.ended();
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << server.log();
}

}  // namespace
}  // namespace velvaro::server
