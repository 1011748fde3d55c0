#pragma once
// The match: round results, the best-of-three decision and the history text.
// Plain C++, shared by the table (its round list) and the score screen.
#include <array>
#include <string>
#include <vector>

#include "rules/deck.h"

namespace velvaro {

struct MatchState {
    Deck deck{};
    int round_no = 1;
    // round_results[k] is round k's result ("You      72", "Computer 61",
    // "Parity  "), empty while it has none. Index 0 unused; grows as needed,
    // so a match may run past its third round.
    std::vector<std::string> round_results = std::vector<std::string>(4);
    std::array<std::string, 3> player_names{"Parity", "You", "Computer"};
    bool replay_pending = false;
    // Rounds each side has taken in the current match, always as recorded in
    // round_results: [1] the human, [2] the computer.
    std::array<int, 3> rounds_won{};

    const std::string& result(int k) const;   // "" when none
    std::string round_name(int k) const;      // "Game", "Return Game", "Final Game", ...
};

}  // namespace velvaro
