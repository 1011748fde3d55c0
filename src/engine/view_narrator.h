#pragma once
// The referee's messages told again from a side's views alone, for a table
// that hands its computer player a view at each turn rather than messages
// (the desktop game): between two turns of a side, exactly one hand can have
// ended, so the view at the turn says everything that happened since the
// last one. The side learns nothing a view does not hold. No round_end is
// told: the next deal says that a round is over.
#include <array>
#include <cstdint>
#include <vector>

#include "play/messages.h"
#include "rules/player_view.h"

namespace velvaro {

class ViewNarrator {
public:
    // The next view told starts a new round with its deal.
    void new_round() { dealt_ = false; }
    // The messages up to this turn not told yet, the turn itself last.
    std::vector<ToSeat> tell(const PlayerView& view);
    int round() const { return round_; }

private:
    bool dealt_ = false;
    int round_ = 0;
    int plays_told_ = 0;
    int deck_left_ = 0;
    std::array<std::int8_t, 3> hand_{};  // the side's hand as last told
};

}  // namespace velvaro
