// The review in the real program: the score screen's Review opens the
// review of the round just played, which the statistics count once; "Play
// it again from here" deals the same cards again, makes the first hands'
// plays as they were, and leaves the rest of the round to the player.
#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

#include "session.h"
#include "support/referee_probe.h"

namespace velvaro {
namespace {

void wait_for_review(const ReviewWindow& w) {
    for (int guard = 0; guard < 100000 && w.working(); ++guard)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Session::settle();
}

TEST(ReviewMenu, ReviewsTheRoundJustPlayedAndPlaysItAgainFromAHand) {
    Session s(21);
    s.play_until([&] { return s.finished; });
    ASSERT_TRUE(s.finished);
    Session::settle();
    ASSERT_TRUE(s.program->game().finished_round());
    const FinishedRound played = *s.program->game().finished_round();

    s.program->score_screen().review_action()->trigger();
    Session::settle();
    ReviewWindow* w = s.program->review_window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    wait_for_review(*w);
    ASSERT_TRUE(w->review());
    const ReviewFigures counted = s.program->statistics().statistics().figures(Level::standard).reviews;
    EXPECT_EQ(counted.decisions, static_cast<int>(w->review()->decisions.size()));
    // Opened again, the same review, counted once.
    s.program->score_screen().review_action()->trigger();
    Session::settle();
    EXPECT_EQ(s.program->review_window(), w);
    EXPECT_EQ(s.program->statistics().statistics().figures(Level::standard).reviews, counted);

    constexpr int kFromHand = 8;
    w->choose_hand(kFromHand);
    s.finished = false;
    s.waits.pending.reset();
    w->replay_button()->click();
    Session::settle();
    // The first seven hands go by as they were played, then the round waits
    // for the player.
    // (Until the new deal, the round is still the one played: 40 cards.)
    s.play_until([&] {
        const int plays = testing::referee(s.program->game()).plays_made();
        return plays >= 2 * (kFromHand - 1) && plays < kCards && s.waits.pending;
    });
    const RoundState& again = testing::referee(s.program->game());
    ASSERT_GE(again.plays_made(), 2 * (kFromHand - 1));
    EXPECT_EQ(again.deck(), played.deck);
    for (int k = 0; k < 2 * (kFromHand - 1); ++k)
        EXPECT_EQ(again.play_record(k), played.plays[static_cast<std::size_t>(k)]) << k;
    EXPECT_FALSE(s.program->game().replaying_first_plays());
    EXPECT_EQ(again.plays_made(), 2 * (kFromHand - 1)) << "the player's turn in hand 8: it leads";
    s.play_until([&] { return s.finished; });
    EXPECT_TRUE(s.finished);
}

}  // namespace
}  // namespace velvaro
