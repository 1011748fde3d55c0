/*
 * Turns the arena's arguments into the settings of a run, or into the text and status with which
 * the program ends. Options are first registered with setters that write into one result object,
 * and the parse at the end fills it through them. Player names and engine commands are kept here
 * as plain text; the program tells them apart later.
 */
#include "app/arena_command_line.h"

#include <chrono>
#include <cstdint>
#include <limits>

#include "opponent/opponent.h"

namespace velvaro {

std::variant<ArenaCommandLine, CommandLineStop> read_arena_command_line(int argc, const char* const* argv) {
    ArenaCommandLine line;
    ArenaOptions& o = line.arena;
    CLI::App app("Plays two players against each other on the model alone, each deal from both seats.",
                 "velvaro-arena");
    app.get_formatter()->column_width(22);
    const auto text = [&app](const std::string& name, const std::string& value_name, const std::string& description,
                             std::string* out) { add_text_option(app, name, value_name, description, out); };
    // The type of low goes with the setter's parameter: 1 with int, std::uint64_t{0} with
    // std::uint64_t, so that a large seed need not fit an int.
    const auto whole = [&app](const std::string& name, const std::string& value_name, const std::string& description,
                              auto low, auto set) { add_whole_option(app, name, value_name, description, low, set); };
    text("--a", "NAME", "player A (default standard)", &o.a);
    text("--b", "NAME", "player B (default standard)", &o.b);
    whole("--deals", "N", "deals, each played from both seats (default 1000)", 1, [&o](int n) { o.deals = n; });
    whole("--seed", "S", "the seed of the deals (default 0)", std::uint64_t{0}, [&o](std::uint64_t n) { o.seed = n; });
    whole("--jobs", "J", "deals played at once, on as many threads (default 1)", 1, [&o](int n) { o.jobs = n; });
    text("--trace", "FILE", "writes every event of play to FILE as JSON Lines", &line.trace_path);
    // The setters run in the parse, after this loop has ended, so each holds its own copy of the
    // settings pointer. It points into line, which is declared before app and outlives it.
    for (auto [name, settings, who] :
         {std::tuple{"--a-nodes", &o.a_settings, "A"}, std::tuple{"--b-nodes", &o.b_settings, "B"}})
        whole(name, "N", std::string("a searching player ") + who + "'s budget in cards played a move", std::int64_t{0},
              [settings](std::int64_t n) { settings->node_budget = n; });
    for (auto [name, settings, who] :
         {std::tuple{"--a-ms", &o.a_settings, "A"}, std::tuple{"--b-ms", &o.b_settings, "B"}})
        whole(name, "MS", std::string("a player ") + who + "'s time a move when it searches by time (default 20)", 1,
              [settings](int n) { settings->time_budget_ms = n; });
    // The program also derives the engines' start-up time from this, as five times the value but
    // at least 2000 ms: 1000 gives 5000, 200 gives 2000.
    whole("--move-time", "MS", "an engine's clock a move, in milliseconds (default 1000)", 1,
          [&line](int n) { line.engine.move_time = std::chrono::milliseconds(n); });
    text("--transcript", "FILE", "writes every line between the arena and its engines to FILE", &line.transcript_path);
    text("--log", "FILE",
         "writes what the engines say on stderr, and what went wrong with them, to FILE\n"
         "(default: stderr)",
         &line.log_path);
    std::string players = "players:";
    for (const auto& name : opponent_names()) players += ' ' + name;
    app.footer(players +
               "\n         or engine:\"COMMAND ARGS\", a program that speaks the seat protocol (docs/engines.md)\n"
               "A run in which an engine lost a seat says so on its first line and exits with status 3.");
    // Must follow every registration, since the parse knows no option added after it.
    if (auto stop = read_command_line(app, argc, argv)) return *stop;
    return line;
}

}  // namespace velvaro
