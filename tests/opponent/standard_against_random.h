#pragma once
// Rounds for the opponent tests: the standard computer in one seat and
// random moves in the other, from a seed.
#include <cstdint>

#include "opponent/standard_opponent.h"
#include "rules/deck.h"
#include "rules/play_to_end.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {

// A round dealt from rng (seeded with seed), the human opening for odd seeds.
inline RoundState dealt_round(std::uint64_t seed, SmallRandom& rng) {
    Deck deck{};
    shuffle_deck(deck, rng);
    return RoundState::deal(deck, seed % 2 ? Seat{0} : Seat{1});
}

// Plays a round with the standard computer in the human's seat and random
// moves in the computer's (or the other way round), calling look(state)
// before every move.
template <typename Look>
void play_standard_against_random(std::uint64_t seed, bool human_standard, Look look) {
    SmallRandom rng(seed);
    RoundState r = dealt_round(seed, rng);
    for (advance(r); !r.over(); advance(r)) {
        const Seat t = r.turn();
        look(r);
        const bool standard = (t == Seat{0}) == human_standard;
        int place;
        if (standard) {
            place = StandardOpponent::choose(r.view(t), rng);
        } else {
            do place = rng.below(3);
            while (!r.is_legal(t, place));
        }
        r.play(t, place);
    }
}

}  // namespace velvaro
