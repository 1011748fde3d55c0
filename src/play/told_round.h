#pragma once
// A round as one side was told it, from its deal to its end, made into a
// record that can be dealt and played again (for the review of a round
// played against a person): a deck in dealing order that deals this side
// the cards it was dealt and drew, each when it drew it, and the other
// side, whose hand and draws were never told, every card it played in time
// to play it, its draws taken in the order it played them.
#include <optional>
#include <vector>

#include "play/finished_round.h"
#include "play/messages.h"

namespace velvaro {

// Nothing unless the messages hold one whole round, from its deal to its
// end, whose plays the deck made of them deals and plays again.
std::optional<FinishedRound> told_round(const std::vector<ToSeat>& told);

}  // namespace velvaro
