/*
 * Picks a card by sampling: each completion of the hidden cards is copied once per held card, that
 * card is played, and the rest is played out. The totals of the side's final points decide.
 */
#include "opponent/montecarlo_opponent.h"

#include <array>
#include <bit>

#include "opponent/search_play.h"

namespace velvaro {

int MonteCarloOpponent::choose(const PlayerView& view) {
    unsigned legal = 0;
    for (int place = 0; place < 3; ++place)
        if (view.hand[place] != 0) legal |= 1U << place;
    // A lone card is returned before the belief or the choice counter is touched.
    if (std::popcount(legal) == 1) return std::countr_zero(legal);

    belief_.read(view, false);
    // The counter gives each sampled choice its own stream, repeatable for the same seed and
    // sequence of choices.
    SmallRandom rng(seed_ + 0x9e3779b97f4a7c15ULL * ++choices_);
    std::array<long, 3> sums{};
    for (int k = 0; k < completions_; ++k) {
        // One completion of the hidden cards serves every card, so that the
        // cards are compared on the same deals.
        const RoundState world = belief_.sample_world(view, rng);
        for (int place = 0; place < 3; ++place) {
            if (!(legal & (1U << place))) continue;
            RoundState s = world;
            s.play(view.me, place);
            play_out(s, rng);
            sums[place] += s.points(view.me);
        }
    }
    int best = -1;
    // Totals rank as means would, since each held card gets the same number of play-outs; a tie
    // keeps the lowest place.
    for (int place = 0; place < 3; ++place)
        if ((legal & (1U << place)) && (best < 0 || sums[place] > sums[best])) best = place;
    return best;
}

}  // namespace velvaro
