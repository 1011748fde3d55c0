/*
 * Builds the server's options from the command line, starting from the defaults in ServerOptions.
 * Each option is registered with a check that both judges its value and writes it into the one
 * ServerOptions object; nothing is read until read_command_line() runs at the end. A value may be
 * written before its range test fails, so the object is handed out only when the reading did not
 * stop. hide_store_password() changes the arguments themselves, so it belongs after the parsing,
 * which needs the full store address.
 */
#include "server/server_options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <tuple>
#include <utility>

#include "play/command_line_reader.h"
#include "server/postgres_store.h"

namespace velvaro::server {

namespace {

// The whole text has to be one number that fits T: "60s" fails because reading ends at the s, an
// empty text or a leading plus fails at once, and 70000 fails for an unsigned short. An unsigned T
// takes no minus sign. After a false, out may still have changed, as "60s" leaves 60 in it.
template <class T>
bool number(std::string_view text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// ADDR:PORT, the address's brackets taken off an IPv6 one.
bool address_and_port(std::string_view value, std::string& host, unsigned short& port) {
    // The last colon splits off the port, so those inside an IPv6 address stay with the host:
    // "[::1]:8473" gives "[::1]", then "::1", and port 8473.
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
    // With 8 engines the reserve is 160, so a limit of 1024 gives 864 and one of 256 gives 128.
    // Halving up to twice the reserve keeps the unsigned subtraction from wrapping and meets the
    // other branch without a jump: 320 gives 160, 321 gives 161. The clamp turns a limit of 0 or 1
    // into 1 connection.
    const std::uint64_t n = files > 2 * reserve ? files - reserve : files / 2;
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(n, 1, 10'000'000));
}

std::optional<ServerOptions> parse_server_options(int argc, char** argv, std::string* message, bool* ok) {
    ServerOptions o;
    CLI::App app("Referees Velvaro matches between any two seats over WebSocket (ws://ADDR:PORT/ws).",
                 "velvaro-server");
    app.get_formatter()->column_width(26);
    // An option whose value good() takes: else "NAME does not take VALUE".
    const auto option = [&app](const std::string& name, const std::string& value_name, const std::string& description,
                               std::function<bool(const std::string&)> good) {
        // An empty string means the value was taken; other text is the complaint. The name and the
        // check are held by value because this lambda runs later, when option()'s own parameters
        // are gone.
        add_value_option(app, name, value_name, description, [name, good = std::move(good)](const std::string& value) {
            return good(value) ? std::string() : name + " does not take " + value;
        });
    };
    option("--listen", "ADDR:PORT", "where to listen (default 127.0.0.1:8473; 0.0.0.0:8473 for every network)",
           [&o](const std::string& v) { return address_and_port(v, o.host, o.port); });
    option("--store", "WHERE",
           "an SQLite file (default $XDG_DATA_HOME/velvaro/server.db), or a\n"
           "postgresql:// address that several servers share; its password\n"
           "belongs in PGPASSFILE (~/.pgpass) or PGPASSWORD, not the address",
           [&o](const std::string& v) {
               o.store = v;
               return true;
           });
    // Both options differ only in the field they fill. Each check copies its pointer into o, which
    // outlives the reading.
    for (const auto& [name, description, ms] :
         {std::tuple{"--move-time", "the time for one move (default 60)", &o.hub.move_ms},
          std::tuple{"--resume-time", "how long a dropped seat's place is kept (default 600)", &o.hub.resume_ms}})
        option(name, "SECONDS", description, [ms](const std::string& v) {
            std::int64_t seconds = 0;
            // The upper bound keeps the milliseconds below 100,000,000,000, well within 64 bits;
            // 60 seconds become 60,000.
            if (!number(v, seconds) || seconds <= 0 || seconds >= 100'000'000) return false;
            *ms = seconds * 1000;
            return true;
        });
    option("--keep-finished", "HOURS",
           "how long a finished match stays in the store before it is\npruned (default 168, a week)",
           [&o](const std::string& v) {
               std::int64_t hours = 0;
               if (!number(v, hours) || hours <= 0 || hours >= 1'000'000) return false;
               // The default week, 168 hours, would be 604,800,000 ms; the bound on hours keeps
               // the product far from overflow.
               o.hub.keep_finished_ms = hours * 3'600'000;
               return true;
           });
    option("--per-address", "N", "connections open at once from one address (default 64)",
           [&o](const std::string& v) { return number(v, o.hub.per_address) && o.hub.per_address > 0; });
    option("--creates-per-minute", "N", "new matches one address may create a minute (default 20, 10 at once)",
           [&o](const std::string& v) {
               int n = 0;
               if (!number(v, n) || n <= 0 || n > 1'000'000) return false;
               o.hub.creates_per_minute = n;
               // Half the rate may come at once, but at least one: 20 gives 10, while 1 would
               // halve to 0 and let no match be created.
               o.hub.creates_burst = std::max(1, n / 2);
               return true;
           });
    option("--matches-per-address", "N",
           "matches the seats of one address may hold at once, those\n"
           "waiting for a seat to come back included (default 64)",
           [&o](const std::string& v) {
               return number(v, o.hub.matches_per_address) && o.hub.matches_per_address > 0;
           });
    option("--max-connections", "N",
           "connections open at once in all; one more is answered 503 at once\n"
           "when none of them is still waiting (default: the process's file\n"
           "limit, raised to its hard limit, less what the store and engines need)",
           [&o](const std::string& v) {
               // A typed 0 is refused, since 0 in max_connections stands for a limit worked out
               // from the process's file limit. The upper bound is the one connections_within()
               // clamps to.
               return number(v, o.max_connections) && o.max_connections > 0 && o.max_connections <= 10'000'000;
           });
    option("--max-waiting", "N",
           "connections whose HTTP request is still to come; a newer one\n"
           "closes the oldest of those from the address holding the most of\n"
           "them (default 4096)",
           [&o](const std::string& v) {
               return number(v, o.max_waiting) && o.max_waiting > 0 && o.max_waiting <= 10'000'000;
           });
    option("--think-threads", "N", "worker threads of the computer players (default 1)", [&o](const std::string& v) {
        return number(v, o.think_threads) && o.think_threads > 0 && o.think_threads <= 256;
    });
    // Registered without option(), so that a refusal can give parse_server_engine()'s own reason
    // instead of the general sentence.
    add_value_option(app, "--engine", "NAME=COMMAND",
                     "seats a program that speaks the seat protocol as the computer\n"
                     "player NAME (repeatable); COMMAND is split like a shell's words\n"
                     "but never run by a shell",
                     [&o](const std::string& v) {
                         std::string why;
                         auto engine = parse_server_engine(v, o.engines, &why);
                         if (!engine) return why;
                         // The name is copied into both of the hub's lists before the engine is
                         // moved away; after the move it could no longer be relied on.
                         o.hub.computers.push_back(engine->name);
                         o.hub.engines.push_back(engine->name);
                         o.engines.push_back(std::move(*engine));
                         return std::string();
                     });
    option("--max-engines", "N", "engine programs running at once (default 8)", [&o](const std::string& v) {
        return number(v, o.hub.max_engines) && o.hub.max_engines > 0 && o.hub.max_engines <= 4096;
    });
    option("--engine-time", "MS", "an engine's clock a move, in milliseconds (default 1000)",
           [&o](const std::string& v) {
               return number(v, o.hub.engine_ms) && o.hub.engine_ms >= 1 && o.hub.engine_ms <= 600000;
           });
    option("--trusted-proxy", "ADDR",
           "a reverse proxy (ADDR or ADDR/BITS, repeatable) whose\n"
           "X-Forwarded-For names the client, for the per-address limits",
           [&o](const std::string& v) {
               const auto range = parse_address_range(v);
               if (range) o.rules.trusted_proxies.push_back(*range);
               return range.has_value();
           });
    option("--allow-origin", "ORIGIN",
           "a site whose pages may open seats besides the server's own\n"
           "(https://HOST[:PORT], repeatable); other browsers' pages are refused",
           [&o](const std::string& v) {
               const auto origin = normal_origin(v);
               // The scheme has to be written out, whatever normal_origin() accepts without one.
               // What is stored is the normalized form, not the text typed.
               const bool good = origin.has_value() && v.find("://") != std::string::npos;
               if (good) o.rules.allowed_origins.push_back(*origin);
               return good;
           });
    option("--allow-host", "NAME",
           "a name browsers may reach the server by, besides IP addresses\n"
           "and localhost (repeatable; against DNS rebinding)",
           [&o](const std::string& v) {
               const auto host = host_name(v);
               // A colon is refused, so neither a port nor an IPv6 address can be given here.
               const bool good = host.has_value() && v.find(':') == std::string::npos;
               if (good) o.rules.allowed_hosts.push_back(*host);
               return good;
           });
    option("--metrics-listen", "ADDR:PORT",
           "serves /metrics there, and no longer on --listen (where,\n"
           "without it, only loopback clients not behind a proxy get it)",
           [&o](const std::string& v) { return address_and_port(v, o.metrics_host, o.metrics_port); });
    option("--drain-seconds", "N",
           "after SIGTERM, how long /healthz answers 503 before the\n"
           "listener closes (default 5; a second signal ends at once)",
           [&o](const std::string& v) {
               // Unlike the limits above, 0 is accepted, for no wait at all; the field is signed,
               // so negatives need their own test.
               return number(v, o.drain_seconds) && o.drain_seconds >= 0 && o.drain_seconds <= 3600;
           });

    // The checks run in here and refer to o, which must still be alive. Stopping with status 0
    // sets *ok to true and yet returns no options, so a caller has to test the result itself
    // before going on.
    const auto stop = read_command_line(app, argc, argv);
    if (!stop) {
        *ok = true;
        return o;
    }
    *message = stop->text;
    *ok = stop->status == 0;
    return std::nullopt;
}

bool hide_store_password(int argc, char** argv) {
    bool hidden = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The call stands left of the || so that it runs for every --store given; with hidden
        // first, a second address would be skipped once one was blanked. Stepping i past the value
        // keeps it from being read as an option, and the 8 below is the length of "--store=".
        if (arg == "--store" && i + 1 < argc) hidden = blank_password(argv[++i]) || hidden;
        else if (arg.starts_with("--store=")) hidden = blank_password(argv[i] + 8) || hidden;
    }
    return hidden;
}

}  // namespace velvaro::server
