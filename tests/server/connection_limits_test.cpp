// The listener's limits on loopback: connections that never finish their
// handshake hold only the waiting places, a newcomer when every place is
// seated is answered 503 at once, and a seated pair plays its match to the
// end through it all. And every accepted socket sends its frames at once.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <filesystem>
#include <future>

#include "loopback.h"
#include "server/server_options.h"

namespace velvaro::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

const tcp::endpoint server_at(unsigned short port) { return {asio::ip::make_address("127.0.0.1"), port}; }

// The seats below answer at once, faster than a person.
HubOptions quick_seats() {
    HubOptions o;
    o.messages_per_second = 1000;
    o.burst = 1000;
    return o;
}

// Two seats of a friend match, both in it.
struct SeatedPair {
    explicit SeatedPair(unsigned short port) : ann(port), bob(port) {
        ann.hello("Ann");
        ann.send(R"({"type":"create","opponent":"friend"})");
        const std::string code = ann.read_until<to_seat::Created>().code;
        bob.hello("Bob");
        bob.send(R"({"type":"join","code":")" + code + "\"}");
        bob.read_until<to_seat::MatchStart>();
    }
    // Both play to the match's end, each on a thread of its own; both must see the same winner.
    void play_to_the_end() {
        auto ann_done = std::async(std::launch::async, [this] { return testing::play_to_the_end(ann, 5); });
        const Who bob_saw = testing::play_to_the_end(bob, 6);
        const Who ann_saw = ann_done.get();
        EXPECT_EQ(ann_saw == Who::you, bob_saw == Who::other);
    }
    testing::SeatClient ann, bob;
};

// All a connection says until it ends, or nullopt when it is still open
// after the bounded wait.
std::optional<std::string> read_to_the_end(asio::io_context& io, tcp::socket& socket) {
    std::string text;
    std::optional<beast::error_code> ended;
    auto buffer = asio::dynamic_buffer(text);
    asio::async_read(socket, buffer, [&](beast::error_code ec, std::size_t) { ended = ec; });
    io.restart();
    io.run_for(std::chrono::seconds(testing::kReadTimeoutSeconds));
    if (!ended) {
        beast::error_code ignored;
        socket.cancel(ignored);
        io.restart();
        io.run();
        return std::nullopt;
    }
    return text;
}

// A GET on a connection the server has kept: its answer's status.
unsigned get_status(asio::io_context& io, tcp::socket& socket, const std::string& target) {
    http::request<http::empty_body> req{http::verb::get, target, 11};
    req.set(http::field::host, "127.0.0.1");
    http::write(socket, req);
    beast::flat_buffer b;
    http::response<http::string_body> res;
    std::optional<beast::error_code> done;
    http::async_read(socket, b, res, [&](beast::error_code ec, std::size_t) { done = ec; });
    io.restart();
    io.run_for(std::chrono::seconds(testing::kReadTimeoutSeconds));
    if (!done || *done) return 0;
    return res.result_int();
}

TEST(ConnectionLimits, SilentConnectionsPastTheWaitingPlacesMakeRoomAndSeatsPlayOn) {
    ConnectionLimits limits;
    limits.connections = 100;
    limits.waiting = 4;
    testing::LoopbackServer server(quick_seats(), 1, limits);
    // Seated, the pair holds no waiting place: none of them is taken from it below.
    SeatedPair pair(server.port());

    asio::io_context io;
    // Two WebSockets upgraded, their hello still to come: past their
    // request, they hold no waiting place either.
    std::vector<std::unique_ptr<websocket::stream<tcp::socket>>> upgraded;
    for (int i = 0; i < 2; ++i) {
        upgraded.push_back(std::make_unique<websocket::stream<tcp::socket>>(io));
        upgraded.back()->next_layer().connect(server_at(server.port()));
        upgraded.back()->handshake("127.0.0.1", "/ws");
    }
    // Ten connections that never send a byte.
    std::vector<std::unique_ptr<tcp::socket>> bare;
    for (int i = 0; i < 10; ++i) {
        bare.push_back(std::make_unique<tcp::socket>(io));
        bare.back()->connect(server_at(server.port()));
    }
    // The six oldest were closed to make room for the newer ones, without a word.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(read_to_the_end(io, *bare[i]), std::optional<std::string>("")) << i;
    // The four newest hold the waiting places, and are answered when they ask.
    for (std::size_t i = 6; i < bare.size(); ++i) EXPECT_EQ(get_status(io, *bare[i], "/healthz"), 200u) << i;
    // The upgraded ones were left alone: their hello is welcomed now.
    for (auto& ws : upgraded) {
        ws->write(asio::buffer(std::string(R"({"type":"hello","protocol":1,"name":"Late"})")));
        beast::flat_buffer b;
        std::optional<beast::error_code> read;
        ws->async_read(b, [&](beast::error_code ec, std::size_t) { read = ec; });
        io.restart();
        io.run_for(std::chrono::seconds(testing::kReadTimeoutSeconds));
        ASSERT_TRUE(read && !*read) << "no answer to the hello";
        const auto answer = decode_to_seat(beast::buffers_to_string(b.data()));
        ASSERT_TRUE(answer);
        EXPECT_TRUE(std::holds_alternative<to_seat::Welcome>(*answer.message));
    }

    pair.play_to_the_end();
}

// A bare connection from a loopback address of its own.
std::unique_ptr<tcp::socket> bare_from(asio::io_context& io, const char* address, unsigned short port) {
    auto socket = std::make_unique<tcp::socket>(io);
    socket->open(tcp::v4());
    socket->bind({asio::ip::make_address(address), 0});
    socket->connect(server_at(port));
    return socket;
}

TEST(ConnectionLimits, AFloodFromOneAddressChurnsItsOwnWaitingPlacesAndLeavesOthersAlone) {
    ConnectionLimits limits;
    limits.waiting = 4;
    testing::LoopbackServer server(quick_seats(), 1, limits);
    asio::io_context io;
    // The oldest waiting connection, but the only one from its address.
    auto elsewhere = bare_from(io, "127.0.0.3", server.port());
    std::vector<std::unique_ptr<tcp::socket>> flood;
    for (int i = 0; i < 6; ++i) flood.push_back(bare_from(io, "127.0.0.2", server.port()));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(read_to_the_end(io, *flood[i]), std::optional<std::string>("")) << i;
    EXPECT_EQ(get_status(io, *elsewhere, "/healthz"), 200u);
    for (std::size_t i = 3; i < flood.size(); ++i) EXPECT_EQ(get_status(io, *flood[i], "/healthz"), 200u) << i;
}

TEST(ConnectionLimits, ANewcomerWhenEveryPlaceIsSeatedIsAnswered503AtOnce) {
    ConnectionLimits limits;
    limits.connections = 2;
    testing::LoopbackServer server(quick_seats(), 1, limits);
    SeatedPair pair(server.port());

    asio::io_context io;
    for (int i = 0; i < 5; ++i) {
        tcp::socket socket(io);
        socket.connect(server_at(server.port()));
        // Answered before it has sent a byte, and closed.
        const auto said = read_to_the_end(io, socket);
        ASSERT_TRUE(said) << "connection " << i << " was kept";
        EXPECT_EQ(said->rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u) << *said;
    }
    // A WebSocket seat is told the same in answer to its upgrade, sent at once.
    tcp::socket seat(io);
    seat.connect(server_at(server.port()));
    http::request<http::empty_body> upgrade{http::verb::get, "/ws", 11};
    upgrade.set(http::field::host, "127.0.0.1");
    upgrade.set(http::field::connection, "Upgrade");
    upgrade.set(http::field::upgrade, "websocket");
    upgrade.set(http::field::sec_websocket_version, "13");
    upgrade.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
    http::write(seat, upgrade);
    const auto answer = read_to_the_end(io, seat);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u) << *answer;

    pair.play_to_the_end();
}

// The server's end of a connection whose client end is at: a socket of
// this process, since the server runs on a thread of the test.
int server_socket_of(const tcp::endpoint& client) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.sin_family != AF_INET) continue;
        if (ntohs(peer.sin_port) == client.port()) return fd;
    }
    return -1;
}

TEST(ConnectionLimits, EveryAcceptedSocketSendsItsFramesWithoutWaiting) {
    testing::LoopbackServer server;
    asio::io_context io;
    websocket::stream<tcp::socket> ws(io);
    ws.next_layer().connect(server_at(server.port()));
    ws.handshake("127.0.0.1", "/ws");  // accepted by now
    const int fd = server_socket_of(ws.next_layer().local_endpoint());
    ASSERT_GE(fd, 0);
    int nodelay = 0;
    socklen_t size = sizeof nodelay;
    ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nodelay, &size), 0);
    // Two frames in a row to one seat: without this the second waits for
    // the acknowledgement of the first, some 40 ms on Linux.
    EXPECT_NE(nodelay, 0);
}

TEST(ConnectionLimits, TheOptionsTakeAPositiveCountAndTheDefaultStaysBelowTheFileLimit) {
    const struct {
        const char* option;
        const char* value;
        std::optional<std::size_t> count;
    } cases[] = {{"--max-connections", "20000", 20000},
                 {"--max-connections", "0", std::nullopt},
                 {"--max-connections", "-5", std::nullopt},
                 {"--max-connections", "many", std::nullopt},
                 {"--max-waiting", "1", 1},
                 {"--max-waiting", "0", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        std::string program = "velvaro-server", option = c.option, value = c.value, message;
        char* argv[] = {program.data(), option.data(), value.data()};
        bool ok = false;
        const auto o = parse_server_options(3, argv, &message, &ok);
        ASSERT_EQ(o.has_value(), c.count.has_value()) << message;
        if (o) EXPECT_EQ(option == "--max-waiting" ? o->max_waiting : o->max_connections, *c.count);
        else EXPECT_NE(message.find(c.option), std::string::npos) << message;
    }
    // Unless told, the file limit decides; the store, the log and the
    // engines' pipes keep their files.
    std::string program = "velvaro-server", message;
    char* argv[] = {program.data()};
    bool ok = false;
    EXPECT_EQ(parse_server_options(1, argv, &message, &ok)->max_connections, 0u);
    for (const std::uint64_t files : {1024u, 20000u, 1048576u}) {
        const std::size_t n = connections_within(files, 8);
        EXPECT_LT(n, files - 8 * 3);
        EXPECT_GT(n, files * 3 / 4) << "most of the files go to connections";
    }
    EXPECT_GE(connections_within(16, 8), 1u);
    EXPECT_LT(connections_within(16, 8), 16u);
}

}  // namespace
}  // namespace velvaro::server
