// The counting: rounds won, lost and drawn with their points, matches and
// their streaks, repeated deals, the two levels kept apart, the chart's
// last rounds and Reset.
#include <gtest/gtest.h>

#include <cstring>

#include "statistics/statistics.h"

namespace velvaro {
namespace {

RoundScore round_of(int points) { return {points, false, std::nullopt}; }
RoundScore deciding(int points, bool won) { return {points, false, won}; }

TEST(Counting, RoundsAreWonAboveSixtyDrawnAtSixtyAndLostBelow) {
    Statistics s;
    for (int points : {72, 60, 45, 120, 0, 61, 59}) s.record_round(Level::standard, round_of(points));
    const RoundFigures& r = s.figures(Level::standard).rounds;
    EXPECT_EQ(r.played, 7);
    EXPECT_EQ(r.won, 3);
    EXPECT_EQ(r.drawn, 1);
    EXPECT_EQ(r.lost, 3);
    EXPECT_EQ(r.points, 417);
    EXPECT_EQ(r.best, 120);
    EXPECT_DOUBLE_EQ(s.figures(Level::standard).average_points(), 417.0 / 7);
    EXPECT_EQ(s.figures(Level::standard).matches, MatchFigures{}) << "no round decided a match";
    EXPECT_DOUBLE_EQ(LevelFigures{}.average_points(), 0.0);
}

TEST(Counting, MatchesCountWhenDecidedWithTheLongestAndCurrentStreaks) {
    struct Case {
        const char* decisions;  // W won, L lost, in order
        MatchFigures expected;  // played, won, lost, longest, current
    };
    const Case cases[] = {
        {"", {0, 0, 0, 0, 0}},        {"W", {1, 1, 0, 1, 1}},      {"L", {1, 0, 1, 0, 0}},
        {"WWLWWWL", {7, 5, 2, 3, 0}}, {"WWWLWW", {6, 5, 1, 3, 2}}, {"LWWWW", {5, 4, 1, 4, 4}},
    };
    for (const Case& c : cases) {
        Statistics s;
        for (const char* d = c.decisions; *d; ++d) {
            s.record_round(Level::expert, round_of(50));  // a round that leaves the match open
            s.record_round(Level::expert, deciding(*d == 'W' ? 80 : 30, *d == 'W'));
        }
        EXPECT_EQ(s.figures(Level::expert).matches, c.expected) << c.decisions;
        EXPECT_EQ(s.figures(Level::expert).rounds.played, 2 * static_cast<int>(std::strlen(c.decisions)));
    }
}

TEST(Counting, ARepeatedDealIsARoundPlayedAgain) {
    Statistics s;
    s.record_round(Level::standard, round_of(40));
    s.record_round(Level::standard, {70, true, std::nullopt});
    const RoundFigures& r = s.figures(Level::standard).rounds;
    EXPECT_EQ(r.played, 2);
    EXPECT_EQ(r.lost, 1);
    EXPECT_EQ(r.won, 1);
    EXPECT_EQ(s.recent().size(), 2u);
}

// Repeating the deal that decided a match takes that decision back: the
// match counts once, as the replay decides it, or not at all while the
// replay leaves it open.
TEST(Counting, RepeatingTheDecidingDealTakesItsDecisionBack) {
    Statistics s;
    s.record_round(Level::standard, deciding(90, true));  // an earlier match, won
    s.record_round(Level::standard, round_of(70));
    s.record_round(Level::standard, deciding(40, false));  // lost: the streak ends
    EXPECT_EQ(s.figures(Level::standard).matches, (MatchFigures{2, 1, 1, 1, 0}));

    s.record_round(Level::standard, {85, true, true});  // replayed, and won this time
    EXPECT_EQ(s.figures(Level::standard).matches, (MatchFigures{2, 2, 0, 2, 2}));
    s.record_round(Level::standard, {50, true, std::nullopt});  // replayed again: the match is open
    EXPECT_EQ(s.figures(Level::standard).matches, (MatchFigures{1, 1, 0, 1, 1}));
    s.record_round(Level::standard, deciding(75, true));  // the next round decides it
    EXPECT_EQ(s.figures(Level::standard).matches, (MatchFigures{2, 2, 0, 2, 2}));
    EXPECT_EQ(s.figures(Level::standard).rounds.played, 6) << "every replay is a round played";

    // A repeat of a round that decided nothing leaves the matches alone.
    s.record_round(Level::standard, round_of(30));
    s.record_round(Level::standard, {30, true, std::nullopt});
    EXPECT_EQ(s.figures(Level::standard).matches, (MatchFigures{2, 2, 0, 2, 2}));
}

TEST(Counting, EachLevelKeepsItsOwnFiguresAndTheChartTellsThemApart) {
    Statistics s;
    s.record_round(Level::standard, deciding(70, true));
    s.record_round(Level::expert, deciding(30, false));
    s.record_hint(Level::expert);
    s.record_hint(Level::expert);
    EXPECT_EQ(s.figures(Level::standard).matches, (MatchFigures{1, 1, 0, 1, 1}));
    EXPECT_EQ(s.figures(Level::expert).matches, (MatchFigures{1, 0, 1, 0, 0}));
    EXPECT_EQ(s.figures(Level::standard).hints_used, 0);
    EXPECT_EQ(s.figures(Level::expert).hints_used, 2);
    EXPECT_EQ(s.recent(), (std::deque<RecentRound>{{Level::standard, 70}, {Level::expert, 30}}));
}

TEST(Counting, TheChartKeepsTheLastFiftyRoundsAndResetForgetsEverything) {
    Statistics s;
    for (int i = 0; i < 60; ++i) s.record_round(Level::standard, round_of(i));
    ASSERT_EQ(s.recent().size(), Statistics::recent_limit);
    EXPECT_EQ(s.recent().front().points, 10);
    EXPECT_EQ(s.recent().back().points, 59);
    EXPECT_EQ(s.figures(Level::standard).rounds.played, 60);

    s.reset();
    EXPECT_EQ(s, Statistics{});
    // Nothing of the session's last decision survives a reset either.
    s.record_round(Level::standard, {80, true, std::nullopt});
    EXPECT_EQ(s.figures(Level::standard).matches, MatchFigures{});
}

TEST(Counting, ReviewsAddUpPerLevel) {
    Statistics s;
    s.record_review(Level::expert, {18, 0.36, 1, 1, 0});
    s.record_review(Level::expert, {19, 0.40, 0, 0, 2});
    const ReviewFigures& r = s.figures(Level::expert).reviews;
    EXPECT_EQ(r, (ReviewFigures{37, 0.76, 1, 1, 2}));
    EXPECT_DOUBLE_EQ(r.average_loss(), 0.76 / 37);
    EXPECT_EQ(s.figures(Level::standard).reviews, ReviewFigures{});
    EXPECT_DOUBLE_EQ(ReviewFigures{}.average_loss(), 0.0);
}

TEST(Counting, LevelKeys) {
    for (Level level : levels) EXPECT_EQ(level_from_key(level_key(level)), level);
    EXPECT_EQ(level_key(Level::standard), "standard");
    EXPECT_EQ(level_key(Level::expert), "expert");
    EXPECT_FALSE(level_from_key("Expert"));
}

}  // namespace
}  // namespace velvaro
