// Hand resolution: who takes a hand and who is credited with its points.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>

#include "rules/card.h"
#include "rules/trick.h"

namespace velvaro {
namespace {

constexpr int kSwords = 4;

struct TrickCase {
    const char* what;
    int human, computer;
    Seat led;
    Seat winner;
    int taken;  // both cards' points, credited to the winner alone
    friend void PrintTo(const TrickCase& c, std::ostream* os) { *os << c.what; }
};

class TrickTable : public ::testing::TestWithParam<TrickCase> {};

TEST_P(TrickTable, WinnerLeadsNextAndTakesBothCards) {
    const TrickCase c = GetParam();
    Seat leader = c.led;
    PerSeat<int> points{7, 9};  // earlier hands' points stay untouched
    decide_trick(c.human, c.computer, kSwords, leader, points);
    EXPECT_EQ(leader, c.winner);
    const Seat winner = c.winner;
    const Seat loser = other(c.winner);
    const PerSeat<int> before{7, 9};
    EXPECT_EQ(points[winner], before[winner] + c.taken);
    EXPECT_EQ(points[loser], before[loser]);
}

INSTANTIATE_TEST_SUITE_P(TrumpSwords, TrickTable,
                         ::testing::Values(
                             // Other suits, no trump: the side that led keeps the hand, points unseen.
                             TrickCase{"five of coins led over two of cups", 5, 12, Seat{0}, Seat{0}, 0},
                             TrickCase{"two of coins led keeps off the ace of cups", 11, 2, Seat{1}, Seat{1}, 11},
                             TrickCase{"ace of coins answered to a led two of cups loses", 1, 12, Seat{1}, Seat{1}, 11},
                             // A trump against a non-trump.
                             TrickCase{"two of swords takes the led ace of cups", 32, 11, Seat{1}, Seat{0}, 11},
                             TrickCase{"computer trumps the human's led king", 10, 34, Seat{0}, Seat{1}, 4},
                             // Two trumps, by strength: points first.
                             TrickCase{"three of swords beats king of swords", 33, 40, Seat{1}, Seat{0}, 14},
                             TrickCase{"king of swords loses to computer's three", 40, 33, Seat{0}, Seat{1}, 14},
                             // One non-trump suit: points before card numbers, numbers break 0-point ties.
                             TrickCase{"seven of cups beats four of cups led by human", 17, 14, Seat{0}, Seat{0}, 0},
                             TrickCase{"seven of cups beats four of cups led by computer", 17, 14, Seat{1}, Seat{0}, 0},
                             TrickCase{"four of cups loses to seven of cups", 14, 17, Seat{0}, Seat{1}, 0},
                             TrickCase{"three of cups beats the higher-numbered seven", 13, 17, Seat{1}, Seat{0}, 10},
                             TrickCase{"ace beats three of batons", 23, 21, Seat{0}, Seat{1}, 21}),
                         [](const ::testing::TestParamInfo<TrickCase>& p) {
                             std::string name;
                             for (const char c : std::string(p.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Over every pair of distinct cards and both leaders: exactly one total grows
// by both cards' points, swapping the cards' owners swaps the winner, and
// answer_takes agrees.
TEST(Hands, EveryPairCreditsExactlyTheWinner) {
    for (int trump = 1; trump <= 4; ++trump)
        for (int h = 1; h <= 40; ++h)
            for (int c = 1; c <= 40; ++c) {
                if (h == c) continue;
                for (Seat led : {Seat{0}, Seat{1}}) {
                    Seat leader = led;
                    PerSeat<int> points{};
                    decide_trick(h, c, trump, leader, points);
                    const int sum = card_points(static_cast<std::uint8_t>(h)) +
                                    card_points(static_cast<std::uint8_t>(c));
                    ASSERT_EQ(points[leader], sum);
                    ASSERT_EQ(points[other(leader)], 0);
                    // Reversing the cards' owners reverses the winner.
                    Seat swapped = other(led);
                    PerSeat<int> p2{};
                    decide_trick(c, h, trump, swapped, p2);
                    ASSERT_EQ(swapped, other(leader)) << h << " vs " << c << " trump " << trump;
                    // The searches' form of the rule names the same winner.
                    const int led_card = led == Seat{0} ? h : c, answer = led == Seat{0} ? c : h;
                    ASSERT_EQ(answer_takes(led_card, answer, trump), leader != led) << h << " vs " << c;
                }
            }
}

}  // namespace
}  // namespace velvaro
