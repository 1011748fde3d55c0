#include "match/match.h"

namespace velvaro {

const std::string& MatchState::result(int k) const {
    static const std::string none;
    return k >= 0 && k < static_cast<int>(round_results.size()) ? round_results[k] : none;
}

std::string MatchState::round_name(int k) const {
    static const char* const names[] = {"", "Game", "Return Game", "Final Game"};
    if (k >= 1 && k <= 3) return names[k];
    return "Extra Game " + std::to_string(k - 3);
}

}  // namespace velvaro
