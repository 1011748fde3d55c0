// The hint's reason: what the hinted card does in the hand, from the
// player's view alone, and the words that say it with its chance.
#include <gtest/gtest.h>

#include "table/table_seats.h"
#include "round/hint_advisor.h"
#include "rules/card.h"
#include "rules/deck.h"
#include "rules/play_to_end.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {
namespace {

// Cards: 1 Ace of Coins, 4 Four of Coins, 11 Ace of Cups, 13 Three of Cups,
// 14 Four of Cups, 20 King of Cups, 22 Two of Batons, 25 Five of Batons,
// 32 Two of Swords; the trump is the Seven of Swords (37).
struct ReasonCase {
    const char* what;
    Seat me;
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
        ReasonCase{"one card left", TableSeats::you, {0, 4, 0}, 0, 1, HintReason::last_card},
        ReasonCase{"a trump on a plain card", TableSeats::you, {32, 13, 4}, 14, 0, HintReason::takes_with_trump},
        ReasonCase{"a higher card of the suit led", TableSeats::you, {32, 13, 4}, 14, 1, HintReason::takes_trick},
        ReasonCase{
            "the same, for the computer's seat", TableSeats::across, {32, 13, 4}, 14, 1, HintReason::takes_trick},
        ReasonCase{"a low trump under a higher one", TableSeats::you, {32, 13, 4}, 37, 0, HintReason::gives_nothing},
        ReasonCase{"nothing given, a trump kept", TableSeats::you, {32, 4, 25}, 11, 1, HintReason::keeps_trumps},
        ReasonCase{"nothing given, no trump held", TableSeats::you, {22, 4, 25}, 11, 1, HintReason::gives_nothing},
        ReasonCase{
            "a lower card of the suit led, with points", TableSeats::you, {20, 4, 25}, 11, 0, HintReason::gives_points},
        ReasonCase{"the cheapest of three losers", TableSeats::you, {20, 13, 1}, 11, 0, HintReason::gives_least},
        ReasonCase{"points given while a plain card does better",
                   TableSeats::you,
                   {20, 4, 11},
                   13,
                   0,
                   HintReason::gives_points},
        ReasonCase{
            "points given to keep a trump that takes", TableSeats::you, {20, 13, 32}, 11, 0, HintReason::keeps_trumps},
        ReasonCase{"a trump with points under a higher trump, a plain Two kept",
                   TableSeats::across,
                   {38, 2, 13},
                   39,
                   0,
                   HintReason::gives_points},
        ReasonCase{"leads a trump", TableSeats::you, {32, 4, 25}, 0, 0, HintReason::leads_trump},
        ReasonCase{"leads an ace", TableSeats::you, {1, 4, 25}, 0, 0, HintReason::leads_points},
        ReasonCase{"leads low, keeping a trump", TableSeats::you, {32, 4, 25}, 0, 1, HintReason::keeps_trumps},
        ReasonCase{"leads low, no trump held", TableSeats::you, {22, 4, 25}, 0, 1, HintReason::gives_nothing}));

// A second reading of each reason, from the rules' own round: the card is
// played in a copy of the round, the hand decided, and the sentence checked
// for what it says, over every card of many positions of many rounds.
TEST(HintReason, EachReasonIsTrueOfTheCardItNames) {
    std::array<int, 9> seen{};
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        Deck deck{};
        SeededRandom rng(seed);
        shuffle_deck(deck, rng);
        RoundState round = RoundState::deal(deck, seed % 2 ? TableSeats::you : TableSeats::across);
        for (advance(round); !round.over(); advance(round)) {
            const Seat me = round.turn();
            const PlayerView view = round.view(me);
            const int trump_suit = suit(round.trump_card());
            const int led = round.on_table(other(me));
            // The points each held card loses in this hand (none when it takes it).
            std::array<int, 3> lost{-1, -1, -1};
            std::array<bool, 3> takes{};
            int held = 0;
            for (int place = 0; place < 3; ++place) {
                const int card = round.card_at(me, place);
                if (card == 0) continue;
                ++held;
                if (led == 0) continue;
                RoundState after = round;
                after.play(me, place);
                takes[place] = after.resolve() == me;
                lost[place] = takes[place] ? 0
                                           : card_points(static_cast<std::uint8_t>(led)) +
                                                 card_points(static_cast<std::uint8_t>(card));
            }
            for (int place = 0; place < 3; ++place) {
                const int card = round.card_at(me, place);
                if (card == 0) continue;
                SCOPED_TRACE("seed " + std::to_string(seed) + ", play " + std::to_string(view.plays_made) + ", card " +
                             std::to_string(card) + ", led " + std::to_string(led));
                const bool trump = suit(card) == trump_suit;
                const int worth = card_points(static_cast<std::uint8_t>(card));
                bool trump_kept = false, does_better = false, plain_does_better = false, fewest = led != 0;
                for (int p = 0; p < 3; ++p) {
                    const int c = round.card_at(me, p);
                    if (p == place || c == 0) continue;
                    trump_kept |= suit(c) == trump_suit;
                    if (led != 0 && lost[p] < lost[place]) {
                        does_better = true;
                        plain_does_better |= suit(c) != trump_suit;
                        fewest = false;
                    }
                }
                const HintReason reason = hint_reason(view, place);
                ++seen[static_cast<std::size_t>(reason)];
                switch (reason) {
                case HintReason::last_card: EXPECT_EQ(held, 1); break;
                case HintReason::takes_with_trump:
                    EXPECT_TRUE(led != 0 && takes[place] && trump && suit(led) != trump_suit);
                    break;
                case HintReason::takes_trick: EXPECT_TRUE(led != 0 && takes[place]); break;
                case HintReason::gives_least: EXPECT_TRUE(led != 0 && !takes[place] && worth > 0 && fewest); break;
                case HintReason::keeps_trumps:
                    EXPECT_TRUE(!trump && trump_kept);
                    if (led == 0) {
                        EXPECT_EQ(worth, 0);
                    } else {
                        EXPECT_TRUE(!takes[place] && !plain_does_better);
                    }
                    break;
                case HintReason::gives_nothing:
                    EXPECT_EQ(worth, 0);
                    if (led != 0) {
                        EXPECT_FALSE(takes[place]);
                    }
                    break;
                case HintReason::gives_points:
                    EXPECT_TRUE(led != 0 && !takes[place] && worth > 0 && does_better);
                    break;
                case HintReason::leads_trump: EXPECT_TRUE(led == 0 && trump); break;
                case HintReason::leads_points: EXPECT_TRUE(led == 0 && !trump && worth > 0); break;
                }
                // What the card does in the hand comes first: a card that
                // takes it says so, and so does the cheapest card to lose with.
                if (held > 1 && led != 0 && takes[place]) {
                    EXPECT_TRUE(reason == HintReason::takes_trick || reason == HintReason::takes_with_trump);
                }
                if (held > 1 && led != 0 && !takes[place] && worth > 0 && fewest) {
                    EXPECT_EQ(reason, HintReason::gives_least);
                }
            }
            // A card at random, so that the rounds go every way.
            const unsigned legal = round.legal_places();
            int place;
            do place = static_cast<int>(rng.next() * 3);
            while (!(legal & (1U << place)));
            round.play(me, place);
        }
    }
    for (std::size_t r = 0; r < seen.size(); ++r) EXPECT_GT(seen[r], 0) << "reason " << r << " never given";
}

TEST(HintWords, TheReasonAndTheChanceAsAWholePercentage) {
    EXPECT_EQ(HintAdvisor::words({0, 0.64, HintReason::keeps_trumps}), "Keeps your trumps: 64 % to take the round");
    EXPECT_EQ(HintAdvisor::words({1, 0.58, HintReason::gives_points, 30, 2}),
              "Gives away 2 points: 58 % to take the round");
    EXPECT_EQ(HintAdvisor::words({0, 0.995, HintReason::takes_trick}), "Takes the hand: 100 % to take the round");
    EXPECT_EQ(HintAdvisor::words({0, 0.0, HintReason::leads_trump}), "Leads a trump: 0 % to take the round");
    EXPECT_EQ(HintAdvisor::words({2, -1, HintReason::last_card}), "Your last card");
}

TEST(HintAdvice, APlayableCardAndItsChanceTheSameEachTime) {
    Deck deck{};
    for (int i = 1; i <= kCards; ++i) deck[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    SeededRandom rng(17);
    shuffle_deck(deck, rng);
    const RoundState round = RoundState::deal(deck, TableSeats::you);
    ChanceBudget settings;
    settings.node_budget = 3000;
    const PlayerView view = round.view(TableSeats::you);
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
