#pragma once
// Collecting a hand: the human's card slides left onto the computer's, both
// turn face down, and a back goes to the winner's pile.
#include "rules/trick.h"
#include "table/surface.h"
#include "table/table_state.h"

namespace velvaro {

// The y of each side's pile, set before the slide starts.
void set_pile_rows(TableState& t);

// One step of the slide: the human's card moves 2 units left. Returns true at
// the last step, when the two cards show as one face-down card.
bool slide_step(Surface& surface, TableState& t, int human_card, int computer_card);

// After the slide and its pause: clears both cards and puts a back on the
// pile of the hand's winner, after the hands it had won before this one.
void finish_collection(Surface& surface, TableState& t, Seat winner, int won_before);

}  // namespace velvaro
