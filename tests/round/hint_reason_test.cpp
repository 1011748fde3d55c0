// The hint's reason: what the hinted card does in the hand, from the
// player's view alone, and the words that say it with its chance.
#include <gtest/gtest.h>

#include "round/hint_advisor.h"
#include "rules/deck.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {
namespace {

// Cards: 1 Ace of Coins, 4 Four of Coins, 11 Ace of Cups, 13 Three of Cups,
// 14 Four of Cups, 20 King of Cups, 22 Two of Batons, 25 Five of Batons,
// 32 Two of Swords; the trump is the Seven of Swords (37).
struct ReasonCase {
    const char* what;
    Side me;
    std::array<std::int8_t, 3> hand;
    std::int8_t led;
    int place;
    HintReason reason;
};

// Named by what the case shows, so a test's name is the same in every run
// (the default would print the bytes of the case, a pointer among them).
void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.what; }

class HintReasonOf : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(HintReasonOf, TheCardsPlace) {
    const ReasonCase& c = GetParam();
    PlayerView v;
    v.me = c.me;
    v.hand = c.hand;
    v.led = c.led;
    v.trump_card = 37;
    v.deck_left = 20;
    EXPECT_EQ(hint_reason(v, c.place), c.reason) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HintReasonOf,
    ::testing::Values(
        ReasonCase{"one card left", Side::human, {0, 4, 0}, 0, 1, HintReason::last_card},
        ReasonCase{"a trump on a plain card", Side::human, {32, 13, 4}, 14, 0, HintReason::takes_with_trump},
        ReasonCase{"a higher card of the suit led", Side::human, {32, 13, 4}, 14, 1, HintReason::takes_hand},
        ReasonCase{"the same, for the computer's seat", Side::computer, {32, 13, 4}, 14, 1, HintReason::takes_hand},
        ReasonCase{"a low trump under a higher one", Side::human, {32, 13, 4}, 37, 0, HintReason::gives_nothing},
        ReasonCase{"nothing given, a trump kept", Side::human, {32, 4, 25}, 11, 1, HintReason::keeps_trumps},
        ReasonCase{"nothing given, no trump held", Side::human, {22, 4, 25}, 11, 1, HintReason::gives_nothing},
        ReasonCase{"a lower card of the suit led, with points", Side::human, {20, 4, 25}, 11, 0,
                   HintReason::gives_least},
        ReasonCase{"leads a trump", Side::human, {32, 4, 25}, 0, 0, HintReason::leads_trump},
        ReasonCase{"leads an ace", Side::human, {1, 4, 25}, 0, 0, HintReason::leads_points},
        ReasonCase{"leads low, keeping a trump", Side::human, {32, 4, 25}, 0, 1, HintReason::keeps_trumps},
        ReasonCase{"leads low, no trump held", Side::human, {22, 4, 25}, 0, 1, HintReason::gives_nothing}));

TEST(HintWords, TheReasonAndTheChanceAsAWholePercentage) {
    EXPECT_EQ(HintAdvisor::words({0, 0.64, HintReason::keeps_trumps}), "Keeps your trumps: 64 % to take the round");
    EXPECT_EQ(HintAdvisor::words({0, 0.995, HintReason::takes_hand}), "Takes the hand: 100 % to take the round");
    EXPECT_EQ(HintAdvisor::words({0, 0.0, HintReason::leads_trump}), "Leads a trump: 0 % to take the round");
    EXPECT_EQ(HintAdvisor::words({2, -1, HintReason::last_card}), "Your last card");
}

TEST(HintAdvice, APlayableCardAndItsChanceTheSameEachTime) {
    Deck deck{};
    for (int i = 1; i <= kCards; ++i) deck[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    SeededRandom rng(17);
    shuffle_deck(deck, rng);
    const RoundState round = RoundState::deal(deck, Side::human);
    ExpertSettings settings;
    settings.node_budget = 3000;
    const PlayerView view = round.view(Side::human);
    const HintAdvice a = advise(view, settings);
    ASSERT_GE(a.place, 0);
    ASSERT_LT(a.place, 3);
    EXPECT_TRUE(view.holds(a.place));
    EXPECT_GE(a.chance, 0.0);
    EXPECT_LE(a.chance, 1.0);
    EXPECT_EQ(a.reason, hint_reason(view, a.place));
    EXPECT_EQ(a.plays_made, 0);
    const HintAdvice again = advise(view, settings);
    EXPECT_EQ(again.place, a.place);
    EXPECT_EQ(again.chance, a.chance);
}

}  // namespace
}  // namespace velvaro
