#pragma once
// Turns a press on the table into the player's action: a card of the hand
// to play, or the deck to draw from. Whether the round takes the action is
// the round's business, not the pointer's.
#include <QPointF>
#include <optional>

#include "rules/action.h"
#include "table/table_state.h"

namespace velvaro {

// x, y in the table's logical units; every button acts the same. None for a
// press where no card was painted (the bare table, a slot whose card has
// gone) or outside the deck and the hand's slots.
std::optional<Action> action_at(const TableState& t, QPointF p);

}  // namespace velvaro
