// The statistics window shows the figures of a known history for both
// levels, the chart of its last rounds, and Reset asks before it forgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <tuple>

#include "ui/points_chart.h"
#include "statistics/statistics_file.h"
#include "statistics/statistics_keeper.h"
#include "ui/statistics_window.h"

namespace velvaro {
namespace {

using Figure = StatisticsWindow::Figure;

// Each test gets its own keeper, filled with the same short history by the constructor. The
// expected figures in the tests are worked out from these rounds, so changing one of them changes
// several expectations.
struct Window : ::testing::Test {
    Window() : keeper(dir.filePath("statistics.json"), [this] { return level; }) {
        // The temporary folder is new and holds no file yet, so the figures start from nothing and
        // come only from the rounds below.
        keeper.load();
        // Standard: a match won 2-0 (72, 61), then one lost 1-2 (45, 60 drawn,
        // 80, 30) with its last deal replayed and lost again (20).
        keeper.round_ended({72, false, std::nullopt});
        keeper.round_ended({61, false, true});
        keeper.round_ended({45, false, std::nullopt});
        keeper.round_ended({60, false, std::nullopt});
        keeper.round_ended({80, false, std::nullopt});
        keeper.round_ended({30, false, false});
        // The replay takes back the loss decided at 30 points and decides it again: two matches
        // played, one lost, not three and two. As a round it still counts, which makes seven.
        keeper.round_ended({20, true, false});
        keeper.hint_used();
    }
    // Members are built in the order declared: the folder has to exist before the keeper asks it
    // for a path, and it is removed only after the keeper is gone.
    QTemporaryDir dir;
    // The keeper's function reads this when called, so a test can switch level between rounds by
    // assigning it.
    Level level = Level::standard;
    StatisticsKeeper keeper;
};

TEST_F(Window, ShowsTheFiguresOfBothLevels) {
    StatisticsWindow window(keeper);
    // The seven rounds add up to 368 points, and 368 / 7 = 52.57, shown as 52.6. The lost second
    // match ends the streak of one, so the current streak is 0 and the longest 1.
    const std::pair<Figure, const char*> standard[] = {
        {Figure::matches_played, "2"},    {Figure::matches_won, "1"},    {Figure::matches_lost, "1"},
        {Figure::current_streak, "0"},    {Figure::longest_streak, "1"}, {Figure::rounds_played, "7"},
        {Figure::rounds_won, "3"},        {Figure::rounds_lost, "3"},    {Figure::rounds_drawn, "1"},
        {Figure::average_points, "52.6"}, {Figure::best_round, "80"},    {Figure::hints_used, "1"},
    };
    for (const auto& [figure, text] : standard)
        EXPECT_EQ(window.shown(Level::standard, figure), text) << static_cast<int>(figure);
    // Nothing played against the expert: no average and no best round yet.
    EXPECT_EQ(window.shown(Level::expert, Figure::rounds_played), "0");
    // With no rounds the average itself is 0.0; the en dash keeps that apart from a real average
    // of zero.
    EXPECT_EQ(window.shown(Level::expert, Figure::average_points), QString(QChar(0x2013)));
    EXPECT_EQ(window.shown(Level::expert, Figure::best_round), QString(QChar(0x2013)));
    EXPECT_EQ(window.chart().rounds().size(), 7u);
    EXPECT_EQ(window.chart().rounds().back(), (RecentRound{Level::standard, 20}));

    // The window follows the figures as rounds end.
    level = Level::expert;
    keeper.round_ended({95, false, std::nullopt});
    EXPECT_EQ(window.shown(Level::expert, Figure::best_round), "95");
    // The chart holds the rounds of both levels in one list, so the expert round joins the seven
    // standard ones.
    EXPECT_EQ(window.chart().rounds().size(), 8u);

    // And as rounds are reviewed: the loss a card in points of chance.
    EXPECT_EQ(window.shown(Level::expert, Figure::review_average_loss), QString(QChar(0x2013)));
    // A loss of 0.4 over 16 cards is 0.025 a card, shown as 2.5 %.
    keeper.round_reviewed({16, 0.4, 2, 1, 0});
    EXPECT_EQ(window.shown(Level::expert, Figure::review_average_loss), "2.5 %");
    EXPECT_EQ(window.shown(Level::expert, Figure::review_doubtful), "2");
    EXPECT_EQ(window.shown(Level::expert, Figure::review_mistakes), "1");
    EXPECT_EQ(window.shown(Level::expert, Figure::review_blunders), "0");
}

// A made-up record of 66 rounds, as a player's file would hold it.
TEST(WindowOfAFile, ShowsTheRecordTheFileHolds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("statistics.json");
    // The keeper works on a copy, so the shared history in the tests folder stays as it is.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELVARO_TESTS_DIR "/known_history.json"), path));
    StatisticsKeeper keeper(path, [] { return Level::standard; });
    keeper.load();
    StatisticsWindow window(keeper);
    const std::tuple<Level, Figure, const char*> figures[] = {
        {Level::standard, Figure::matches_played, "18"}, {Level::standard, Figure::matches_won, "14"},
        {Level::standard, Figure::longest_streak, "8"},  {Level::standard, Figure::average_points, "71.9"},
        {Level::standard, Figure::best_round, "106"},    {Level::standard, Figure::hints_used, "3"},
        {Level::expert, Figure::matches_lost, "5"},      {Level::expert, Figure::rounds_drawn, "2"},
        {Level::expert, Figure::average_points, "53.6"}, {Level::expert, Figure::current_streak, "4"},
    };
    for (const auto& [level, figure, text] : figures)
        EXPECT_EQ(window.shown(level, figure), text) << level_key(level) << ' ' << static_cast<int>(figure);
    // The file's 66 rounds exceed what the chart keeps, so it is full at the limit.
    EXPECT_EQ(window.chart().rounds().size(), Statistics::recent_limit);
}

TEST_F(Window, ResetAsksFirstAndForgetsOnlyWhenTheAnswerIsYes) {
    StatisticsWindow window(keeper);
    int asked = 0;
    bool answer = false;
    // Stands in for the question to the player. It captures by reference, so setting the answer
    // later changes the next reply.
    window.confirm_reset = [&](QWidget*) {
        ++asked;
        return answer;
    };
    window.ask_to_reset();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window.shown(Level::standard, Figure::rounds_played), "7");

    answer = true;
    window.ask_to_reset();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(window.shown(Level::standard, Figure::rounds_played), "0");
    EXPECT_TRUE(window.chart().rounds().empty());
    // Read back from disk, since the window's figures alone would not show that the reset was
    // written.
    QFile file(keeper.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(parse_statistics(file.readAll()), Statistics{}) << "the reset is saved";
}

}  // namespace
}  // namespace velvaro
