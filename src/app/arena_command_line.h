#pragma once
// velvaro-arena's command line.
#include <string>
#include <variant>

#include "engine/engine_player.h"
#include "play/arena.h"
#include "play/command_line_reader.h"

namespace velvaro {

struct ArenaCommandLine {
    ArenaOptions arena;
    // The engines' clocks; their commands come from engine:"COMMAND ARGS" players.
    EngineSettings engine;
    std::string trace_path, transcript_path, log_path;  // "": none
};

// The arena's options, or where the program stops.
std::variant<ArenaCommandLine, CommandLineStop> read_arena_command_line(int argc, const char* const* argv);

}  // namespace velvaro
