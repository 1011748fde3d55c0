// The hint and the review of the same round give one chance for one card:
// rounds played strictly by the hint against the standard computer, then
// reviewed with the hint's budget.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "opponent/opponent.h"
#include "play/model_round.h"
#include "play/trace_writer.h"
#include "review/round_review.h"
#include "review/trace_reader.h"
#include "round/hint_advisor.h"
#include "rules/random.h"

namespace velvaro {
namespace {

// Plays the hinted card every time, and keeps each hint by the play it answers.
class HintPlayer : public Opponent {
public:
    explicit HintPlayer(ChanceBudget budget) : budget_(budget) {}
    int choose(const PlayerView& view) override {
        const HintAdvice a = advise(view, budget_);
        // Keyed by the number of plays already made, which must equal the index the review gives
        // as a decision's play, or the lookup in the test finds nothing.
        hints[view.plays_made] = a;
        return a.place;
    }
    std::map<int, HintAdvice> hints;

private:
    ChanceBudget budget_;
};

struct HintedRound {
    RoundRecord record;
    std::map<int, HintAdvice> hints;
};

// The hint player sits in seat 0, the side reviewed below. The record comes from the written
// trace, not from the model, so the review sees only what a trace keeps.
HintedRound hinted_round(std::uint64_t seed, const ChanceBudget& budget) {
    SmallRandom rng(seed);
    Deck deck{};
    shuffle_deck(deck, rng);
    HintPlayer human(budget);
    const auto computer = make_opponent("standard", OpponentSettings{});
    std::ostringstream out;
    TraceWriter trace(out);
    play_model_round(deck, seed % 2 ? Seat{0} : Seat{1}, {human, *computer}, &trace);
    const TraceRead read = read_trace(out.str());
    // Throws because gtest's ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    if (!read.ok() || read.rounds.size() != 1) throw std::logic_error("the hinted round does not read: " + read.error);
    return {read.rounds.front(), human.hints};
}

ChanceBudget small_budget() {
    ChanceBudget b;
    b.node_budget = 6000;
    return b;
}

// Seed, nodes and world limits all come from the hint's budget: the test compares chances for
// exact equality, so a field left out here could break it.
ReviewSettings review_settings(const ChanceBudget& b) {
    ReviewSettings s;
    s.seed = b.seed;
    s.node_budget = b.node_budget;
    s.min_worlds = b.min_worlds;
    s.max_worlds = b.max_worlds;
    s.samples = 8;
    return s;
}

TEST(HintAndReview, TheReviewGivesTheHintedCardTheHintsChance) {
    int compared = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const HintedRound round = hinted_round(seed, small_budget());
        const auto review = review_round(round.record, Seat{0}, review_settings(small_budget()));
        ASSERT_TRUE(review);
        for (const ReviewedDecision& d : review->decisions) {
            const auto hint = round.hints.find(d.play);
            ASSERT_NE(hint, round.hints.end()) << "hand " << d.hand;
            // No chance is negative, so a played card absent from the options fails the
            // comparisons below.
            double played = -1, noise = -1;
            for (const CardChance& o : d.options)
                if (o.card == d.played) {
                    played = o.win;
                    noise = o.error;
                }
            EXPECT_EQ(played, hint->second.chance) << "hand " << d.hand;
            EXPECT_EQ(noise, hint->second.noise) << "hand " << d.hand;
            // Loss is the best option's chance less the played card's, so zero means no other card
            // was rated higher.
            EXPECT_EQ(d.loss, 0.0) << "hand " << d.hand;
            EXPECT_EQ(d.mark, Mark::none) << "hand " << d.hand;
            ++compared;
        }
    }
    // Guards against passing on few comparisons: 19 hands with a possible choice in each of six
    // rounds give at most 114.
    EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace velvaro
