/*
 * Turns the program's arguments into a filled LoadOptions, or into a CommandLineStop holding the
 * exit status and the text to print. Each option registers a callback that checks its value and
 * stores it, answering with an error text or an empty string when the value is accepted. Those
 * callbacks write to locals while the parser runs, and only afterwards are the rules that span
 * several options checked. Server URLs are limited to three loopback spellings.
 */
#include "app/load_command_line.h"

namespace velvaro {

namespace {

struct Server {
    std::string host, port;
};

// ws://HOST:PORT[/PATH] with HOST a loopback one, else none.
std::optional<Server> loopback_server(std::string_view url) {
    constexpr std::string_view prefix = "ws://";
    if (!url.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = url.substr(prefix.size());
    // The last colon is the one before the port, since an IPv6 host has colons of its own:
    // "::1:8473" gives "::1" and "8473".
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    Server server{std::string(rest.substr(0, colon)), std::string(rest.substr(colon + 1))};
    // A path is dropped, not kept: "8473/ws" becomes "8473".
    if (const auto slash = server.port.find('/'); slash != std::string::npos) server.port.resize(slash);
    if (server.host != "127.0.0.1" && server.host != "localhost" && server.host != "::1") return std::nullopt;
    if (!whole_number_in<int>(server.port, 1, 65535)) return std::nullopt;
    return server;
}

}  // namespace

std::variant<LoadOptions, CommandLineStop> read_load_command_line(int argc, const char* const* argv) {
    LoadOptions o;
    // Stays empty without --split; its host is needed only for the comparison after parsing.
    std::optional<Server> split;
    CLI::App app(
        "Plays N friend matches at once on a server on this machine, each seat a random legal card\n"
        "at a steady pace, and prints what a seat waits for its turn, the errors and the server's memory.",
        "velvaro-load");
    app.get_formatter()->column_width(22);
    add_value_option(app, "--server", "URL",
                     "the server, ws://HOST:PORT with HOST 127.0.0.1, localhost or ::1\n"
                     "(default ws://127.0.0.1:8473)",
                     [&o](const std::string& value) {
                         const auto server = loopback_server(value);
                         if (!server)
                             return "--server takes ws://127.0.0.1:PORT, ws://localhost:PORT or ws://::1:PORT, not " +
                                    value;
                         o.host = server->host;
                         o.port = server->port;
                         return std::string();
                     });
    add_value_option(app, "--split", "URL",
                     "seats the joining side of every match on a second server that\n"
                     "shares the store, on --server's host",
                     [&split](const std::string& value) {
                         split = loopback_server(value);
                         if (!split)
                             return "--split takes ws://127.0.0.1:PORT, ws://localhost:PORT or ws://::1:PORT, not " +
                                    value;
                         return std::string();
                     });
    // A whole number from low to high.
    const auto whole = [&app](const std::string& name, const std::string& value_name, const std::string& description,
                              int* out, int low, int high) {
        // Captures by copy, as the callback runs after this helper has returned; out must
        // therefore point to something that outlives the parsing, here a field of o.
        add_value_option(app, name, value_name, description, [=](const std::string& value) {
            const auto n = whole_number_in<int>(value, low, high);
            if (!n)
                return name + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                       ", not " + value;
            *out = *n;
            return std::string();
        });
    };
    whole("--matches", "N", "matches played at once (default 100)", &o.matches, 1, 100'000);
    whole("--seconds", "S", "how long the load runs (default 30)", &o.seconds, 1, 3600);
    whole("--pace", "MS", "the milliseconds between a turn and its seat's card (default 1000)", &o.pace_ms, 0,
          std::numeric_limits<int>::max());
    app.add_flag("--resume", o.resume, "a seat whose connection drops comes back with its token");
    app.add_flag("--verify", o.verify,
                 "at the end every seat drops and comes back by token, checking what\n"
                 "it is told (with --split, its match read back from the shared store);\n"
                 "implies --resume");
    whole("--bare", "N",
          "opens N bare TCP connections from 127.0.0.2 to 127.0.0.5 that never\n"
          "send a byte, while a new seat says hello four times a second to see\n"
          "how soon it is welcomed",
          &o.bare, 0, 200'000);
    // No tighter upper bound here: the limit depends on --seconds, which may come later on the
    // command line.
    whole("--bare-at", "S", "when the bare connections open, seconds in (default 10)", &o.bare_at, 0,
          std::numeric_limits<int>::max());
    app.add_flag("--bare-again", o.bare_again, "each bare connection the server closes is opened again");
    // The checks below need the final values, so they wait until parsing is over, whatever order
    // the options came in.
    if (auto stop = read_command_line(app, argc, argv)) return *stop;

    const auto wrong = [](const std::string& why) {
        return CommandLineStop{2, "velvaro-load: " + why + " (see --help)\n"};
    };
    if (o.verify) o.resume = true;
    if (split) {
        if (split->host != o.host) return wrong("--split's server is on --server's host, " + o.host);
        o.split_port = split->port;
    }
    // Checked only when bare connections are asked for: --seconds 5 alone passes despite the
    // default --bare-at of 10, but with --bare 1 it is refused.
    if (o.bare > 0) {
        if (o.bare_at >= o.seconds) return wrong("--bare-at comes before the end, --seconds");
        // The bare connections come from 127.0.0.2 and on, to an IPv4 loopback server.
        if (o.host != "127.0.0.1" && o.host != "localhost") return wrong("--bare needs a server on 127.0.0.1");
    }
    return o;
}

}  // namespace velvaro
