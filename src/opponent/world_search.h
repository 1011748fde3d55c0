#pragma once
// The search in one world, where every card is known: the side searching
// picks its best card at each of its turns; the other side either plays as
// the standard computer would (when it has shown it plays that way) or picks
// its own best card (alpha-beta). Beyond a horizon of hands, while the deck
// holds more than a few cards, the round is played out by a quick policy;
// with those few or fewer the search goes to the end of the round.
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
    // ... and there only once the deck is empty, when every card is known
    // to both sides: before, it cannot see my hand to answer it at its best.
    bool best_once_deck_empty = false;
    // With this many cards or fewer in the deck, the search goes to the end
    // of the round, with no play-out.
    int exact_from_deck = 0;
    Policy rollout = Policy::greedy;
    // The other side's play-out policy.
    Policy other_rollout = Policy::greedy;
    double margin_weight = 0.1;
    // How the other side plays in the tree while it plays as the standard
    // computer there (other_standard): standard, or by the learned order.
    Policy other_in_tree = Policy::standard;
    // At the horizon, the learned value (leaf_value) in place of a play-out.
    bool learned_leaf = false;
    // The play-outs' outcome softened by this many points (played_out_value).
    double playout_softness = 0;
    // The weight of the learned value mixed into each play-out's: two
    // estimates with errors of their own, the play-out's from its model of
    // play, the learned one's from seeing only a bag of cards.
    double learned_blend = 0;
    // The chance that a card in a play-out is any the side may play: play
    // that the model does not foresee, so that no one line of play-outs
    // decides a choice.
    double playout_noise = 0;
};

class WorldSearch {
public:
    WorldSearch(Side me, const WorldSearchSettings& settings, std::uint64_t seed)
        : me_(me), settings_(settings), rng_(seed) {}

    // The value to me of the round s, searched to the horizon counted from
    // hand number from_hand (0-based hands played when the search began).
    double value(RoundState s, int from_hand);

    // Cards played in the search so far.
    std::int64_t nodes() const { return nodes_; }

private:
    double search(RoundState& s, double alpha, double beta, int stop_at);

    Side me_;
    WorldSearchSettings settings_;
    SmallRandom rng_;
    std::int64_t nodes_ = 0;
};

}  // namespace velvaro
