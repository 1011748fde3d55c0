/*
 * Builds a seat that owns the player made from a name, or null without one.
 */
#include "play/opponent_seat.h"

namespace velvaro {

std::unique_ptr<OpponentSeat> make_opponent_seat(std::string_view name, const OpponentSettings& settings) {
    auto player = make_opponent(name, settings);
    if (!player) return nullptr;
    return std::make_unique<OpponentSeat>(std::move(player));
}

}  // namespace velvaro
