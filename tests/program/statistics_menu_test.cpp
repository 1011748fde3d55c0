// The statistics in the real program: each round played by clicks is
// counted once and saved to statistics.json, a repeated deal counts as a
// round played again, and "S&tatistics" opens the window with the figures.
#include <QAction>
#include <QFile>
#include <gtest/gtest.h>

#include "table/table_seats.h"
#include "session.h"
#include "statistics/statistics_file.h"
#include "ui/statistics_window.h"

namespace velvaro {
namespace {

struct StatisticsSession : Session {
    explicit StatisticsSession(std::uint64_t seed) : Session(seed) {}
    void play_round() {
        finished = false;
        play_while_thinking([&] { return finished; });
        ASSERT_TRUE(finished);
        settle();
    }
    Statistics saved() {
        QFile file(program->paths().statistics_file());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return parse_statistics(file.readAll()).value_or(Statistics{});
    }
};

TEST(StatisticsMenu, RoundsAreCountedOnceSavedAndShown) {
    StatisticsSession s(7);
    s.play_round();
    const Statistics after_one = s.saved();
    EXPECT_EQ(after_one.figures(Level::standard).rounds.played, 1);
    ASSERT_EQ(after_one.recent().size(), 1u);
    EXPECT_EQ(after_one.recent().front().points, s.program->game().seen().points(TableSeats::you));
    EXPECT_EQ(after_one, s.program->statistics().statistics());

    // The score screen shown again counts nothing; a repeated deal counts again.
    s.program->score_screen().show();
    s.settle();
    s.finished = false;
    s.program->score_screen().repeat_action()->trigger();
    s.settle();
    s.play_round();
    EXPECT_EQ(s.saved().figures(Level::standard).rounds.played, 2);

    // Against the expert the figures go to its own column.
    s.program->window().opponent_item(1)->trigger();
    ASSERT_TRUE(s.program->score_screen().continue_enabled()) << "one round cannot decide a match";
    s.finished = false;
    s.program->score_screen().continue_action()->trigger();
    s.settle();
    s.play_round();
    EXPECT_EQ(s.saved().figures(Level::expert).rounds.played, 1);
    EXPECT_EQ(s.saved().figures(Level::standard).rounds.played, 2);

    ASSERT_EQ(s.program->statistics_window(), nullptr) << "made at its first showing";
    s.program->window().statistics_item()->trigger();
    s.settle();
    StatisticsWindow* window = s.program->statistics_window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->shown(Level::standard, StatisticsWindow::Figure::rounds_played), "2");
    EXPECT_EQ(window->shown(Level::expert, StatisticsWindow::Figure::rounds_played), "1");
}

}  // namespace
}  // namespace velvaro
