#pragma once
// A search over the information the searching side has, not over one guess
// at a time: one tree of the cards played from now on, shared by every
// guess of the hidden cards. Each pass draws a guess, walks the tree by the
// cards that guess allows (the best-looking card with a bonus for the
// little-tried, at the other side's turns the card worst for the searcher),
// adds one card to the tree, plays the round out and credits the value to
// every card walked. A card is judged over all the guesses in which it could
// be played, so the searcher never plans its own later cards on knowing the
// other hand, which a search inside one guess does.
#include <array>
#include <cstdint>
#include <vector>

#include "opponent/search_play.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {

struct InfoSetSearchSettings {
    // The weight of the bonus for little-tried cards (UCB1's constant).
    double exploration = 0.7;
    // The other side plays as the standard computer, not its best for it.
    bool other_standard = false;
    Policy rollout = Policy::standard;
    Policy other_rollout = Policy::standard;
    double margin_weight = 0.1;
};

class InfoSetSearch {
public:
    InfoSetSearch(Side me, const InfoSetSearchSettings& settings, std::uint64_t seed);

    // One pass in world, a whole round at the searcher's turn that agrees
    // with its view.
    void pass(const RoundState& world);

    // Cards played in the passes so far, in the tree and in the play-outs.
    std::int64_t nodes() const { return nodes_; }
    // How often the searcher's card was tried at its turn now, and its mean value.
    int visits(int card) const;
    double mean(int card) const;

private:
    struct Node {
        std::int8_t card = 0;
        std::int32_t first_child = -1;
        std::int32_t next_sibling = -1;
        std::int32_t visits = 0;
        // The passes in which this card could be played here.
        std::int32_t available = 0;
        double total = 0;
    };
    std::int32_t child(std::int32_t node, int card) const;
    std::int32_t add_child(std::int32_t node, int card);

    Side me_;
    InfoSetSearchSettings settings_;
    SmallRandom rng_;
    std::vector<Node> tree_;
    std::vector<std::int32_t> path_;
    std::int64_t nodes_ = 0;
};

}  // namespace velvaro
