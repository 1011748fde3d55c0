// The arena's tally of move times: its quantiles against the exact ones of
// the same times sorted, and merged tallies against one tally of them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "play/move_tally.h"
#include "rules/random.h"

namespace velvaro {
namespace {

std::uint64_t exact_quantile(std::vector<std::uint64_t> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

TEST(MoveTally, QuantilesAreWithinOneSixteenthAboveTheTruth) {
    SmallRandom rng(7);
    // Small exact times, times spread over many powers of two, and a few
    // slow moves among many quick ones (the Expert's endgame).
    std::vector<std::vector<std::uint64_t>> samples(3);
    for (int i = 0; i < 1000; ++i) samples[0].push_back(rng.next_bits() % 16);
    for (int i = 0; i < 5000; ++i) samples[1].push_back(rng.next_bits() >> (rng.next_bits() % 60));
    for (int i = 0; i < 5000; ++i) samples[2].push_back(i % 50 == 0 ? 30'000'000 + rng.next_bits() % 1000 : 2000);
    for (const auto& times : samples) {
        MoveTally tally;
        for (auto t : times) tally.add(t);
        EXPECT_EQ(tally.count(), times.size());
        EXPECT_EQ(tally.max(), *std::max_element(times.begin(), times.end()));
        for (double q : {0.0, 0.5, 0.99, 1.0}) {
            const std::uint64_t truth = exact_quantile(times, q);
            const std::uint64_t got = tally.quantile(q);
            EXPECT_GE(got, truth) << "q " << q;
            EXPECT_LE(got - truth, truth / 16) << "q " << q;
        }
    }
}

TEST(MoveTally, MergedTalliesEqualOneTallyOfAllTheMoves) {
    MoveTally first, second, all;
    for (std::uint64_t t = 1; t < 5000; t += 7) (t % 2 ? first : second).add(t * t), all.add(t * t);
    first.merge(second);
    EXPECT_EQ(first.count(), all.count());
    EXPECT_EQ(first.sum(), all.sum());
    EXPECT_EQ(first.max(), all.max());
    for (double q : {0.1, 0.5, 0.99}) EXPECT_EQ(first.quantile(q), all.quantile(q));
    EXPECT_EQ(MoveTally{}.quantile(0.99), 0u);
}

}  // namespace
}  // namespace velvaro
