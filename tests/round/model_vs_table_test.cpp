// The table plays the model's rounds: for the same deal and the same players
// (the same seeds), a round through the Qt driver with the instant clocks and
// a round on the model alone give the same plays, draws, hand winners and
// points. Both run on the one referee; only the table's account shows the
// two draws after trick 17 the computer's first (the trace keeps that order),
// where the referee gives the winner its card first; the draws of one hand
// are compared as a set.
#include <gtest/gtest.h>

#include <algorithm>

#include "table/table_seats.h"
#include "play/model_round.h"
#include "support/bare_table.h"

namespace velvaro::testing {
namespace {

// The round's events of play with their numbers, pauses and waits left out;
// the two draws of a hand as a set, kept in one order whatever came first.
std::vector<std::string> plays_and_draws(const EventLog& log) {
    std::vector<std::string> lines = log.detail;
    for (std::size_t k = 1; k < lines.size(); ++k)
        if (lines[k].rfind("draw ", 0) == 0 && lines[k - 1].rfind("draw ", 0) == 0 && lines[k] < lines[k - 1])
            std::swap(lines[k], lines[k - 1]);
    return lines;
}

struct SameRound {
    std::uint64_t seed;
    Seat opener;
    const char* human;
};

class ModelAndTable : public ::testing::TestWithParam<SameRound> {};

TEST_P(ModelAndTable, PlayTheSameRound) {
    const SameRound c = GetParam();
    Table table(c.seed, c.human);
    table.game.opener = c.opener;
    ASSERT_TRUE(table.game.activate());
    ASSERT_FALSE(table.game.round_running());

    // The same players with the same seeds as the table's (see Table).
    const auto human = make_opponent(c.human, seeded(c.seed + 1));
    const auto computer = make_opponent("standard", seeded(c.seed + 2));
    EventLog on_model;
    const RoundResult result = play_model_round(table.match.deck, c.opener, {*human, *computer}, &on_model);

    EXPECT_EQ(plays_and_draws(on_model), plays_and_draws(table.log));
    EXPECT_EQ(table.log.detail.size(), 1u + 40 + 20 + 34 + 1);
    ASSERT_TRUE(table.game.finished_round());
    EXPECT_EQ(result, table.game.finished_round()->result);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, ModelAndTable,
    ::testing::Values(SameRound{1, TableSeats::you, "standard"}, SameRound{2, TableSeats::across, "standard"},
                      SameRound{3, TableSeats::you, "random"}, SameRound{4, TableSeats::across, "random"},
                      SameRound{5, TableSeats::across, "standard"}, SameRound{6, TableSeats::you, "random"},
                      SameRound{7, TableSeats::you, "standard"}, SameRound{8, TableSeats::across, "random"}));

}  // namespace
}  // namespace velvaro::testing
