#pragma once
// velvaro-engine's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "opponent/opponent.h"
#include "play/command_line_reader.h"

namespace velvaro {

struct EngineCommandLine {
    std::string player = "standard";
    std::string name;  // "": the player's name, without its options
    // The player's budgets; its seed is the one below.
    OpponentSettings settings;
    std::optional<std::uint64_t> seed;  // none: a fresh one each run
};

// The engine's options, or where the program stops.
std::variant<EngineCommandLine, CommandLineStop> read_engine_command_line(int argc, const char* const* argv);

}  // namespace velvaro
