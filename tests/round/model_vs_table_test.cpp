// The table plays the model's rounds: for the same deal and the same players
// (the same seeds), a round through the Qt driver with the instant clocks and
// a round on the model alone give the same plays, draws, hand winners and
// points. Both run on the one referee; only the table's account shows the
// two draws after hand 17 the computer's first (the trace keeps that order),
// where the referee gives the winner its card first; the draws of one hand
// are compared as a set.
#include <gtest/gtest.h>

#include <algorithm>

#include "play/model_round.h"
#include "round_fixture.h"

namespace velvaro::testing {
namespace {

// The round's events of play, one line each; pauses and waits left out.
class PlayLog : public RoundObserver {
public:
    std::vector<std::string> lines;
    void deal(int, const Deck&, Side opener) override { lines.push_back("deal " + name(opener)); }
    void play(Side s, int slot, int card, std::array<int, 3> hand) override {
        lines.push_back("play " + name(s) + " " + std::to_string(slot) + " " + std::to_string(card) + " [" +
                        std::to_string(hand[0]) + " " + std::to_string(hand[1]) + " " + std::to_string(hand[2]) +
                        "]");
    }
    void hand_won(int hand, Side winner, PerSide<int> points) override {
        lines.push_back("hand " + std::to_string(hand) + " " + name(winner) + " " + std::to_string(points[0]) +
                        " " + std::to_string(points[1]));
    }
    void draw(Side s, int slot, int card) override {
        std::string line = "draw " + name(s) + " " + std::to_string(slot) + " " + std::to_string(card);
        // The two draws of a hand as a set: kept in one order whatever came first.
        if (!lines.empty() && lines.back().rfind("draw ", 0) == 0 && line < lines.back())
            lines.insert(lines.end() - 1, line);
        else
            lines.push_back(line);
    }
    void round_end(PerSide<int> points) override {
        lines.push_back("end " + std::to_string(points[0]) + " " + std::to_string(points[1]));
    }

private:
    static std::string name(Side s) { return s == Side::human ? "human" : "computer"; }
};

struct SameRound {
    std::uint64_t seed;
    Side opener;
    const char* human;
};

class ModelAndTable : public ::testing::TestWithParam<SameRound> {};

TEST_P(ModelAndTable, PlayTheSameRound) {
    const SameRound c = GetParam();
    Table table(c.seed, c.human);
    PlayLog on_table;
    table.observers.add(on_table);
    table.game.opener = c.opener;
    ASSERT_TRUE(table.game.activate());
    ASSERT_FALSE(table.game.round_running());

    // The same players with the same seeds as the table's (see Table).
    const auto human = make_opponent(c.human, seeded(c.seed + 1));
    const auto computer = make_opponent("standard", seeded(c.seed + 2));
    PlayLog on_model;
    const RoundResult result = play_model_round(table.match.deck, c.opener, {*human, *computer}, &on_model);

    EXPECT_EQ(on_model.lines, on_table.lines);
    EXPECT_EQ(on_table.lines.size(), 1u + 40 + 20 + 34 + 1);
    EXPECT_EQ(result, table.game.round().result());
}

INSTANTIATE_TEST_SUITE_P(Seeds, ModelAndTable,
                         ::testing::Values(SameRound{1, Side::human, "standard"}, SameRound{2, Side::computer, "standard"},
                                           SameRound{3, Side::human, "random"}, SameRound{4, Side::computer, "random"},
                                           SameRound{5, Side::computer, "standard"}, SameRound{6, Side::human, "random"},
                                           SameRound{7, Side::human, "standard"}, SameRound{8, Side::computer, "random"}));

}  // namespace
}  // namespace velvaro::testing
