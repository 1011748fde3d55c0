/*
 * Makes a named opponent into a player that owns it, or null when make_opponent() gives none.
 */
#include "play/opponent_player.h"

namespace velvaro {

std::unique_ptr<OpponentPlayer> make_opponent_player(std::string_view name, const OpponentSettings& settings) {
    auto player = make_opponent(name, settings);
    if (!player) return nullptr;
    return std::make_unique<OpponentPlayer>(std::move(player));
}

}  // namespace velvaro
