/*
 * Turns an --engine text into a name and a command, and registers opponents that run such
 * commands. The parser compares a name with those in earlier, so the caller must pass the engines
 * it has already accepted. Registration stores a factory for each engine; a program is set up when
 * that factory is called.
 */
#include "server/server_engines.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/command_words.h"
#include "engine/engine_opponent.h"
#include "opponent/opponent.h"

namespace velvaro::server {

namespace {

bool name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::optional<ServerEngine> parse_server_engine(std::string_view text, const std::vector<ServerEngine>& earlier,
                                                std::string* error) {
    // The first '=' ends the name, so the command may hold others: "mybot=run --depth=3" keeps its
    // option.
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        *error = "--engine takes NAME=COMMAND, as in --engine mybot='python3 -u bot.py'";
        return std::nullopt;
    }
    ServerEngine e;
    e.name = std::string(text.substr(0, equals));
    if (e.name.empty() || e.name.size() > 32 || !std::all_of(e.name.begin(), e.name.end(), name_char)) {
        *error = "an engine's name is 1 to 32 letters, digits, '-' or '_', not \"" + e.name + "\"";
        return std::nullopt;
    }
    std::vector<std::string> taken = opponent_names();
    // These two words are reserved in addition to the registered opponents' names.
    taken.insert(taken.end(), {"friend", "engine"});
    for (const ServerEngine& other : earlier) taken.push_back(other.name);
    if (std::find(taken.begin(), taken.end(), e.name) != taken.end()) {
        *error = "the name \"" + e.name + "\" is taken by another player: give the engine its own";
        return std::nullopt;
    }
    CommandWords words = command_words(text.substr(equals + 1));
    if (words.words.empty()) {
        *error = "the command of engine " + e.name +
                 " is not a command: " + (words.error.empty() ? std::string("it is empty") : words.error);
        return std::nullopt;
    }
    e.command = std::move(words.words);
    return e;
}

void register_server_engines(const std::vector<ServerEngine>& engines, std::function<void(const std::string&)> lost,
                             std::function<void(const std::string&)> log) {
    for (const ServerEngine& e : engines) {
        // Shared by the copies of this engine's factory, so its count goes on across matches;
        // atomic, so simultaneous starts get different numbers. It is raised before use: the first
        // label ends in ".1".
        auto started = std::make_shared<std::atomic<long>>(0);
        // The factory captures copies and does not depend on the engines vector afterwards. A
        // budget that rounds to less than 1 ms becomes 1 ms.
        register_opponent(
            e.name, [e, lost, log, started](const OpponentSettings& settings) -> std::unique_ptr<Opponent> {
                // The hub gives every computer player its move budget; an engine's is its clock.
                const auto clock = std::chrono::milliseconds(
                    std::max<std::int64_t>(1, std::llround(settings.time_budget_ms)));
                // Holds its own copies of the name and callback, as it may be called after the
                // factory returns.
                auto said = [name = e.name, lost](const std::string& hello_name, const std::string& why) {
                    if (lost)
                        lost("engine " + name + " (" + hello_name + ") lost its seat: " + why +
                             "; the standard computer plays for it");
                };
                // Its lines in the log are tagged with its name and which of its programs.
                const std::string label = e.name + "." + std::to_string(++*started);
                return std::make_unique<EngineOpponent>(e.command, clock, settings.seed, said, "Player", label, log);
            });
    }
}

}  // namespace velvaro::server
