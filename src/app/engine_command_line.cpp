/*
 * Reads which player the engine runs, its budgets, seed and shown name, or gives the text and
 * status to stop with. Each option writes straight into the result during the parse at the end,
 * and the program builds the player from it.
 */
#include "app/engine_command_line.h"

#include <limits>

namespace velvaro {

std::variant<EngineCommandLine, CommandLineStop> read_engine_command_line(int argc, const char* const* argv) {
    EngineCommandLine line;
    CLI::App app("Plays one of our players over the seat protocol, on stdin and stdout.", "velvaro-engine");
    app.get_formatter()->column_width(18);
    const auto text = [&app](const std::string& name, const std::string& value_name, const std::string& description,
                             std::string* out) { add_text_option(app, name, value_name, description, out); };
    const auto whole = [&app](const std::string& name, const std::string& value_name, const std::string& description,
                              auto low, auto set) { add_whole_option(app, name, value_name, description, low, set); };
    text("--player", "NAME", "the player (default standard)", &line.player);
    // The program searches by nodes only for a budget above 0; with 0 it still sets the time
    // budget at each turn.
    whole("--nodes", "N", "searches that many cards played a move, whatever the clock", std::int64_t{0},
          [&line](std::int64_t n) { line.settings.node_budget = n; });
    whole("--ms", "MS",
          "thinks that long a move when it searches by time (default 20),\n"
          "or less when the turn's clock asks it",
          1, [&line](int n) { line.settings.time_budget_ms = n; });
    // Stored as an optional, so --seed 0 is a fixed seed and differs from giving none, which draws
    // a random one.
    whole("--seed", "S", "the seed of the player's chance (default: a fresh one)", std::uint64_t{0},
          [&line](std::uint64_t n) { line.seed = n; });
    text("--name", "NAME", "the name it says in its hello, 24 characters at most\n(default: the player's)", &line.name);
    std::string players = "players:";
    for (const auto& name : opponent_names()) players += ' ' + name;
    app.footer(players);
    // The parse calls the setters above, so line is filled only after this.
    if (auto stop = read_command_line(app, argc, argv)) return *stop;
    return line;
}

}  // namespace velvaro
