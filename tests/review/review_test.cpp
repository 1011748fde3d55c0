#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "opponent/search_play.h"
#include "review/review_marks.h"
#include "review/review_report.h"
#include "review/round_review.h"
#include "review/review_rounds.h"

namespace velvaro {
namespace {

using test::recorded_round;

// Both sides at their best to the end of the round, every line tried: the
// chance of taking the round, a draw counting half.
double best_play_chance(RoundState s, Seat me) {
    advance(s);
    if (s.over()) return round_value(s, me, 0);
    const Seat t = s.turn();
    double best = t == me ? -1 : 2;
    for (int place = 0; place < 3; ++place) {
        if (!s.is_legal(t, place)) continue;
        RoundState child = s;
        child.play(t, place);
        const double v = best_play_chance(child, me);
        best = t == me ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

ReviewSettings small_budget() {
    ReviewSettings s;
    s.node_budget = 1500;
    s.min_worlds = 4;
    return s;
}

// With the deck empty every card is known, and each card's chance must be
// that of both sides' best play from there: exactly 1, 1/2 or 0. So must
// the curve at the start of the last three hands.
TEST(RoundReview, ChancesWithTheDeckEmptyAreTheExactOnes) {
    int checked = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        for (const Seat side : {Seat{0}, Seat{1}}) {
            const RoundRecord record = recorded_round(seed, seed % 3 ? "standard" : "random");
            const auto review = review_round(record, side, small_budget());
            ASSERT_TRUE(review);
            for (const ReviewedDecision& d : review->decisions) {
                if (d.deck != 0) continue;
                EXPECT_TRUE(d.exact);
                const RoundState before = replay(record, Moment{d.play, true});
                for (const CardChance& o : d.options) {
                    RoundState after = before;
                    after.play(side, after.place_of(side, o.card));
                    ASSERT_EQ(o.win, best_play_chance(after, side)) << "seed " << seed << " hand " << d.hand;
                    ++checked;
                }
            }
            for (int hand = 18; hand <= RoundState::kTricks; ++hand)
                ASSERT_EQ(review->curve[static_cast<std::size_t>(hand - 1)],
                          best_play_chance(replay(record, Moment{2 * (hand - 1), true}), side))
                    << "seed " << seed << " hand " << hand;
        }
    }
    EXPECT_GT(checked, 200);
}

TEST(RoundReview, SameReviewForTheSameBudgetAndSeed) {
    const RoundRecord record = recorded_round(7);
    const auto a = review_round(record, Seat{0}, small_budget());
    std::atomic<bool> never{false};
    int calls = 0, last_done = 0, last_total = 0;
    ReviewControl watched;
    watched.cancel = &never;
    watched.progress = [&](int done, int total) {
        ++calls;
        EXPECT_EQ(done, last_done + 1);
        last_done = done;
        last_total = total;
    };
    const auto b = review_round(record, Seat{0}, small_budget(), watched);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(last_done, last_total);
    EXPECT_EQ(calls, last_total);
    ASSERT_EQ(a->decisions.size(), b->decisions.size());
    for (std::size_t i = 0; i < a->decisions.size(); ++i)
        EXPECT_EQ(decision_json(*a, a->decisions[i]), decision_json(*b, b->decisions[i]));
    EXPECT_EQ(a->curve, b->curve);
    EXPECT_EQ(a->total_luck(), b->total_luck());
}

TEST(RoundReview, StopsWhenCancelled) {
    const RoundRecord record = recorded_round(8);
    std::atomic<bool> stop{false};
    ReviewControl control;
    control.cancel = &stop;
    int seen = 0;
    control.progress = [&](int done, int) {
        seen = done;
        if (done == 3) stop = true;
    };
    EXPECT_FALSE(review_round(record, Seat{0}, small_budget(), control));
    EXPECT_EQ(seen, 3);
}

// What holds of any review: one decision for each play with a choice, the
// played card among the options, the loss from the best option, the mark
// from the loss; the curve ending on the outcome; the luck of the deal and
// of the 17 pairs of draws, each from a chance to a chance.
TEST(RoundReview, DecisionsLossesAndLuckHangTogether) {
    for (std::uint64_t seed = 20; seed <= 25; ++seed) {
        const RoundRecord record = recorded_round(seed);
        for (const Seat side : {Seat{0}, Seat{1}}) {
            const auto r = review_round(record, side, small_budget());
            ASSERT_TRUE(r);
            EXPECT_EQ(r->hands.size(), 20U);
            EXPECT_GE(r->decisions.size(), 18U);  // the last hand, at least, has no choice
            for (const ReviewedDecision& d : r->decisions) {
                EXPECT_EQ(record.plays[static_cast<std::size_t>(d.play)].card, d.played);
                EXPECT_EQ(record.plays[static_cast<std::size_t>(d.play)].side, side);
                EXPECT_GE(d.options.size(), 2U);
                double played = -1;
                for (const CardChance& o : d.options) {
                    EXPECT_GE(o.win, 0.0);
                    EXPECT_LE(o.win, 1.0);
                    if (o.card == d.played) played = o.win;
                }
                ASSERT_GE(played, 0.0);
                EXPECT_DOUBLE_EQ(d.loss, d.best() - played);
                EXPECT_EQ(d.mark, mark_for_loss(d.loss));
            }
            ASSERT_EQ(r->curve.size(), 21U);
            const ReviewedHand& last = r->hands.back();
            const int mine = last.points[side], theirs = 120 - mine;
            EXPECT_EQ(r->curve.back(), mine > theirs ? 1.0 : mine == theirs ? 0.5 : 0.0);
            ASSERT_EQ(r->luck.size(), 18U);
            EXPECT_GT(r->luck[0].before, 0.0);
            EXPECT_LT(r->luck[0].before, 1.0);
            EXPECT_EQ(r->luck[0].after, r->curve[0]);
            for (int hand = 1; hand <= 17; ++hand)
                EXPECT_EQ(r->luck[static_cast<std::size_t>(hand)].after, r->curve[static_cast<std::size_t>(hand)]);
        }
    }
}

// The draws are chance alone: over many of them their luck must average out
// near nothing. A chance before the draws that looked less far ahead than
// the chance after them made every pair of draws look lucky.
TEST(RoundReview, TheLuckOfTheDrawsAveragesOut) {
    // Each chance is a mean over guesses: enough of them that the noise of
    // two means stays under the bias this looks for (about 0.07 a pair).
    ReviewSettings settings = small_budget();
    settings.node_budget = 30'000;
    double sum = 0;
    int draws = 0;
    for (std::uint64_t seed = 40; seed < 48; ++seed) {
        const auto r = review_round(recorded_round(seed), seed % 2 ? Seat{0} : Seat{1}, settings);
        ASSERT_TRUE(r);
        for (std::size_t k = 1; k < r->luck.size(); ++k, ++draws) sum += r->luck[k].luck();
    }
    EXPECT_LT(std::abs(sum / draws), 0.03) << "mean luck of " << draws << " pairs of draws";
}

// The curve, the chances and the luck add up: where the side leads a hand
// with a choice, the curve is its best card's chance, not above it; each
// luck ends on the curve; over many rounds the luck of the deal and of the
// draws averages out, and the curve opens no higher than the side wins.
TEST(RoundReview, TheCurveTheChancesAndTheLuckAddUp) {
    ReviewSettings settings = small_budget();
    settings.node_budget = 6000;
    double opening = 0, won = 0, deal_luck = 0, draws_luck = 0, lost_opening = 0;
    int rounds = 0, draws = 0, leads = 0, lost = 0;
    for (std::uint64_t seed = 60; seed < 84; ++seed) {
        const RoundRecord record = recorded_round(seed, "standard", seed % 2 ? "standard" : "random");
        for (const Seat side : {Seat{0}, Seat{1}}) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            const auto r = review_round(record, side, settings);
            ASSERT_TRUE(r);
            for (const ReviewedDecision& d : r->decisions) {
                if (d.led != 0 || replay(record, Moment{d.play, true}).on_table(other(side)) != 0) continue;
                if (d.play != 2 * (d.hand - 1)) continue;
                EXPECT_NEAR(r->curve[static_cast<std::size_t>(d.hand - 1)], d.best(), 1e-12) << "hand " << d.hand;
                ++leads;
            }
            ASSERT_EQ(r->luck.size(), 18U);
            for (std::size_t k = 0; k < r->luck.size(); ++k) EXPECT_EQ(r->luck[k].after, r->curve[k]);
            opening += r->curve[0];
            won += r->outcome;
            if (r->outcome == 0) {
                lost_opening += r->curve[0];
                ++lost;
            }
            deal_luck += r->luck[0].luck();
            for (std::size_t k = 1; k < r->luck.size(); ++k, ++draws) draws_luck += r->luck[k].luck();
            ++rounds;
        }
    }
    EXPECT_GT(leads, 300);
    EXPECT_LT(std::abs(draws_luck / draws), 0.02) << "mean luck of " << draws << " pairs of draws";
    EXPECT_LT(std::abs(deal_luck / rounds), 0.06) << "mean luck of the deal over " << rounds << " rounds";
    EXPECT_LT(opening / rounds, won / rounds + 0.1) << "mean opening " << opening / rounds << ", won " << won / rounds;
    ASSERT_GT(lost, 5);
    EXPECT_LT(lost_opening / lost, 0.6) << "mean opening of the " << lost << " rounds lost";
}

TEST(RoundReview, RefusesAnUnfinishedRound) {
    RoundRecord record = recorded_round(3);
    record.plays.pop_back();
    EXPECT_THROW(review_round(record, Seat{0}, small_budget()), std::invalid_argument);
}

TEST(ReviewMarks, MarkByTheLossOfChance) {
    const struct {
        double loss;
        Mark mark;
    } cases[] = {
        {0, Mark::none},       {0.039, Mark::none},           {0.04, Mark::doubtful}, {0.0799, Mark::doubtful},
        {0.08, Mark::mistake}, {0.1599, Mark::mistake},       {0.16, Mark::blunder},  {0.5, Mark::blunder},
        {1, Mark::blunder},    {0.12 - 0.08, Mark::doubtful},  // 0.04 by subtraction, a hair under
    };
    for (const auto& c : cases) EXPECT_EQ(mark_for_loss(c.loss), c.mark) << c.loss;
    for (const Mark m : {Mark::doubtful, Mark::mistake, Mark::blunder}) EXPECT_EQ(mark_from_name(mark_name(m)), m);
    EXPECT_FALSE(mark_from_name("great"));
}

TEST(ReviewReport, DecisionLineHasTheFieldsScriptsRead) {
    RoundReview r;
    r.round = 3;
    r.side = Seat{0};
    ReviewedDecision d;
    d.hand = 18;
    d.deck = 0;
    d.options = {{21, 1.0, 0.0}, {7, 0.5, 0.012345}};
    d.played = 7;
    d.loss = 0.5;
    d.mark = Mark::blunder;
    d.exact = true;
    EXPECT_EQ(decision_json(r, d),
              R"({"round":3,"hand":18,"side":"human","deck":0,"led":0,"options":[{"card":21,"win":1.0,"noise":0.0},)"
              R"({"card":7,"win":0.5,"noise":0.0123}],"played":7,"loss":0.5,"mark":"blunder","exact":true})");
    d.loss = 0.012345;
    d.mark = Mark::none;
    EXPECT_NE(decision_json(r, d).find(R"("loss":0.0123,"mark":null)"), std::string::npos);
}

}  // namespace
}  // namespace velvaro
