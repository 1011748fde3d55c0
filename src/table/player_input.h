#pragma once
// Turns a press on the table into a move: the card the human plays, or the
// press on the deck that lets a draw go ahead.
#include <QPointF>

#include "table/surface.h"
#include "table/table_state.h"

namespace velvaro {

enum class PressOutcome { ignored, card_played, deck_clicked };

// x, y in the table's logical units. Every button acts the same. A card press
// moves the card from its slot to the human's table spot; the caller plays
// the card sound and wakes the round.
PressOutcome Form_MouseDown(Surface& surface, TableState& t, QPointF p);

}  // namespace velvaro
