// Hand resolution: who takes a hand and who is credited with its points.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>

#include "rules/card.h"
#include "rules/hand.h"

namespace velvaro {
namespace {

constexpr int kSwords = 4;

struct HandCase {
    const char* what;
    int human, computer;
    Side led;
    Side winner;
    int taken;  // both cards' points, credited to the winner alone
    friend void PrintTo(const HandCase& c, std::ostream* os) { *os << c.what; }
};

class HandTable : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandTable, WinnerLeadsNextAndTakesBothCards) {
    const HandCase c = GetParam();
    Side leader = c.led;
    PerSide<int> points{7, 9};  // earlier hands' points stay untouched
    decide_trick(c.human, c.computer, kSwords, leader, points);
    EXPECT_EQ(leader, c.winner);
    const int winner = seat(c.winner);
    const int loser = seat(other(c.winner));
    const PerSide<int> before{7, 9};
    EXPECT_EQ(points[winner], before[winner] + c.taken);
    EXPECT_EQ(points[loser], before[loser]);
}

INSTANTIATE_TEST_SUITE_P(
    TrumpSwords, HandTable,
    ::testing::Values(
        // Other suits, no trump: the side that led keeps the hand, points unseen.
        HandCase{"five of coins led over two of cups", 5, 12, Side::human, Side::human, 0},
        HandCase{"two of coins led keeps off the ace of cups", 11, 2, Side::computer, Side::computer, 11},
        HandCase{"ace of coins answered to a led two of cups loses", 1, 12, Side::computer, Side::computer, 11},
        // A trump against a non-trump.
        HandCase{"two of swords takes the led ace of cups", 32, 11, Side::computer, Side::human, 11},
        HandCase{"computer trumps the human's led king", 10, 34, Side::human, Side::computer, 4},
        // Two trumps, by strength: points first.
        HandCase{"three of swords beats king of swords", 33, 40, Side::computer, Side::human, 14},
        HandCase{"king of swords loses to computer's three", 40, 33, Side::human, Side::computer, 14},
        // One non-trump suit: points before card numbers, numbers break 0-point ties.
        HandCase{"seven of cups beats four of cups led by human", 17, 14, Side::human, Side::human, 0},
        HandCase{"seven of cups beats four of cups led by computer", 17, 14, Side::computer, Side::human, 0},
        HandCase{"four of cups loses to seven of cups", 14, 17, Side::human, Side::computer, 0},
        HandCase{"three of cups beats the higher-numbered seven", 13, 17, Side::computer, Side::human, 10},
        HandCase{"ace beats three of batons", 23, 21, Side::human, Side::computer, 21}),
    [](const ::testing::TestParamInfo<HandCase>& p) {
        std::string name;
        for (const char c : std::string(p.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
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
                for (Side led : {Side::human, Side::computer}) {
                    Side leader = led;
                    PerSide<int> points{};
                    decide_trick(h, c, trump, leader, points);
                    const int sum = card_points(static_cast<std::uint8_t>(h)) +
                                    card_points(static_cast<std::uint8_t>(c));
                    ASSERT_EQ(points[seat(leader)], sum);
                    ASSERT_EQ(points[seat(other(leader))], 0);
                    // Reversing the cards' owners reverses the winner.
                    Side swapped = other(led);
                    PerSide<int> p2{};
                    decide_trick(c, h, trump, swapped, p2);
                    ASSERT_EQ(swapped, other(leader)) << h << " vs " << c << " trump " << trump;
                    // The searches' form of the rule names the same winner.
                    const int led_card = led == Side::human ? h : c, answer = led == Side::human ? c : h;
                    ASSERT_EQ(answer_takes(led_card, answer, trump), leader != led) << h << " vs " << c;
                }
            }
}

}  // namespace
}  // namespace velvaro
