#pragma once
// The server's command line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/hub.h"
#include "server/request_rules.h"
#include "server/server_engines.h"

namespace velvaro::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 8473;
    std::string store;  // empty: the SQLite file in the data folder
    unsigned think_threads = 1;
    // Connections open at once; 0: as many as the process's file limit
    // leaves room for, which the server works out once it has raised it.
    std::size_t max_connections = 0;
    // Connections whose request or hello is still to come.
    std::size_t max_waiting = 4'096;
    HubOptions hub;
    // Programs seated as computer players; their names are in hub.computers too.
    std::vector<ServerEngine> engines;
    // The browsers' origins and hosts taken, and the proxies trusted for a client's address.
    RequestRules rules;
    // Where /metrics is served instead of the seats' listener (empty: there, to loopback clients only).
    std::string metrics_host;
    unsigned short metrics_port = 0;
    // How long SIGTERM keeps the listener answering /healthz 503 before it closes.
    int drain_seconds = 5;
};

// The connections a process whose file limit is files may keep open,
// leaving room for its store, its log and its engines' pipes.
std::size_t connections_within(std::uint64_t files, int max_engines);

// The options, or none with *message set to what to print (the help, or
// what is wrong) and *ok saying whether that is an error.
std::optional<ServerOptions> parse_server_options(int argc, char** argv, std::string* message, bool* ok);

// Blanks the password of the --store address among the arguments, given as
// "--store WHERE" or "--store=WHERE", where the process list shows them;
// true when there was one. The options hold their own copy.
bool hide_store_password(int argc, char** argv);

}  // namespace velvaro::server
