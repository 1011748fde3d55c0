/*
 * Recognises a player text that begins with the engine prefix, and builds the maker that seats and
 * starts an engine for each start it is handed. The maker copies the settings but refers to the
 * journal.
 */
#include "engine/engine_arena.h"

namespace velvaro {

std::optional<std::string_view> engine_command(std::string_view player) {
    if (!player.starts_with(kEnginePrefix)) return std::nullopt;
    return player.substr(kEnginePrefix.size());
}

StandingPlayerMaker engine_player_maker(EngineSettings settings, EngineJournal& journal, char letter) {
    settings.counts_rounds = true;
    return [settings, &journal, letter](const StandingPlayerStart& start) -> std::unique_ptr<StandingPlayer> {
        auto seat = std::make_unique<EnginePlayer>(settings, journal,
                                                   std::string(1, letter) + "." + std::to_string(start.job) + "." +
                                                       std::to_string(start.place),
                                                   make_opponent("standard", seeded(start.seed)));
        // Blocks until the hello or its time limit; a seat already lost is still returned, and its
        // fallback plays.
        seat->start(start.other_name, start.first);
        return seat;
    };
}

}  // namespace velvaro
