// The review window: the review comes from its worker thread into the
// summary, the curve and the table; Cancel stops it; a closed window stops
// its worker; "Play it again from here" asks for the hand chosen.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "review/review_rounds.h"
#include "ui/review_curve.h"
#include "ui/review_window.h"

namespace velvaro {
namespace {

void wait_until_done(const ReviewWindow& w) {
    for (int guard = 0; guard < 100000 && w.working(); ++guard)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

ReviewSettings budget(std::int64_t nodes) {
    ReviewSettings s;
    s.node_budget = nodes;
    s.min_worlds = 2;
    return s;
}

TEST(ReviewWindow, ShowsTheReviewOnceTheWorkerIsDone) {
    ReviewWindow w(test::recorded_round(31), budget(1500));
    // The hands as played are there before any chance is known.
    EXPECT_FALSE(w.hands()->item(0, 2)->text().isEmpty());
    int reviewed = 0;
    QObject::connect(&w, &ReviewWindow::reviewed, [&] { ++reviewed; });
    w.start();
    EXPECT_TRUE(w.working());
    wait_until_done(w);
    ASSERT_TRUE(w.review());
    EXPECT_EQ(reviewed, 1);
    EXPECT_TRUE(w.summary_text().startsWith("Luck: the deal")) << w.summary_text().toStdString();
    EXPECT_FALSE(w.progress()->isVisibleTo(&w));
    EXPECT_FALSE(w.cancel_button()->isVisibleTo(&w));
    // Each decision's row lists the player's cards with their chances, the
    // played one said; the last hands' are exact; the last has no choice.
    for (const ReviewedDecision& d : w.review()->decisions) {
        const QString options = w.hands()->item(d.hand - 1, 4)->text();
        EXPECT_TRUE(options.contains(" %")) << options.toStdString();
        EXPECT_EQ(options.count("(played)"), 1) << options.toStdString();
        if (d.exact) {
            EXPECT_TRUE(options.contains(", exact"));
        }
    }
    EXPECT_EQ(w.hands()->item(19, 4)->text(), "no choice");
    EXPECT_FALSE(w.hands()->item(0, 7)->text().isEmpty()) << "the luck of the first draws";
    EXPECT_TRUE(w.hands()->item(19, 7)->text().isEmpty()) << "no draws after the last hand";
}

TEST(ReviewWindow, PlayItAgainAsksForTheHandChosen) {
    ReviewWindow w(test::recorded_round(32), budget(200));
    w.hands()->setCurrentCell(-1, -1);
    EXPECT_FALSE(w.replay_button()->isEnabled());
    std::vector<int> asked;
    QObject::connect(&w, &ReviewWindow::replay_requested, [&](int hand) { asked.push_back(hand); });
    w.choose_hand(7);
    EXPECT_EQ(w.current_trick(), 7);
    ASSERT_TRUE(w.replay_button()->isEnabled());
    w.replay_button()->click();
    EXPECT_EQ(asked, std::vector<int>{7});
}

TEST(ReviewWindow, CancelStopsTheReview) {
    // A budget no review would finish soon.
    ReviewWindow w(test::recorded_round(33), budget(2'000'000'000));
    w.start();
    ASSERT_TRUE(w.cancel_button()->isVisibleTo(&w));
    w.cancel_button()->click();
    wait_until_done(w);
    EXPECT_FALSE(w.review());
    EXPECT_EQ(w.summary_text(), "Review cancelled.");
    EXPECT_FALSE(w.cancel_button()->isVisibleTo(&w));
}

TEST(ReviewWindow, ClosingTheWindowStopsItsWorker) {
    auto w = std::make_unique<ReviewWindow>(test::recorded_round(34), budget(2'000'000'000));
    w->start();
    ASSERT_TRUE(w->working());
    w.reset();  // returns: the worker stopped within one guess
    SUCCEED();
}

TEST(ReviewCurve, TellsAScreenReaderEveryChance) {
    ReviewCurve curve;
    RoundReview r;
    r.curve.assign(21, 0.5);
    r.curve.back() = 1;
    curve.set_review(&r);
    EXPECT_FALSE(curve.accessibleName().isEmpty());
    EXPECT_EQ(curve.accessibleDescription().split(", ").size(), 21);
    EXPECT_TRUE(curve.accessibleDescription().endsWith("100 %"));
}

}  // namespace
}  // namespace velvaro
