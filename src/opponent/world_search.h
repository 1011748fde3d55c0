#pragma once
// The search in one world, where every card is known: the side searching
// picks its best card at each of its turns; the other side either plays as
// the standard computer would (when it has shown it plays that way) or picks
// its own best card (alpha-beta). Beyond a horizon of hands, while the deck
// holds more than a few cards, the round is played out by the standard
// computer's passes on both sides; with those few or fewer the search goes
// to the end of the round.
#include <cstdint>
#include <limits>

#include "opponent/search_play.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {

struct WorldSearchSettings {
    // Hands searched past the current one before the quick play-out.
    int horizon = 1;
    // The other side plays as the standard computer.
    bool other_standard = false;
    // ... but not where the search goes to the end (exact_from_deck cards
    // or fewer in the deck): there it plays its best.
    bool best_in_search_to_end = false;
    // With this many cards or fewer in the deck, the search goes to the end
    // of the round, with no play-out.
    int exact_from_deck = 0;
    double margin_weight = 0.1;
    // Where the other side plays as the standard computer: its answer is
    // worth wary x its worst for me + (1 - wary) x the modelled one. (The
    // Expert sets it only while the other side's moves have not shown that
    // it plays that way: a model taken for want of a better one.)
    double wary = 0;
    // Where the other side plays at its best: its move is worth
    // (1 - lapse) x its best + lapse x the standard computer's, as a player
    // who sees every card may still miss the best line. 0: its best.
    double lapse = 0;
};

class WorldSearch {
public:
    WorldSearch(Seat me, const WorldSearchSettings& settings, std::uint64_t seed)
        : me_(me), settings_(settings), rng_(seed) {}

    // The value to me of the round s, searched to the horizon counted from
    // hand number from_hand (0-based hands played when the search began).
    double value(RoundState s, int from_hand);

    // Cards played in the search so far.
    std::int64_t nodes() const { return nodes_; }

private:
    double search(RoundState& s, double alpha, double beta, int stop_at);
    // The other side's move in s worth worst_weight x its worst for me +
    // modelled_weight x that of the place modelled.
    double mixed_answer(const RoundState& s, int modelled, double worst_weight, double modelled_weight, int stop_at);

    Seat me_;
    WorldSearchSettings settings_;
    SmallRandom rng_;
    std::int64_t nodes_ = 0;
};

}  // namespace velvaro
