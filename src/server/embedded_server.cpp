/*
 * Builds a hub with its store, thinker and listener on the caller's thread, then hands them to one
 * thread that runs the io_context. Setup that fails throws from the constructor, before that
 * thread exists. Stopping goes the other way: the shutdown is posted to the loop, the thread is
 * joined, and only then is the thinker stopped.
 */
#include "server/embedded_server.h"

#include <thread>

#include "server/hub_clock.h"
#include "server/pool_thinker.h"
#include "server/secrets.h"
#include "server/sqlite_store.h"
#include "server/static_files.h"
#include "server/ws_server.h"

namespace velvaro::server {

namespace asio = boost::asio;

namespace {

std::filesystem::path web_root_of(const std::filesystem::path& given) {
    if (!given.empty()) return given;
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : find_web_root(program.parent_path());
}

}  // namespace

struct EmbeddedServer::Running {
    explicit Running(const Config& c)
        : store(c.store), thinker(io, 1), hub(c.hub, store, thinker, steady_ms, shuffle, [](const std::string&) {}),
          web(StaticFiles::load(web_root_of(c.web_root))), ticker(io, hub) {
        // The moves read in one turn of the loop are stored in one commit.
        hub.set_deferral([this](std::function<void()> f) { asio::post(io, std::move(f)); });
        // Runs before the listener exists, so a seat returning with its token finds its match
        // already in memory.
        hub.restore();
        server = std::make_unique<WsServer>(io, hub, asio::ip::tcp::endpoint(asio::ip::make_address(c.host), c.port));
        if (!web.empty()) server->serve_web(&web);
        ticker.start();
        thread = std::thread([this] { io.run(); });
    }

    void stop() {
        // A second call, such as the destructor's after an explicit stop(), finds the thread
        // joined and returns.
        if (!thread.joinable()) return;
        asio::post(io, [this] {
            server->stop();
            ticker.stop();
        });
        // run() returns once the loop has no work left, so this waits for pending handlers to
        // finish.
        thread.join();
        thinker.stop();
    }

    // Declared first, so destroyed last: the members below hold references to it.
    asio::io_context io{1};
    SqliteStore store;
    PoolThinker thinker;
    KernelRandom shuffle;
    Hub hub;
    // Read once here, before the thread starts; the server only reads it.
    const StaticFiles web;
    std::unique_ptr<WsServer> server;
    HubTicker ticker;
    std::thread thread;
};

EmbeddedServer::EmbeddedServer(Config config) : running_(std::make_unique<Running>(config)) {}

EmbeddedServer::~EmbeddedServer() { stop(); }

unsigned short EmbeddedServer::port() const { return running_->server->port(); }

std::size_t EmbeddedServer::web_files() const { return running_->web.size(); }

void EmbeddedServer::stop() {
    if (running_) running_->stop();
}

}  // namespace velvaro::server
