// The opponents by name: the standard computer plays exactly the choices of
// choose_lead and choose_answer from its view, and the random player
// plays only places that hold a card.
#include <gtest/gtest.h>

#include "opponent/choice.h"
#include "opponent/expert_opponent.h"
#include "opponent/opponent.h"
#include "opponent/standard_opponent.h"
#include "rules/round_state.h"
#include "rules/scripted_random.h"

namespace velvaro {
namespace {

// Fills in only the hand, the led card and the trump card; the other fields keep PlayerView's
// defaults, so the view need not be one a real round reaches. A led of 0 means this player leads.
PlayerView view_of(std::array<std::int8_t, 3> hand, int led, int trump_card = 1) {
    PlayerView v;
    v.hand = hand;
    v.led = static_cast<std::int8_t>(led);
    v.trump_card = static_cast<std::int8_t>(trump_card);
    return v;
}

TEST(StandardOpponent, AnswersAndLeadsAsTheComputerAlwaysHas) {
    SeededRandom rng(3);
    for (int k = 0; k < 2000; ++k) {
        Deck deck{};
        shuffle_deck(deck, rng);
        const std::array<std::int8_t, 3> hand{static_cast<std::int8_t>(deck[1]), static_cast<std::int8_t>(deck[2]),
                                              k % 3 == 0 ? std::int8_t{0} : static_cast<std::int8_t>(deck[3])};
        const int led = k % 2 ? deck[4] : 0;
        const PlayerView v = view_of(hand, led, deck[5]);
        SeededRandom a(k), b(k);
        int expected;
        if (led != 0) {
            expected = choose_answer(hand[0], hand[1], hand[2], led, suit(deck[5]), b);
        } else {
            do expected = choose_lead(hand[0], hand[1], hand[2], suit(deck[5]), b);
            while (hand[expected] == 0);
        }
        ASSERT_EQ(StandardOpponent::choose(v, a), expected) << k;
        ASSERT_NE(hand[expected], 0);
        ASSERT_EQ(a.next(), b.next()) << "the same number of random draws";
    }
}

TEST(StandardOpponent, DrawsAgainUntilItsLeadNamesAHeldPlace) {
    // Places 0 and 2 are empty: the random lead lands on 0, then 2, then 1.
    auto rng = testing::slots({0, 2, 1});
    EXPECT_EQ(StandardOpponent::choose(view_of({0, 15, 0}, 0), rng), 1);
    // One draw for each try: 0 and 2 are turned down and the third gives 1.
    EXPECT_EQ(rng.draws(), 3U);
}

TEST(Opponents, AreMadeByNameAndUnknownNamesMakeNothing) {
    for (const char* name : {"standard", "heuristic", "random"}) EXPECT_NE(make_opponent(name, {}), nullptr) << name;
    EXPECT_EQ(make_opponent("nobody", {}), nullptr);
    const auto names = opponent_names();
    EXPECT_NE(std::find(names.begin(), names.end(), "random"), names.end());
}

// The Expert's options after its name: each kept one lands in its setting,
// and a key it does not know, or a value that is not a number, makes no
// player (a run must not measure a default while its name says otherwise).
TEST(Opponents, TheExpertTakesItsOwnOptionsAndRefusesOthers) {
    ExpertSettings e;
    ASSERT_TRUE(
        parse_expert_options("horizon=1,worlds=2000,min_worlds=4,margin=0.3,model=0,rational=0.03,prior=1,"
                             "exact=6,wary=0.25,lapse=0",
                             e));
    EXPECT_EQ(e.horizon, 1);
    EXPECT_EQ(e.max_worlds, 2000);
    EXPECT_EQ(e.min_worlds, 4);
    EXPECT_EQ(e.margin_weight, 0.3);
    EXPECT_FALSE(e.model);
    EXPECT_EQ(e.rational, 0.03);
    EXPECT_EQ(e.standard_prior, 1);
    EXPECT_EQ(e.exact_from_deck, 6);
    EXPECT_EQ(e.wary, 0.25);
    EXPECT_EQ(e.lapse, 0);
    EXPECT_NE(make_opponent("expert:horizon=1,worlds=2000,rational=0,prior=1,wary=0,lapse=0", {}), nullptr);
    for (const char* name : {"expert:rollout=greedy", "expert:search=infoset", "expert:leaf=learned", "expert:bias=1",
                             "expert:own_view=6", "expert:clear=2,bank=1.6", "expert:noise=0.1", "expert:horizon=deep",
                             "expert:worlds", "expert:worlds=", "expert:searched=8"})
        EXPECT_EQ(make_opponent(name, {}), nullptr) << name;
}

TEST(Opponents, ANewOnePlugsInByName) {
    struct Leftmost : Opponent {
        // Falls through to 2 unchecked, so the hand must hold at least one card.
        int choose(const PlayerView& v) override { return v.hand[0] ? 0 : v.hand[1] ? 1 : 2; }
    };
    register_opponent("leftmost-test", [](const OpponentSettings&) { return std::make_unique<Leftmost>(); });
    EXPECT_EQ(make_opponent("leftmost-test", {})->choose(view_of({0, 9, 4}, 0)), 1);
}

TEST(RandomOpponent, PlaysOnlyHeldPlaces) {
    OpponentSettings settings;
    settings.seed = 11;
    auto player = make_opponent("random", settings);
    for (int k = 0; k < 300; ++k) EXPECT_EQ(player->choose(view_of({0, 0, 7}, 0)), 2);
    int seen = 0;
    for (int k = 0; k < 300; ++k) seen |= 1 << player->choose(view_of({5, 0, 7}, 3));
    // Bit p is set once place p is chosen: 1 + 4 means places 0 and 2 both came up and the empty
    // place 1 never did.
    EXPECT_EQ(seen, 0b101);
}

}  // namespace
}  // namespace velvaro
