// A running server on loopback takes random frames from other connections,
// and from the seats themselves between their moves, while two seats play
// a match to its end: every bad frame gets an error or a closed connection,
// and the match is neither ended nor changed by them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>

#include "loopback.h"

namespace velvaro::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

using Client = websocket::stream<tcp::socket>;

std::unique_ptr<Client> dial(asio::io_context& io, unsigned short port) {
    auto ws = std::make_unique<Client>(io);
    ws->next_layer().connect({asio::ip::make_address("127.0.0.1"), port});
    ws->handshake("127.0.0.1", "/ws");
    return ws;
}

std::string read(Client& ws) {
    beast::flat_buffer b;
    ws.read(b);
    return beast::buffers_to_string(b.data());
}

// Frames a careless or hostile client might send.
std::string random_frame(std::mt19937& rng) {
    static const std::vector<std::string> shapes = {
        R"({"type":"play","card":%N%})",
        R"({"type":"join","code":"%S%"})",
        R"({"type":"hello","protocol":%N%})",
        R"({"type":"create","opponent":"%S%"})",
        R"({"type":"next"})",
        R"({"type":"%S%"})",
        R"({"card":%N%})",
        R"([%N%,"%S%"])",
        R"({"type":"play","card":%N%,"card":"%S%"})",
        R"({"type":"hello","token":"%S%","protocol":1})",
    };
    std::uniform_int_distribution<int> pick(0, 99);
    if (pick(rng) < 30) {
        std::string bytes(static_cast<std::size_t>(pick(rng) * 3), '\0');
        for (char& c : bytes) c = static_cast<char>(pick(rng) + 32);
        return bytes;
    }
    std::string s = shapes[static_cast<std::size_t>(pick(rng)) % shapes.size()];
    for (std::size_t at; (at = s.find("%N%")) != std::string::npos;)
        s.replace(at, 3, std::to_string(static_cast<int>(rng()) % 100));
    for (std::size_t at; (at = s.find("%S%")) != std::string::npos;)
        s.replace(at, 3, std::string(1 + pick(rng) % 9, 'A'));
    if (pick(rng) < 20) s.resize(s.size() / 2);
    return s;
}

TEST(RandomFrames, TwoSeatsFinishTheirMatchWhileOthersSendNonsense) {
    HubOptions options;
    options.messages_per_second = 1000;
    options.burst = 1000;
    testing::LoopbackServer server(options);
    const unsigned short port = server.port();

    asio::io_context cio;
    auto a = dial(cio, port), b = dial(cio, port);
    a->write(asio::buffer(std::string(R"({"type":"hello","protocol":1,"name":"Ann"})")));
    b->write(asio::buffer(std::string(R"({"type":"hello","protocol":1,"name":"Bob"})")));
    read(*a);
    read(*b);
    a->write(asio::buffer(std::string(R"({"type":"create","opponent":"friend"})")));
    const auto created = decode_to_seat(read(*a));
    ASSERT_TRUE(created);
    const std::string code = std::get<to_seat::Created>(*created.message).code;
    b->write(asio::buffer(R"({"type":"join","code":")" + code + "\"}"));
    // Wrong codes count against the address: the noise starts once Bob is in.
    ASSERT_TRUE(std::holds_alternative<to_seat::MatchStart>(*decode_to_seat(read(*b)).message));

    std::atomic<bool> seats_done{false};
    std::atomic<long> noise_frames{0}, noise_answers{0};
    std::thread noise([&] {
        asio::io_context noise_io;
        std::mt19937 rng(17);
        for (int round = 0; round < 2000 && !seats_done; ++round) {
            auto ws = dial(noise_io, port);
            ws->text(rng() % 4 != 0);
            for (int i = 0; i < 20; ++i) {
                beast::error_code ec;
                ws->write(asio::buffer(random_frame(rng)), ec);
                if (ec) break;
                ++noise_frames;
                beast::flat_buffer answer;
                ws->read(answer, ec);  // every frame is answered, or the connection closed
                if (ec) break;
                ++noise_answers;
            }
            beast::error_code ec;
            ws->next_layer().close(ec);
        }
    });

    // Each seat runs on its own thread: it answers turns with a random legal
    // card and round ends with next, and sends a random frame now and then.
    std::atomic<int> ended{0};
    std::atomic<long> seat_noise{0};
    const auto play = [&](Client& ws, unsigned seed) {
        std::mt19937 rng(seed);
        long sent = 0;
        for (;;) {
            const auto d = decode_to_seat(read(ws));
            ASSERT_TRUE(d);
            if (rng() % 4 == 0) {
                // Not a next: that one would move the seat's own match on; and
                // valid UTF-8, since a text frame that is not ends the connection.
                std::string frame;
                do frame = random_frame(rng);
                while (frame.find("next") != std::string::npos || std::any_of(frame.begin(), frame.end(), [](char c) {
                           return static_cast<unsigned char>(c) >= 128;
                       }));
                ws.write(asio::buffer(frame));
                ++sent;
            }
            if (const auto* t = std::get_if<to_seat::Turn>(&*d.message)) {
                const int card = t->legal.cards[rng() % static_cast<unsigned>(t->legal.count)];
                ws.write(asio::buffer(R"({"type":"play","card":)" + std::to_string(card) + "}"));
            } else if (std::holds_alternative<to_seat::RoundEnd>(*d.message)) {
                // match_end may follow: a ping's pong says nothing more is coming.
                ws.write(asio::buffer(std::string(R"({"type":"ping"})")));
                bool match_over = false;
                for (;;) {
                    const auto after = decode_to_seat(read(ws));
                    ASSERT_TRUE(after);
                    if (std::holds_alternative<to_seat::MatchEnd>(*after.message)) match_over = true;
                    if (std::holds_alternative<to_seat::Pong>(*after.message)) break;
                }
                if (match_over) break;
                ws.write(asio::buffer(std::string(R"({"type":"next"})")));
            } else if (std::holds_alternative<to_seat::MatchEnd>(*d.message)) {
                break;
            }
        }
        ++ended;
        seat_noise += sent;
    };
    std::thread ta([&] { play(*a, 1); });
    play(*b, 2);
    ta.join();
    seats_done = true;
    noise.join();
    EXPECT_EQ(ended, 2);
    EXPECT_GT(noise_frames, 0);
    std::printf("random frames: %ld from other connections (%ld answered before a close), %ld from the seats\n",
                noise_frames.load(), noise_answers.load(), seat_noise.load());
}

}  // namespace
}  // namespace velvaro::server
