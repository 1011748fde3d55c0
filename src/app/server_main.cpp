// velvaro-server: referees matches between any two seats over WebSocket.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <sys/resource.h>

#include "engine/engine_opponent.h"
#include "server/hub_clock.h"
#include "server/match_bus.h"
#include "server/pool_thinker.h"
#include "server/server_engines.h"
#include "server/secrets.h"
#include "server/server_options.h"
#include "server/static_files.h"
#include "server/ws_server.h"

namespace {

void log_line(const std::string& text) {
    const std::time_t t = std::time(nullptr);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
    std::fprintf(stderr, "%s %s\n", when, text.c_str());
}

// The soft limit of open files raised to the hard one: every connection is
// a file. Returns the limit now.
std::uint64_t raise_file_limit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return 1024;
    if (files.rlim_cur < files.rlim_max) {
        rlimit raised = files;
        raised.rlim_cur = files.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) files = raised;
    }
    return files.rlim_cur == RLIM_INFINITY ? 1'048'576 : static_cast<std::uint64_t>(files.rlim_cur);
}

// The web table beside this program, or in its prefix.
std::filesystem::path web_root_here() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : velvaro::server::find_web_root(program.parent_path());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velvaro::server;
    namespace asio = boost::asio;
    std::string message;
    bool ok = false;
    const auto options = parse_server_options(argc, argv, &message, &ok);
    if (!options) {
        std::fputs(message.c_str(), ok ? stdout : stderr);
        return ok ? 0 : 2;
    }
    const std::uint64_t files = raise_file_limit();
    // A password written in the address would show in the process list:
    // it is blanked there (the options hold their own copy).
    if (hide_store_password(argc, argv))
        log_line(
            "the password in --store is hidden from the process list now, but was visible until the "
            "server started: keep it in PGPASSFILE or ~/.pgpass instead");
    try {
        // Said from a worker thread; a line to stderr is written whole.
        register_server_engines(options->engines, log_line, log_line);
        asio::io_context io(1);
        auto store = open_store(options->store);
        // Engine programs mostly wait for their lines: one worker each that may run at once.
        const unsigned engine_workers = options->engines.empty()
                                            ? 1U
                                            : static_cast<unsigned>(std::min(options->hub.max_engines, 64));
        PoolThinker thinker(io, options->think_threads, engine_workers);
        KernelRandom shuffle;
        Hub hub(options->hub, *store, thinker, steady_ms, shuffle, log_line);
        // The moves read in one turn of the loop are stored in one commit.
        hub.set_deferral([&io](std::function<void()> f) { asio::post(io, std::move(f)); });
        hub.restore();
        // With PostgreSQL, the moves other processes store are heard here.
        std::unique_ptr<MatchBus> bus;
        if (store->shared()) {
            // Processes compare when a seat went away on one clock, the epoch's.
            hub.set_wall_clock(wall_ms);
            bus = std::make_unique<MatchBus>(
                io, options->store,
                [&hub](const MatchNotice& n) {
                    switch (n.kind) {
                    case MatchNotice::Kind::moved: return hub.heard(n.match, n.version);
                    case MatchNotice::Kind::left: return hub.heard_seat(n.match, n.side, false);
                    case MatchNotice::Kind::back: return hub.heard_seat(n.match, n.side, true);
                    case MatchNotice::Kind::ended: return hub.heard_end(n.match);
                    }
                },
                [](const std::string& why) { log_line(why + ": listening again shortly"); },
                [&hub] {
                    log_line("listening for the other servers' moves again: catching up from the store");
                    hub.catch_up_all();
                });
        }
        const asio::ip::tcp::endpoint at(asio::ip::make_address(options->host), options->port);
        const std::size_t room = connections_within(files, options->hub.max_engines);
        ConnectionLimits limits;
        limits.connections = options->max_connections ? options->max_connections : room;
        if (limits.connections > room) {
            log_line("--max-connections " + std::to_string(limits.connections) + " is more than the file limit (" +
                     std::to_string(files) + ") leaves room for: " + std::to_string(room) + " it is");
            limits.connections = room;
        }
        limits.waiting = options->max_waiting;
        WsServer server(io, hub, at, limits);
        server.set_rules(options->rules);
        server.set_log(log_line);
        // /metrics on an address of its own, and then nowhere else.
        std::unique_ptr<WsServer> metrics;
        if (!options->metrics_host.empty()) {
            metrics = std::make_unique<WsServer>(
                io, hub, asio::ip::tcp::endpoint(asio::ip::make_address(options->metrics_host), options->metrics_port),
                ConnectionLimits{.connections = 256, .waiting = 64}, WsServer::Role::metrics);
            metrics->set_rules(options->rules);
            metrics->set_log(log_line);
            server.serve_metrics_to_loopback(false);
        }
        // The web table, found beside the program (build tree) or in its prefix's share/.
        const auto web_root = web_root_here();
        const StaticFiles web = StaticFiles::load(web_root);
        if (!web.empty()) {
            server.serve_web(&web);
            log_line("serving the web table from " + web_root.string() + " (" + std::to_string(web.size()) + " files)");
        } else {
            log_line("no web table found beside the program: / answers 404");
        }
        log_line("up to " + std::to_string(limits.connections) + " connections at once, " +
                 std::to_string(limits.waiting) + " of them still to send their request");
        log_line("listening on ws://" + options->host + ":" + std::to_string(server.port()) + "/ws");
        if (metrics)
            log_line("serving /metrics on http://" + options->metrics_host + ":" + std::to_string(metrics->port()) +
                     "/metrics");
        std::fflush(stderr);

        HubTicker ticker(io, hub);
        ticker.start();
        // SIGTERM drains: no new match, every seat's connection closed; the
        // matches stay in the store for the seats to resume after a
        // restart, or on another process. The listener answers /healthz
        // with 503 for the drain time, so a load balancer sees it go, then
        // closes; a second signal closes it at once.
        asio::signal_set signals(io, SIGTERM, SIGINT);
        asio::steady_timer drained(io);
        bool draining = false;
        const auto close_all = [&] {
            drained.cancel();
            signals.cancel();
            server.stop();
            if (metrics) metrics->stop();
            ticker.stop();
            if (bus) bus->stop();
        };
        std::function<void(boost::system::error_code, int)> on_signal = [&](boost::system::error_code ec, int) {
            if (ec) return;
            if (draining) {
                log_line("a second signal: closing now");
                return close_all();
            }
            draining = true;
            log_line("draining: " + std::to_string(hub.match_count()) +
                     " matches kept in the store; /healthz answers "
                     "503 for " +
                     std::to_string(options->drain_seconds) + " s");
            hub.drain();
            // A worker waiting for an engine's move stops waiting; the
            // programs are killed as their matches leave memory below.
            velvaro::interrupt_engine_opponents();
            server.drain();
            signals.async_wait(on_signal);
            drained.expires_after(std::chrono::seconds(options->drain_seconds));
            drained.async_wait([&](boost::system::error_code e) {
                if (!e) close_all();
            });
        };
        signals.async_wait(on_signal);
        io.run();
        if (bus) bus->stop();
        velvaro::interrupt_engine_opponents();
        thinker.stop();
    } catch (const std::exception& e) {
        log_line(std::string("velvaro-server: ") + e.what());
        return 1;
    }
    return 0;
}
