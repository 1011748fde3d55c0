// The search behind the reading of a player who searches: it sees a move
// as its side saw the round then, and from the hand that side held it
// values the cards as the montecarlo player, which searches that way, does.
#include <gtest/gtest.h>

#include <vector>

#include "opponent/montecarlo_opponent.h"
#include "opponent/searched_odds.h"
#include "opponent/standard_against_random.h"

namespace velvaro {
namespace {

// Rebuilt from the round's last view by either side, the view before each
// move is the one its side had then, all but the hand.
TEST(SearchedOdds, TheViewBeforeAMoveIsTheOneItsSideHadThen) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        std::vector<PlayerView> had;
        RoundState last;
        play_standard_against_random(seed, true, [&](const RoundState& r) {
            PlayerView v = r.view(r.turn());
            v.hand = {};
            had.push_back(v);
            last = r;
        });
        ASSERT_EQ(had.size(), 40U);
        for (const Side side : {Side::human, Side::computer}) {
            const PlayerView later = last.view(side);
            for (int move = 0; move < later.plays_made; ++move)
                ASSERT_EQ(view_before(later, move), had[static_cast<std::size_t>(move)])
                    << "round " << seed << " move " << move;
        }
    }
}

// From the hand its side really held, the search of a hand picks the card
// that montecarlo (the same search, on other guesses of 1,000) picks, but for
// choices close enough for the guesses to decide; with the deck empty it
// searches nothing.
TEST(SearchedOdds, AHandsSearchPicksMontecarlosCard) {
    int moves = 0, agreed = 0;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        MonteCarloOpponent montecarlo(seed, 1000);
        play_standard_against_random(seed, true, [&](const RoundState& r) {
            const PlayerView v = r.view(r.turn());
            std::int64_t nodes = 0;
            PlayerView before = v;
            before.hand = {};
            const auto values = hand_values(before, v.hand, 1000, seed, nodes);
            if (v.deck_left == 0) {
                EXPECT_EQ(nodes, 0);
                return;
            }
            int held = 0, best = -1;
            for (int place = 0; place < 3; ++place) {
                if (v.hand[place] == 0) continue;
                ++held;
                if (best < 0 || values[place] > values[best]) best = place;
            }
            if (held < 2) return;
            EXPECT_GT(nodes, 1000 * held);
            ++moves;
            agreed += montecarlo.choose(v) == best;
        });
    }
    EXPECT_GT(moves, 100);
    EXPECT_GE(agreed, moves * 3 / 4) << agreed << " of " << moves;
}

}  // namespace
}  // namespace velvaro
