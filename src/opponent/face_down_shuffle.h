#pragma once
// A round as it is, both hands and every card played, but with the
// face-down cards dealt again in a random order: what a search sees of a
// round whose hands it knows but whose deck order it cannot.
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {

// s with the face-down cards (neither hand's, neither played, nor the
// face-up trump) shuffled; built from side seen_from's view of s.
RoundState with_face_down_shuffled(const RoundState& s, Seat seen_from, Random& rng);

}  // namespace velvaro
