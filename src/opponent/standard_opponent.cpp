/*
 * Picks a place from the view alone: an answer takes one call of choose_answer, while a lead or a
 * random pick is redrawn until its place holds a card, so the hand must not be empty.
 */
#include "opponent/standard_opponent.h"

#include "opponent/choice.h"

namespace velvaro {

int StandardOpponent::choose(const PlayerView& v, Random& rng) {
    const auto& h = v.hand;
    if (v.led != 0) return choose_answer(h[0], h[1], h[2], v.led, v.trump_suit(), rng);
    int place;
    do place = choose_lead(h[0], h[1], h[2], v.trump_suit(), rng);
    while (h[place] == 0);
    return place;
}

int StandardOpponent::choose(const PlayerView& v) { return choose(v, *rng_); }

int RandomOpponent::choose(const PlayerView& v) {
    int place;
    do place = rng_->below(3);
    while (v.hand[place] == 0);
    return place;
}

}  // namespace velvaro
