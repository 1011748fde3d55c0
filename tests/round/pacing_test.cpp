// The pace of play: every pause is n delay units of 300 ms divided by the
// play rate, and a play rate is always in force.
#include <gtest/gtest.h>

#include "round/pacing.h"

namespace velvaro {
namespace {

TEST(Pacing, PauseLengthsFollowThePlayRate) {
    const struct {
        double units;
        int speed;
        int ms;
    } cases[] = {
        {1, 1, 300}, {1, 2, 150}, {1, 3, 100}, {8, 1, 2400}, {8, 2, 1200},
        {8, 3, 800}, {4, 3, 400}, {3, 2, 450}, {6, 3, 600},  {1, 0, 150},  // never a division by zero: Middle stands in
    };
    for (const auto& c : cases) EXPECT_EQ(TimerPacer::period_ms(c.units, c.speed), c.ms) << c.units << " x " << c.speed;
}

}  // namespace
}  // namespace velvaro
