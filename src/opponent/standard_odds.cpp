#include "opponent/standard_odds.h"

#include <algorithm>

#include "opponent/choice.h"
#include "rules/random.h"

namespace velvaro {

namespace {

// Stands in for the standard computer's chance and notes whether it was
// asked: wherever the standard choice draws at random it ends up on each
// held place alike. It steps through the three places so that a redraw
// loop always reaches a held one.
class NotingRandom : public Random {
public:
    double next() override {
        used = true;
        step = (step + 1) % 3;
        return (step + 0.5) / 3;
    }
    bool used = false;
    int step = 0;
};

}  // namespace

std::array<double, 3> standard_play_odds(const std::array<std::int8_t, 3>& hand, int led, int trump_suit) {
    std::array<double, 3> odds{};
    int held = 0;
    for (const auto card : hand) held += card != 0;
    if (held == 0) return odds;
    std::array<int, 3> order{0, 1, 2};
    int orders = 0;
    do {
        const int c0 = hand[order[0]], c1 = hand[order[1]], c2 = hand[order[2]];
        NotingRandom chance;
        int slot;
        if (led != 0) {
            slot = choose_answer(c0, c1, c2, led, trump_suit, chance);
        } else {
            do slot = choose_lead(c0, c1, c2, trump_suit, chance);
            while (hand[order[slot]] == 0);
        }
        if (chance.used) {
            for (int place = 0; place < 3; ++place)
                if (hand[place] != 0) odds[place] += 1.0 / held;
        } else {
            odds[order[slot]] += 1;
        }
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    for (double& p : odds) p /= orders;
    return odds;
}

}  // namespace velvaro
