// The play-outs' fitted policy plays from the mover's own view, and draws
// its cards with the chances its scores give.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "opponent/hand_belief.h"
#include "opponent/rollout_policy.h"
#include "opponent/standard_against_random.h"

namespace velvaro {
namespace {

// A play-out that peeked at the other hand or the deck would make every
// guess's rest of the round play as if it knew them: the scores must be
// the same in any round the mover cannot tell apart.
TEST(RolloutPolicy, ScoresOnlyWhatTheMoverSees) {
    int looked = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SmallRandom rng(seed * 53);
        play_standard_against_random(seed, seed % 2 == 0, [&](const RoundState& r) {
            const Side t = r.turn();
            const PlayerView v = r.view(t);
            HandBelief uniform;
            uniform.read(v, false);
            const RoundState guess = uniform.sample_world(v, rng);
            ASSERT_EQ(guess.view(t), v);
            for (int place = 0; place < 3; ++place) {
                if (r.card_at(t, place) == 0) continue;
                ++looked;
                EXPECT_EQ(rollout_score(guess, place), rollout_score(r, place)) << seed << " hand " << r.hands_played();
            }
            const int best = fitted_place(r);
            ASSERT_TRUE(r.is_legal(t, best));
            EXPECT_EQ(fitted_place(guess), best);
        });
    }
    EXPECT_GT(looked, 500);
}

// Over many draws each card comes as often as the softmax of the scores
// says (within five standard errors), and an empty place never.
TEST(RolloutPolicy, DrawsEachCardWithItsChance) {
    constexpr int kDraws = 20000;
    int positions = 0;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        play_standard_against_random(seed, true, [&](const RoundState& r) {
            if (r.hands_played() % 6 != 1) return;
            ++positions;
            const Side t = r.turn();
            std::array<double, 3> chance{};
            double total = 0;
            for (int place = 0; place < 3; ++place)
                if (r.card_at(t, place) != 0) total += chance[place] = std::exp(rollout_score(r, place));
            std::array<int, 3> seen{};
            SmallRandom rng(seed * 7 + static_cast<std::uint64_t>(r.plays_made()));
            for (int i = 0; i < kDraws; ++i) ++seen[static_cast<std::size_t>(fitted_sampled_place(r, rng))];
            for (int place = 0; place < 3; ++place) {
                const double p = chance[place] / total;
                const double spread = 5 * std::sqrt(p * (1 - p) / kDraws) + 1e-9;
                EXPECT_NEAR(static_cast<double>(seen[place]) / kDraws, p, spread) << "place " << place;
            }
        });
    }
    EXPECT_GT(positions, 6);
}

}  // namespace
}  // namespace velvaro
