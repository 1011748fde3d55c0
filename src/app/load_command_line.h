#pragma once
// velvaro-load's command line.
#include <string>
#include <variant>

#include "play/command_line_reader.h"

namespace velvaro {

struct LoadOptions {
    std::string host = "127.0.0.1";
    std::string port = "8473";
    // With --split, the seat that joins each match connects here instead:
    // the two seats of every match on two processes sharing one store.
    std::string split_port;
    int matches = 100;
    int seconds = 30;
    int pace_ms = 1000;
    bool resume = false;
    bool verify = false;
    // Bare connections, opened that many seconds in; with bare_again each
    // one the server closes is opened again, until the end.
    int bare = 0;
    int bare_at = 10;
    bool bare_again = false;
};

// The load's options, or where the program stops. Its servers are on
// this machine: a load is never turned on someone else's server.
std::variant<LoadOptions, CommandLineStop> read_load_command_line(int argc, const char* const* argv);

}  // namespace velvaro
