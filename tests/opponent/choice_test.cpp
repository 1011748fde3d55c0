// The computer's choice of the slot it leads from and the slot it answers with.
// Trump is coins (1) throughout, as in the examples the choice was built from.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "opponent/choice.h"
#include "rules/scripted_random.h"

namespace velvaro {
namespace {

using velvaro::testing::ScriptedRandom;
using velvaro::testing::slots;

constexpr int kCoins = 1;

struct Choice {
    const char* what;
    std::array<int, 3> hand;
    int led;                   // 0: the computer leads
    std::vector<int> draws;    // the random slots scripted, in order
    int slot;                  // expected answer
    std::size_t random_draws;  // how many of the scripted draws are used
    friend void PrintTo(const Choice& c, std::ostream* os) { *os << c.what; }
};

class ChoiceTable : public ::testing::TestWithParam<Choice> {};

TEST_P(ChoiceTable, PicksTheSlot) {
    const Choice c = GetParam();
    ScriptedRandom rng = slots(c.draws);
    const int got = c.led == 0 ? choose_lead(c.hand[0], c.hand[1], c.hand[2], kCoins, rng)
                               : choose_answer(c.hand[0], c.hand[1], c.hand[2], c.led, kCoins, rng);
    EXPECT_EQ(got, c.slot);
    EXPECT_EQ(rng.draws(), c.random_draws);
    // Every random draw is preceded by its own re-seed.
    EXPECT_EQ(rng.reseeds(), static_cast<int>(c.random_draws));
}

INSTANTIATE_TEST_SUITE_P(Leads, ChoiceTable,
                         ::testing::Values(Choice{"plain non-trump first", {13, 5, 22}, 0, {}, 2, 0},
                                           Choice{"plain trump before a face card", {31, 38, 7}, 0, {}, 2, 0},
                                           Choice{"lowest slot within a pass", {27, 12, 34}, 0, {}, 0, 0},
                                           Choice{"face non-trump before face trump", {1, 10, 19}, 0, {}, 2, 0},
                                           Choice{"face trump when nothing else", {1, 10, 3}, 0, {}, 1, 0},
                                           Choice{"aces and threes: random", {1, 3, 21}, 0, {1}, 1, 1},
                                           Choice{"aces and threes: random slot 2", {1, 3, 21}, 0, {2}, 2, 1},
                                           // An empty slot makes the lead random, and it may name the empty slot.
                                           Choice{
                                               "empty slot: random, may be the empty one", {0, 17, 25}, 0, {0}, 0, 1},
                                           Choice{"empty slot: random slot 2", {0, 17, 25}, 0, {2}, 2, 1}));

INSTANTIATE_TEST_SUITE_P(
    Answers, ChoiceTable,
    ::testing::Values(Choice{"cheapest trump takes a led ace", {14, 20, 5}, 11, {}, 2, 0},
                      Choice{"zero-point follow: the last of equals, even if it loses", {14, 12, 33}, 17, {}, 1, 0},
                      Choice{"never beats a trump lead", {1, 24, 38}, 3, {}, 1, 0},
                      Choice{"a led king is trumped through the cheapest card", {5, 33, 31}, 20, {}, 0, 0},
                      Choice{"follows with its richest card of the suit", {12, 19, 15}, 18, {}, 1, 0},
                      Choice{"a led three is followed by the ace of its suit", {12, 11, 2}, 13, {}, 1, 0},
                      Choice{"a suit card worth less than the led three: trumps", {12, 14, 2}, 13, {}, 2, 0},
                      Choice{"a suit card worth less than a led knight: cheapest card", {18, 4, 25}, 19, {}, 1, 0},
                      Choice{"cheapest trump: first of equals", {4, 6, 33}, 13, {}, 0, 0},
                      Choice{"no suit, no trump: cheapest card, first of equals", {22, 32, 35}, 17, {}, 0, 0},
                      // The empty slot counts as a 4-point card; when it is the cheapest the
                      // answer is random among the slots that hold a card.
                      Choice{"empty slot chosen: redrawn until a card", {31, 0, 33}, 27, {1, 1, 2}, 2, 3},
                      Choice{"empty slot chosen: first redraw holds", {31, 0, 33}, 27, {0}, 0, 1},
                      Choice{"empty slot ahead of the king", {0, 20, 31}, 27, {0, 1}, 1, 2},
                      Choice{"king ahead of the empty slot", {20, 0, 31}, 27, {}, 0, 0}));

// Over many random hands with empty slots and every led card, the answer
// always names a slot that holds a card.
TEST(Answer, NeverNamesAnEmptySlot) {
    SeededRandom deal(2024);
    SeededRandom choice(77);
    for (int i = 0; i < 50000; ++i) {
        std::array<int, 3> hand{};
        const int empties = deal.below(3);  // 0..2 empty slots
        for (int s = 0; s < 3; ++s) hand[s] = 1 + deal.below(40);
        for (int e = 0; e < empties; ++e) hand[deal.below(3)] = 0;
        if (hand[0] == 0 && hand[1] == 0 && hand[2] == 0) hand[deal.below(3)] = 1 + deal.below(40);
        const int led = 1 + deal.below(40);
        const int trump = 1 + deal.below(4);
        const int slot = choose_answer(hand[0], hand[1], hand[2], led, trump, choice);
        ASSERT_GE(slot, 0);
        ASSERT_LE(slot, 2);
        ASSERT_NE(hand[slot], 0) << hand[0] << "," << hand[1] << "," << hand[2] << " led " << led;
    }
}

// A full hand never draws a random value unless it holds only Aces and Threes.
TEST(Lead, FullHandIsRandomOnlyWithAcesAndThrees) {
    SeededRandom deal(5);
    for (int i = 0; i < 20000; ++i) {
        std::array<int, 3> hand{};
        for (int& c : hand) c = 1 + deal.below(40);
        const int trump = 1 + deal.below(4);
        bool only_high = true;
        for (int c : hand) only_high = only_high && (c % 10 == 1 || c % 10 == 3);
        ScriptedRandom rng = slots({1});
        const int slot = choose_lead(hand[0], hand[1], hand[2], trump, rng);
        ASSERT_EQ(rng.draws(), only_high ? 1u : 0u);
        if (!only_high) {
            const int d = hand[slot] % 10;
            ASSERT_FALSE(d == 1 || d == 3) << "led an Ace or a Three while holding lower cards";
        }
    }
}

}  // namespace
}  // namespace velvaro
