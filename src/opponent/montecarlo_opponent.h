#pragma once
// The reference player for measuring the Expert: for each of its cards,
// many random completions of the hidden cards (card counting only), each
// played to the end with the standard computer on both sides; it plays the
// card with the best mean of its final points. It models the standard
// computer perfectly, and nothing else.
#include <cstdint>

#include "opponent/hand_belief.h"
#include "opponent/opponent.h"

namespace velvaro {

class MonteCarloOpponent : public Opponent {
public:
    static constexpr int kDefaultCompletions = 1000;

    MonteCarloOpponent(std::uint64_t seed, int completions = kDefaultCompletions)
        : seed_(seed), completions_(completions) {}
    int choose(const PlayerView& view) override;

private:
    std::uint64_t seed_;
    int completions_;
    HandBelief belief_;
    std::uint64_t choices_ = 0;
};

}  // namespace velvaro
