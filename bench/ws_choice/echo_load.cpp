// The load for the two echo servers: N connections, each sending a 120-byte
// text frame once a second (spread evenly over the second) for S seconds, and
// timing each echo. Prints the echo latency and the server's memory and CPU.
//   echo_load PORT N SECONDS SERVER_PID
#include <algorithm>
#include <utility>  // Boost 1.74's awaitable.hpp uses std::exchange without it
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Each connection runs as a chain of callbacks: connect, handshake, wait for its slot, write, read
// the echo, wait again. All of them run inside main's single io.run() call, so they update these
// shared totals without a lock, and main sorts and prints them only after run() has returned.
std::vector<double> latencies;
int errors = 0, open_count = 0;

// Must be created through make_shared: each pending callback holds shared_from_this(). A new write
// starts only after the previous echo is read, so one sent, one msg and one buf_ are enough.
struct Conn : std::enable_shared_from_this<Conn> {
    Conn(asio::io_context& io, int i) : ws_(io), timer_(io), index(i) {}
    ws::stream<tcp::socket> ws_;
    asio::steady_timer timer_;
    beast::flat_buffer buf_;
    std::string msg = std::string(120, 'x');
    Clock::time_point sent, until;
    int index;
    void start(tcp::endpoint ep, Clock::time_point first, Clock::time_point end) {
        until = end;
        ws_.next_layer().async_connect(ep, [self = shared_from_this(), first](beast::error_code ec) {
            if (ec) {
                ++errors;
                return;
            }
            self->ws_.async_handshake("127.0.0.1", "/", [self, first](beast::error_code e) {
                if (e) {
                    ++errors;
                    return;
                }
                ++open_count;
                self->ws_.text(true);
                self->wait(first);
            });
        });
    }
    void wait(Clock::time_point at) {
        // Closing starts no further timer or write, which lets io.run() run out of work and
        // return.
        if (at >= until) {
            ws_.async_close(ws::close_code::normal, [self = shared_from_this()](beast::error_code) {});
            return;
        }
        timer_.expires_at(at);
        timer_.async_wait([self = shared_from_this(), at](beast::error_code) { self->send(at); });
    }
    void send(Clock::time_point at) {
        sent = Clock::now();
        ws_.async_write(asio::buffer(msg), [self = shared_from_this(), at](beast::error_code ec, std::size_t) {
            if (ec) {
                ++errors;
                return;
            }
            self->ws_.async_read(self->buf_, [self, at](beast::error_code e, std::size_t) {
                if (e) {
                    ++errors;
                    return;
                }
                latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - self->sent).count());
                // A read appends to the buffer, so the old echo has to be dropped or the buffer
                // would grow with each round.
                self->buf_.consume(self->buf_.size());
                // Counted from the planned time, not from now, so echo delays don't shift the
                // schedule: a send planned at 0.25 s and answered at 0.30 s is followed by one at
                // 1.25 s. If that moment has already passed, the timer fires at once.
                self->wait(at + std::chrono::seconds(1));
            });
        });
    }
};

long rss_kb(int pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}
double cpu_s(int pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    // The process name stands in parentheses and may itself hold spaces or parentheses, so fields
    // are counted from the last one. fields[0] is then the state, and 11 and 12 are user and
    // system time in clock ticks.
    auto p = s.rfind(')');
    std::vector<std::string> fields;
    std::string cur;
    for (std::size_t i = p + 2; i < s.size(); ++i) {
        if (s[i] == ' ') {
            fields.push_back(cur);
            cur.clear();
        } else cur += s[i];
    }
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

int main(int argc, char** argv) {
    const int port = std::atoi(argv[1]), n = std::atoi(argv[2]), seconds = std::atoi(argv[3]), pid = std::atoi(argv[4]);
    asio::io_context io(1);
    const tcp::endpoint ep(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    const long rss0 = rss_kb(pid);
    const auto t0 = Clock::now() + std::chrono::seconds(3);  // connect first, then load
    const auto end = t0 + std::chrono::seconds(seconds);
    std::vector<std::shared_ptr<Conn>> conns;
    for (int i = 0; i < n; ++i) {
        conns.push_back(std::make_shared<Conn>(io, i));
        // With n = 4, the first sends fall 0, 250, 500 and 750 ms after t0. The LL keeps the
        // product from overflowing int when there are thousands of connections.
        conns.back()->start(ep, t0 + std::chrono::microseconds(1000000LL * i / n), end);
    }
    long rss1 = 0;
    double cpu0 = 0;
    asio::steady_timer probe(io);
    // Sampled as the load begins, so the CPU figure leaves out connection work done before t0.
    probe.expires_at(t0);
    probe.async_wait([&](beast::error_code) {
        rss1 = rss_kb(pid);
        cpu0 = cpu_s(pid);
    });
    io.run();
    const double cpu = cpu_s(pid) - cpu0;
    std::sort(latencies.begin(), latencies.end());
    double mean = 0;
    for (double l : latencies) mean += l;
    mean /= static_cast<double>(std::max<std::size_t>(1, latencies.size()));
    const auto pct = [&](double q) {
        // Needs the sorted list; the index rounds down, so 200 echoes at 0.99 give 197.01 and thus
        // element 197.
        return latencies.empty() ? 0
                                 : latencies[static_cast<std::size_t>(q * static_cast<double>(latencies.size() - 1))];
    };
    std::printf(
        "connections %d open %d echoes %zu errors %d | latency ms mean %.3f p99 %.3f max %.3f | "
        "memory %.1f KB/connection (%ld KB total) | cpu %.1f%% of one core\n",
        n, open_count, latencies.size(), errors, mean, pct(0.99), latencies.empty() ? 0 : latencies.back(),
        static_cast<double>(rss1 - rss0) / n, rss1, 100.0 * cpu / seconds);
}
