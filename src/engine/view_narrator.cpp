#include "engine/view_narrator.h"

#include <algorithm>

namespace velvaro {

std::vector<ToSeat> ViewNarrator::tell(const PlayerView& view) {
    using namespace to_seat;
    std::vector<ToSeat> out;
    const Seat me = view.me;
    if (!dealt_) {
        // The side's first turn of the round: it has played nothing yet.
        dealt_ = true;
        ++round_;
        plays_told_ = 0;
        deck_left_ = 34;
        hand_ = view.hand;
        out.push_back(
            Deal{round_, view.hand, view.trump_card, deck_left_, view.plays_made == 0 ? Who::you : Who::other});
    }
    for (int k = plays_told_; k < view.plays_made; ++k) {
        const velvaro::PlayedCard p = view.plays[static_cast<std::size_t>(k)];
        out.push_back(Played{who(p.side, me), p.card, false});
        if (p.side == me) std::replace(hand_.begin(), hand_.end(), p.card, std::int8_t{0});
        if (k % 2 == 0) continue;
        // A hand is over: its winner leads the next, which is this side
        // when no card is on the table now.
        const Seat winner = k + 1 < view.plays_made ? view.plays[static_cast<std::size_t>(k) + 1].side : me;
        out.push_back(TrickWon{(k + 1) / 2, who(winner, me), {view.points[me], view.points[other(me)]}});
        if (deck_left_ == 0) continue;
        int drawn = 0;
        for (const int card : view.hand)
            if (card != 0 && std::find(hand_.begin(), hand_.end(), card) == hand_.end()) drawn = card;
        // The last two: the winner takes the last card face down, the other the trump.
        const bool last = deck_left_ == 2;
        for (const Seat s : {winner, other(winner)}) {
            const int card = s == me ? drawn : last && s != winner ? view.trump_card : 0;
            out.push_back(Drawn{who(s, me), card});
        }
        deck_left_ -= 2;
        hand_ = view.hand;
    }
    plays_told_ = view.plays_made;
    Turn turn;
    for (const int card : view.hand)
        if (card != 0) turn.legal.add(card);
    turn.led = view.led;
    out.push_back(turn);
    return out;
}

}  // namespace velvaro
