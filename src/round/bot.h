#pragma once
// Plays the human's side the way a person does: by pressing a point inside
// the chosen card, on the deck when asked to draw, and on Start.
#include <functional>

#include "round/round_observer.h"

namespace velvaro {

class Game;
class Random;

class Bot : public RoundObserver {
public:
    enum class Style { random, heuristic };
    Bot(Game& game, Random& rng, Style style) : game_(game), rng_(rng), style_(style) {}

    void wait(WaitFor what) override;

    // The human's slot (1..3) the bot plays now.
    int choose_slot() const;

private:
    Game& game_;
    Random& rng_;
    Style style_;
};

}  // namespace velvaro
