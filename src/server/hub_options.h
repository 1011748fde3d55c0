#pragma once
// What a hub is set to: its clocks, its limits and its computer players.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velvaro::server {

// Milliseconds, read from a clock the hub is given (tests move it by hand).
using MillisecondClock = std::function<std::int64_t()>;
using LogLine = std::function<void(const std::string&)>;

struct HubOptions {
    std::int64_t move_ms = 60'000;                         // the time for one move
    std::int64_t resume_ms = 600'000;                      // how long a dropped seat's place is kept
    std::int64_t keep_finished_ms = 7 * 24 * 3'600'000LL;  // how long a finished match stays in the store
    std::int64_t hello_ms = 10'000;                        // a new connection must say hello within this
    int per_address = 64;                                  // connections open at once from one address
    double messages_per_second = 20;                       // a connection's steady rate...
    double burst = 40;                                     // ...and what it may send at once
    int refused_before_close = 100;  // messages refused for the rate before the connection is closed
    int guesses_per_minute = 20;     // wrong codes and tokens from one address
    // New matches one address may create: a steady rate a minute and a
    // burst; and the matches its seats may hold in memory at once (those
    // left waiting for a seat to come back included).
    double creates_per_minute = 20;
    double creates_burst = 10;
    int matches_per_address = 64;
    // The computer players a seat may ask for by name, each made by the
    // opponents' registry: an engine registered there under a name of its
    // own plays here once its name is added.
    std::vector<std::string> computers{"standard", "expert"};
    // Those of the computers that run a program each (an engine), and how
    // many of those programs may run at once: create is refused beyond.
    std::vector<std::string> engines;
    int max_engines = 8;
    // The budget of a computer player's move.
    double think_ms = 200;
    // An engine's clock a move: a program has to read, think and write, so
    // it gets more than our own players' budget.
    double engine_ms = 1000;
};

}  // namespace velvaro::server
