// Card identity and points: the suit, rank and point rules everything else uses.
#include <gtest/gtest.h>

#include "rules/card.h"

namespace velvaro {
namespace {

struct CardCase {
    int card, suit, rank, points;
    friend void PrintTo(const CardCase& c, std::ostream* os) { *os << "card " << c.card; }
};

class CardTable : public ::testing::TestWithParam<CardCase> {};

TEST_P(CardTable, SuitRankAndPoints) {
    const CardCase c = GetParam();
    EXPECT_EQ(suit(c.card), c.suit);
    EXPECT_EQ(rank(c.card), c.rank);
    EXPECT_EQ(card_points(static_cast<std::uint8_t>(c.card)), c.points);
}

INSTANTIATE_TEST_SUITE_P(Cards, CardTable,
                         ::testing::Values(
                             // No card: suit 0 (the division rounds down), worth a King's 4 points.
                             CardCase{0, 0, 10, 4},
                             // The first and last card of each suit block.
                             CardCase{1, 1, 1, 11}, CardCase{10, 1, 10, 4}, CardCase{11, 2, 1, 11},
                             CardCase{20, 2, 10, 4}, CardCase{21, 3, 1, 11}, CardCase{30, 3, 10, 4},
                             CardCase{31, 4, 1, 11}, CardCase{40, 4, 10, 4},  // 40: the King of swords
                             // Threes, Knights, Jacks and the plain cards.
                             CardCase{3, 1, 3, 10}, CardCase{13, 2, 3, 10}, CardCase{23, 3, 3, 10},
                             CardCase{33, 4, 3, 10}, CardCase{9, 1, 9, 3}, CardCase{39, 4, 9, 3}, CardCase{8, 1, 8, 2},
                             CardCase{38, 4, 8, 2}, CardCase{2, 1, 2, 0}, CardCase{14, 2, 4, 0}, CardCase{25, 3, 5, 0},
                             CardCase{36, 4, 6, 0}, CardCase{17, 2, 7, 0}));

TEST(Cards, EverySuitHoldsThirtyAndTheDeckOneHundredTwenty) {
    int total = 0;
    int per_suit[5] = {};
    for (int card = 1; card <= kCards; ++card) {
        const int p = card_points(static_cast<std::uint8_t>(card));
        total += p;
        per_suit[suit(card)] += p;
    }
    EXPECT_EQ(total, 120);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(per_suit[s], 30) << "suit " << s;
}

}  // namespace
}  // namespace velvaro
