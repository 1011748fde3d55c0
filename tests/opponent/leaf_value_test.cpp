// The learned value at a search's horizon sees a guess as a bag of cards:
// the same from either side (mirrored), and blind to the deck's order.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "opponent/leaf_value.h"
#include "opponent/standard_against_random.h"

namespace velvaro {
namespace {

TEST(LeafValue, SeesAGuessAsABagOfCardsFromEitherSide) {
    int starts = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SmallRandom rng(seed * 31);
        play_standard_against_random(seed, seed % 2 == 0, [&](const RoundState& r) {
            const Side t = r.turn();
            if (r.on_table(Side::human) == 0 && r.on_table(Side::computer) == 0 && r.deck_left() > 4) {
                ++starts;
                const auto mine = leaf_features(r, t), theirs = leaf_features(r, other(t));
                // Mirrored: the points, the lead and the two hands change places.
                EXPECT_EQ(mine[1], theirs[2]);
                EXPECT_EQ(mine[3], 1 - theirs[3]);
                for (int k = 5; k < 25; ++k) {
                    EXPECT_EQ(mine[k], theirs[k + 20]) << k;
                    EXPECT_EQ(mine[k + 40], theirs[k + 60]) << k;
                }
                EXPECT_EQ(mine[85], theirs[85]);
                EXPECT_EQ(mine[86], theirs[86]);
                // The same round with its face-down cards in another order
                // has the same value.
                const PlayerView v = r.view(t);
                std::array<std::int8_t, 3> theirs_hand{};
                std::uint64_t hidden = ((std::uint64_t{1} << (kCards + 1)) - 2) & ~v.played &
                                       ~(std::uint64_t{1} << v.trump_card);
                for (int p = 0; p < 3; ++p) {
                    theirs_hand[static_cast<std::size_t>(p)] = static_cast<std::int8_t>(r.hand(other(t))[static_cast<std::size_t>(p)]);
                    hidden &= ~(std::uint64_t{1} << r.hand(other(t))[static_cast<std::size_t>(p)]);
                    hidden &= ~(std::uint64_t{1} << v.hand[static_cast<std::size_t>(p)]);
                }
                std::vector<std::int8_t> face_down;
                for (; hidden != 0; hidden &= hidden - 1) face_down.push_back(static_cast<std::int8_t>(std::countr_zero(hidden)));
                for (int i = static_cast<int>(face_down.size()) - 1; i > 0; --i)
                    std::swap(face_down[static_cast<std::size_t>(i)], face_down[static_cast<std::size_t>(rng.below(i + 1))]);
                const RoundState reordered =
                    RoundState::from_view(v, theirs_hand, face_down.data(), static_cast<int>(face_down.size()));
                ASSERT_EQ(reordered.view(t), v);
                EXPECT_EQ(leaf_value(reordered, t), leaf_value(r, t));
            }
        });
    }
    EXPECT_GT(starts, 100);
}

}  // namespace
}  // namespace velvaro
