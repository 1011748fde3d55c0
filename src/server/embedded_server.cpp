#include "server/embedded_server.h"

#include <chrono>
#include <thread>

#include "server/pool_thinker.h"
#include "server/secrets.h"
#include "server/sqlite_store.h"
#include "server/ws_server.h"

namespace velvaro::server {

namespace asio = boost::asio;

namespace {

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

struct EmbeddedServer::Running {
    explicit Running(const Config& c)
        : store(c.store), thinker(io, 1), hub(c.hub, store, thinker, now_ms, shuffle, [](const std::string&) {}),
          clock(io) {
        // The moves read in one turn of the loop are stored in one commit.
        hub.set_deferral([this](std::function<void()> f) { asio::post(io, std::move(f)); });
        hub.restore();
        server = std::make_unique<WsServer>(io, hub, asio::ip::tcp::endpoint(asio::ip::make_address(c.host), c.port));
        tick();
        thread = std::thread([this] { io.run(); });
    }

    void tick() {
        clock.expires_after(std::chrono::milliseconds(50));
        clock.async_wait([this](boost::system::error_code ec) {
            // A tick already due when stop cancels the clock must not set it again,
            // or the loop never runs out of work and stop waits for ever.
            if (ec || stopping) return;
            hub.tick();
            tick();
        });
    }

    void stop() {
        if (!thread.joinable()) return;
        asio::post(io, [this] {
            stopping = true;
            server->stop();
            clock.cancel();
        });
        thread.join();
        thinker.stop();
    }

    asio::io_context io{1};
    SqliteStore store;
    PoolThinker thinker;
    KernelRandom shuffle;
    Hub hub;
    std::unique_ptr<WsServer> server;
    asio::steady_timer clock;
    bool stopping = false;  // on the loop's thread only
    std::thread thread;
};

EmbeddedServer::EmbeddedServer(Config config) : running_(std::make_unique<Running>(config)) {}

EmbeddedServer::~EmbeddedServer() { stop(); }

unsigned short EmbeddedServer::port() const { return running_->server->port(); }

void EmbeddedServer::stop() {
    if (running_) running_->stop();
}

}  // namespace velvaro::server
