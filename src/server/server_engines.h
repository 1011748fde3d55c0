#pragma once
// Programs the server seats as computer players: each `--engine NAME=COMMAND`
// becomes a player that `create` names like "standard". The command is split
// into words with no shell; each match against it runs the program once, as
// an engine opponent whose clock is the computer players' move budget, and
// the standard computer plays for it once it breaks.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velvaro::server {

struct ServerEngine {
    std::string name;                  // what `create` names it by
    std::vector<std::string> command;  // the program and its arguments
};

// "NAME=COMMAND", or none with *error saying what is wrong: a name of
// letters, digits, '-' and '_' that no other player (nor "friend") has
// already, and a command that splits into words.
std::optional<ServerEngine> parse_server_engine(std::string_view text, const std::vector<ServerEngine>& earlier,
                                                std::string* error);

// Registers each engine as an opponent under its name. lost hears, from the
// worker thread that asked the engine, a line that says an engine lost its
// seat and why; log (stderr when not given) hears the lines of each engine's
// log, its stderr (within its budget) and the referee's notes on it, each
// tagged "engine NAME.N", N counting the programs started for that engine.
void register_server_engines(const std::vector<ServerEngine>& engines, std::function<void(const std::string&)> lost,
                             std::function<void(const std::string&)> log = {});

}  // namespace velvaro::server
