// One of the two candidates measured for the server's sockets: a WebSocket
// echo on Boost.Beast and Asio, one thread, every frame sent straight back.
//   beast_echo PORT
#include <utility>  // Boost 1.74's awaitable.hpp uses std::exchange without it
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdlib>
#include <memory>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;

class Echo : public std::enable_shared_from_this<Echo> {
public:
    explicit Echo(tcp::socket s) : ws_(std::move(s)) {}
    void start() {
        ws_.async_accept([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->read();
        });
    }

private:
    void read() {
        ws_.async_read(buf_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            self->ws_.text(true);
            self->ws_.async_write(self->buf_.data(), [self](beast::error_code e, std::size_t) {
                if (e) return;
                self->buf_.consume(self->buf_.size());
                self->read();
            });
        });
    }
    ws::stream<tcp::socket> ws_;
    beast::flat_buffer buf_;
};

void accept(tcp::acceptor& a) {
    a.async_accept([&a](beast::error_code ec, tcp::socket s) {
        if (!ec) std::make_shared<Echo>(std::move(s))->start();
        accept(a);
    });
}

int main(int argc, char** argv) {
    asio::io_context io(1);
    tcp::acceptor a(io, {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(std::atoi(argv[1]))});
    accept(a);
    io.run();
}
