#pragma once
// The referee's whole round behind a table, hidden cards included, for tests
// that check the table against it. The program has no such way in: what the
// window shows comes from its side's messages alone.
#include "round/game.h"
#include "rules/round_state.h"

namespace velvaro::testing {

struct RefereeProbe {
    static const RoundState& state(const Game& game) { return game.local_.session().state(); }
};

// The referee's round of the table's game.
inline const RoundState& referee(const Game& game) { return RefereeProbe::state(game); }

}  // namespace velvaro::testing
