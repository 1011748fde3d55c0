#pragma once
// Engines in the arena: "engine:COMMAND ARGS" in place of a player's name
// seats that program: one process for each of the arena's jobs and each
// place of its pairs, so that no process plays both rounds of one deal.
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine_journal.h"
#include "engine/engine_player.h"
#include "play/standing_player.h"

namespace velvaro {

inline constexpr std::string_view kEnginePrefix = "engine:";

// The command of "engine:COMMAND ARGS"; none when the text names a player.
std::optional<std::string_view> engine_command(std::string_view player);

// Makes and starts the engine seat of side letter ('a' or 'b') for each job
// and place, labelled "a.JOB.PLACE";
// settings.command must hold the program. The journal must outlive the run.
StandingPlayerMaker engine_player_maker(EngineSettings settings, EngineJournal& journal, char letter);

}  // namespace velvaro
