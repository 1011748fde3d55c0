// The generator the game draws its chances from.
#include <gtest/gtest.h>

#include <vector>

#include "rules/random.h"

namespace velvaro {
namespace {

TEST(SeededRandom, SameSeedSameSequenceInUnitRange) {
    SeededRandom a(1234), b(1234), c(1235);
    std::vector<double> from_a, from_c;
    for (int i = 0; i < 10000; ++i) {
        const double x = a.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        ASSERT_EQ(x, b.next());
        from_a.push_back(x);
        from_c.push_back(c.next());
    }
    EXPECT_NE(from_a, from_c);
}

TEST(SeededRandom, ReseedDoesNotRestartTheSequence) {
    // The computer re-seeds before every random slot; two choices made in the
    // same clock tick must still differ, or a retry could land on an empty
    // slot for ever.
    SeededRandom seeded(7);
    ClockRandom clock;
    for (Random* r : {static_cast<Random*>(&seeded), static_cast<Random*>(&clock)}) {
        r->reseed();
        const double first = r->next();
        r->reseed();
        EXPECT_NE(first, r->next());
    }
}

TEST(SeededRandom, BelowCoversEveryValue) {
    SeededRandom r(99);
    std::vector<int> seen(41);
    for (int i = 0; i < 20000; ++i) {
        const int v = r.below(41);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 41);
        ++seen[v];
    }
    for (int v = 0; v < 41; ++v) EXPECT_GT(seen[v], 0) << v;
}

}  // namespace
}  // namespace velvaro
