// Our players as engines keep to the turn's clock: the budget a search gets
// from a turn, and the Expert spending what it is told.
#include <gtest/gtest.h>

#include "engine/engine_clock.h"
#include "opponent/expert_opponent.h"
#include "rules/round_state.h"

namespace velvaro {
namespace {

TEST(EngineClock, ASearchTakesItsBudgetOrAShareOfTheClockWhicheverIsLess) {
    const struct {
        double own;
        std::optional<std::int64_t> clock;
        double budget;
    } cases[] = {
        {20, std::nullopt, 20},  // no clock: its own
        {20, 1000, 20},          // a long clock: its own
        {500, 1000, 400},        // its own is longer than the share
        {20, 20, 8},             // the arena's --move-time 20
        {20, 1, 1},              // never below a millisecond
        {20, 0, 20},             // a clock of 0 is no clock
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(engine_move_budget_ms(c.own, c.clock), c.budget) << c.own << " " << c.clock.value_or(-1);
}

TEST(EngineClock, TheExpertSpendsTheTimeItIsTold) {
    Deck deck{};
    SmallRandom rng(5);
    shuffle_deck(deck, rng);
    const PlayerView view = RoundState::deal(deck, Seat{0}).view(Seat{0});
    ExpertSettings settings;
    settings.seed = 3;
    settings.time_budget_ms = 60000;  // a minute: it would search far past its fewest guesses
    ExpertOpponent expert(settings);
    Opponent& player = expert;
    player.set_time_budget_ms(0);
    player.choose(view);
    // No time at all: only the guesses it always makes (a search that
    // looks at the clock every 16 guesses may finish its 16).
    EXPECT_GE(expert.last_worlds(), settings.min_worlds);
    EXPECT_LE(expert.last_worlds(), 16);
}

}  // namespace
}  // namespace velvaro
