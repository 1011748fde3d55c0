#pragma once
// The standard computer: it leads with choose_lead and answers with
// choose_answer, remembering nothing between hands; with fewer than three
// cards its lead is drawn at random until it names a place that holds one.
#include <memory>

#include "opponent/opponent.h"
#include "rules/random.h"

namespace velvaro {

class StandardOpponent : public Opponent {
public:
    explicit StandardOpponent(std::unique_ptr<Random> rng) : rng_(std::move(rng)) {}
    int choose(const PlayerView& view) override;

    // The same choice with a stream of chance of the caller's.
    static int choose(const PlayerView& view, Random& rng);

private:
    std::unique_ptr<Random> rng_;
};

// A random held place: the weakest player there is, a floor for measuring.
class RandomOpponent : public Opponent {
public:
    explicit RandomOpponent(std::unique_ptr<Random> rng) : rng_(std::move(rng)) {}
    int choose(const PlayerView& view) override;

private:
    std::unique_ptr<Random> rng_;
};

}  // namespace velvaro
