#pragma once
// How long one of our players, speaking as an engine, may think on a turn:
// its own time budget, but never more than a share of the turn's clock,
// which must also carry the turn and the play through the pipes and the
// referee, on a machine that may be loaded.
#include <algorithm>
#include <cstdint>
#include <optional>

namespace velvaro {

inline constexpr double kEngineClockShare = 0.4;

// own_ms: the player's budget (--ms); clock_ms: the turn's, if it has one.
inline double engine_move_budget_ms(double own_ms, std::optional<std::int64_t> clock_ms) {
    if (!clock_ms || *clock_ms <= 0) return own_ms;
    return std::max(1.0, std::min(own_ms, kEngineClockShare * static_cast<double>(*clock_ms)));
}

}  // namespace velvaro
