// velvaro-arena: measures two players against each other on the model alone.
//   velvaro-arena --a NAME --b NAME --deals N --seed S [--jobs J] [--trace FILE]
//                 [--a-nodes N] [--b-nodes N] [--a-ms MS] [--b-ms MS]
//                 [--move-time MS] [--transcript FILE] [--log FILE]
// A player given as engine:"COMMAND ARGS" is a program that speaks the seat
// protocol (docs/engines.md), one process for each job and place of the
// pairs. Its last line is the summary that scripts read; a run in which an
// engine lost a seat says so on its first line and exits with status 3.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <tuple>
#include <utility>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/arena_command_line.h"
#include "engine/command_words.h"
#include "engine/engine_arena.h"
#include "play/arena.h"

using namespace velvaro;

namespace {

// The exit status of a run in which a side lost a seat (1 is an error, 2 a
// wrong command line).
constexpr int kSeatLost = 3;

// A wrong player on a right command line (an engine's command, a name no
// player has): said as a wrong command line is.
int usage(const std::string& why) {
    std::cerr << "velvaro-arena: " << why << " (see --help)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    auto read = read_arena_command_line(argc, argv);
    if (const auto* stop = std::get_if<CommandLineStop>(&read)) {
        std::fputs(stop->text.c_str(), stop->status == 0 ? stdout : stderr);
        return stop->status;
    }
    auto& [o, engine, trace_path, transcript_path, log_path] = std::get<ArenaCommandLine>(read);
    // An engine's start-up takes longer than a move: a program, an interpreter.
    engine.hello_time = std::max(engine.move_time * 5, std::chrono::milliseconds(2000));
    std::ofstream transcript_file, log_file;
    for (auto [path, file] : {std::pair{&transcript_path, &transcript_file}, std::pair{&log_path, &log_file}}) {
        if (path->empty()) continue;
        file->open(*path, std::ios::binary | std::ios::trunc);
        if (!*file) {
            std::cerr << "velvaro-arena: cannot write " << *path << '\n';
            return 1;
        }
    }
    EngineJournal journal(log_file.is_open() ? &log_file : &std::cerr,
                          transcript_file.is_open() ? &transcript_file : nullptr);
    for (auto [player, maker, letter] : {std::tuple{&o.a, &o.a_seat, 'a'}, std::tuple{&o.b, &o.b_seat, 'b'}}) {
        const auto command = engine_command(*player);
        if (!command) continue;
        CommandWords words = command_words(*command);
        if (words.words.empty()) return usage("the engine's command " + std::string(*command) + ": " + words.error);
        EngineSettings settings = engine;
        settings.command = std::move(words.words);
        *maker = engine_player_maker(std::move(settings), journal, letter);
    }

    std::ofstream trace_file;
    if (!trace_path.empty()) {
        trace_file.open(trace_path, std::ios::binary | std::ios::trunc);
        if (!trace_file) {
            std::cerr << "velvaro-arena: cannot write the trace file " << trace_path << '\n';
            return 1;
        }
    }
    try {
        const ArenaReport report = run_arena(o, trace_file.is_open() ? &trace_file : nullptr);
        if (trace_file.is_open() && !trace_file.flush()) {
            std::cerr << "velvaro-arena: the trace file could not be written in full\n";
            return 1;
        }
        // A run in which an engine lost a seat measured the standard computer
        // in its place: that comes first, and the run fails.
        const std::string lost = arena_lost_seats(report);
        if (!lost.empty()) std::cout << lost << '\n';
        std::cout << report.a_name << " won " << report.a_wins << ", " << report.b_name << " won " << report.b_wins
                  << ", drawn " << report.draws << '\n'
                  << arena_summary(o, report) << std::endl;
        if (!lost.empty()) return kSeatLost;
    } catch (const std::invalid_argument& e) {
        return usage(e.what());
    } catch (const std::exception& e) {
        std::cerr << "velvaro-arena: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
