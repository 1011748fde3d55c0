#include "server/server_options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace velvaro::server {

namespace {

constexpr const char* kHelp =
    "Usage: velvaro-server [OPTION]...\n"
    "Referees Velvaro matches between any two seats over WebSocket (ws://ADDR:PORT/ws).\n"
    "\n"
    "  --listen ADDR:PORT     where to listen (default 127.0.0.1:8473; 0.0.0.0:8473 for every network)\n"
    "  --store WHERE          an SQLite file (default $XDG_DATA_HOME/velvaro/server.db), or a\n"
    "                         postgresql:// address that several servers share; its password\n"
    "                         belongs in PGPASSFILE (~/.pgpass) or PGPASSWORD, not the address\n"
    "  --move-time SECONDS    the time for one move (default 60)\n"
    "  --resume-time SECONDS  how long a dropped seat's place is kept (default 600)\n"
    "  --keep-finished HOURS  how long a finished match stays in the store before it is\n"
    "                         pruned (default 168, a week)\n"
    "  --per-address N        connections open at once from one address (default 64)\n"
    "  --creates-per-minute N new matches one address may create a minute (default 20, 10 at once)\n"
    "  --matches-per-address N  matches the seats of one address may hold at once, those\n"
    "                         waiting for a seat to come back included (default 64)\n"
    "  --max-connections N    connections open at once in all; one more is answered 503 at once\n"
    "                         when none of them is still waiting (default: the process's file\n"
    "                         limit, raised to its hard limit, less what the store and engines need)\n"
    "  --max-waiting N        connections whose HTTP request is still to come; a newer one\n"
    "                         closes the oldest of those from the address holding the most of\n"
    "                         them (default 4096)\n"
    "  --think-threads N      worker threads of the computer players (default 1)\n"
    "  --engine NAME=COMMAND  seats a program that speaks the seat protocol as the computer\n"
    "                         player NAME (repeatable); COMMAND is split like a shell's words\n"
    "                         but never run by a shell\n"
    "  --max-engines N        engine programs running at once (default 8)\n"
    "  --engine-time MS       an engine's clock a move, in milliseconds (default 1000)\n"
    "  --trusted-proxy ADDR   a reverse proxy (ADDR or ADDR/BITS, repeatable) whose\n"
    "                         X-Forwarded-For names the client, for the per-address limits\n"
    "  --allow-origin ORIGIN  a site whose pages may open seats besides the server's own\n"
    "                         (https://HOST[:PORT], repeatable); other browsers' pages are refused\n"
    "  --allow-host NAME      a name browsers may reach the server by, besides IP addresses\n"
    "                         and localhost (repeatable; against DNS rebinding)\n"
    "  --metrics-listen ADDR:PORT  serves /metrics there, and no longer on --listen (where,\n"
    "                         without it, only loopback clients not behind a proxy get it)\n"
    "  --drain-seconds N      after SIGTERM, how long /healthz answers 503 before the\n"
    "                         listener closes (default 5; a second signal ends at once)\n"
    "  -h, --help             this text\n";

template <class T>
bool number(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// ADDR:PORT, the address's brackets taken off an IPv6 one.
bool address_and_port(std::string_view value, std::string& host, unsigned short& port) {
    const auto colon = value.rfind(':');
    if (colon == std::string_view::npos || !number(value.substr(colon + 1), port)) return false;
    host = std::string(value.substr(0, colon));
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return true;
}

}  // namespace

std::size_t connections_within(std::uint64_t files, int max_engines) {
    // The store's files and connections, the listener, the log, the
    // signals: a few dozen; an engine's program, three pipes.
    const std::uint64_t reserve = 128 + 4 * static_cast<std::uint64_t>(std::max(0, max_engines));
    const std::uint64_t n = files > 2 * reserve ? files - reserve : files / 2;
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(n, 1, 10'000'000));
}

std::optional<ServerOptions> parse_server_options(int argc, char** argv, std::string* message, bool* ok) {
    ServerOptions o;
    *ok = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            *message = kHelp;
            *ok = true;
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            *message = "velvaro-server: " + std::string(arg) + " needs a value (see --help)\n";
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        bool good = true;
        if (arg == "--listen") {
            good = address_and_port(value, o.host, o.port);
        } else if (arg == "--store") {
            o.store = value;
        } else if (arg == "--move-time" || arg == "--resume-time") {
            std::int64_t seconds = 0;
            good = number(value, seconds) && seconds > 0 && seconds < 100'000'000;
            (arg == "--move-time" ? o.hub.move_ms : o.hub.resume_ms) = seconds * 1000;
        } else if (arg == "--keep-finished") {
            std::int64_t hours = 0;
            good = number(value, hours) && hours > 0 && hours < 1'000'000;
            o.hub.keep_finished_ms = hours * 3'600'000;
        } else if (arg == "--per-address") {
            good = number(value, o.hub.per_address) && o.hub.per_address > 0;
        } else if (arg == "--creates-per-minute") {
            int n = 0;
            good = number(value, n) && n > 0 && n <= 1'000'000;
            o.hub.creates_per_minute = n;
            o.hub.creates_burst = std::max(1, n / 2);
        } else if (arg == "--matches-per-address") {
            good = number(value, o.hub.matches_per_address) && o.hub.matches_per_address > 0;
        } else if (arg == "--max-connections") {
            good = number(value, o.max_connections) && o.max_connections > 0 && o.max_connections <= 10'000'000;
        } else if (arg == "--max-waiting") {
            good = number(value, o.max_waiting) && o.max_waiting > 0 && o.max_waiting <= 10'000'000;
        } else if (arg == "--think-threads") {
            good = number(value, o.think_threads) && o.think_threads > 0 && o.think_threads <= 256;
        } else if (arg == "--engine") {
            std::string why;
            auto engine = parse_server_engine(value, o.engines, &why);
            if (!engine) {
                *message = "velvaro-server: " + why + "\n";
                return std::nullopt;
            }
            o.hub.computers.push_back(engine->name);
            o.hub.engines.push_back(engine->name);
            o.engines.push_back(std::move(*engine));
        } else if (arg == "--engine-time") {
            good = number(value, o.hub.engine_ms) && o.hub.engine_ms >= 1 && o.hub.engine_ms <= 600000;
        } else if (arg == "--max-engines") {
            good = number(value, o.hub.max_engines) && o.hub.max_engines > 0 && o.hub.max_engines <= 4096;
        } else if (arg == "--trusted-proxy") {
            const auto range = parse_address_range(value);
            good = range.has_value();
            if (good) o.rules.trusted_proxies.push_back(*range);
        } else if (arg == "--allow-origin") {
            const auto origin = normal_origin(value);
            good = origin.has_value() && value.find("://") != std::string_view::npos;
            if (good) o.rules.allowed_origins.push_back(*origin);
        } else if (arg == "--allow-host") {
            const auto host = host_name(value);
            good = host.has_value() && value.find(':') == std::string_view::npos;
            if (good) o.rules.allowed_hosts.push_back(*host);
        } else if (arg == "--metrics-listen") {
            good = address_and_port(value, o.metrics_host, o.metrics_port);
        } else if (arg == "--drain-seconds") {
            good = number(value, o.drain_seconds) && o.drain_seconds >= 0 && o.drain_seconds <= 3600;
        } else {
            *message = "velvaro-server: unknown option " + std::string(arg) + " (see --help)\n";
            return std::nullopt;
        }
        if (!good) {
            *message = "velvaro-server: " + std::string(arg) + " does not take " + std::string(value) + "\n";
            return std::nullopt;
        }
    }
    *ok = true;
    return o;
}

}  // namespace velvaro::server
