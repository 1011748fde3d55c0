// The score screen: what it shows after each round of a match, its menu, and
// where its layout lands in the window at any size.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <cstdlib>
#include <string>
#include <vector>

#include "match/match.h"
#include "ui/score_screen.h"

namespace velvaro {
namespace {

// Plays the rounds of one match (the computer's points in each) through the
// match bookkeeping and shows each round's end, as the program does.
struct MatchOnScreen {
    MatchState match;
    ScoreScreen screen;
    RoundOutcome last;

    void play(const std::vector<int>& computer_points) {
        for (std::size_t i = 0; i < computer_points.size(); ++i) {
            if (i > 0) continue_match(match, Seat{1});
            finish_round(computer_points[i]);
        }
    }
    void finish_round(int computer_points) {
        last = record_round(match, RoundResult{120 - computer_points, computer_points});
        screen.show_round(match.round_no, computer_points, last, last.match_over);
    }
};

struct RoundsCase {
    std::vector<int> computer_points;
    const char* title;
    const char* human;
    const char* computer;
    QStringList history;  // as shown; empty while none has been built
    const char* winner;
    bool continue_enabled;
    friend void PrintTo(const RoundsCase& c, std::ostream* os) {
        for (int p : c.computer_points) *os << p << ' ';
    }
};

class AfterRounds : public ::testing::TestWithParam<RoundsCase> {};

TEST_P(AfterRounds, ShowsTheLastRound) {
    const RoundsCase& c = GetParam();
    MatchOnScreen m;
    m.play(c.computer_points);
    const ScoreScreen& s = m.screen;
    EXPECT_EQ(s.title_text(), c.title);
    EXPECT_TRUE(s.names_shown());
    EXPECT_EQ(s.human_points_text(), c.human);
    EXPECT_EQ(s.computer_points_text(), c.computer);
    EXPECT_EQ(s.history_visible(), !c.history.isEmpty());
    EXPECT_EQ(s.history_lines(), c.history);
    EXPECT_EQ(s.winner_line(), c.winner);
    EXPECT_EQ(s.continue_enabled(), c.continue_enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Matches, AfterRounds,
    ::testing::Values(
        RoundsCase{{48}, "SCORES  Game", "72", "48", {"", "-You       72/ 48"}, "", true},
        RoundsCase{{120}, "SCORES  Game", "0", "120", {"", "-Computer  120/ 0"}, "", true},
        RoundsCase{
            {48, 61}, "SCORES  Return Game", "59", "61", {"", "-You       72/ 48", "-Computer  61/ 59"}, "", true},
        // A drawn first round builds no history yet.
        RoundsCase{{60}, "SCORES  Game", "60", "60", {}, "", true},
        // A drawn round keeps the history already shown.
        RoundsCase{{48, 60}, "SCORES  Return Game", "60", "60", {"", "-You       72/ 48"}, "", true},
        RoundsCase{{30, 40},
                   "SCORES  Return Game",
                   "80",
                   "40",
                   {"", "-You       90/ 30", "-You       80/ 40"},
                   "The Winner are You",
                   false},
        RoundsCase{{40, 70, 80},
                   "SCORES  Final Game",
                   "40",
                   "80",
                   {"", "-You       80/ 40", "-Computer  70/ 50", "-Computer  80/ 40"},
                   "The Winner is the Computer",
                   false},
        // Drawn rounds leave the match open past its third round.
        RoundsCase{{60, 60, 60, 61},
                   "SCORES  Extra Game 1",
                   "59",
                   "61",
                   {"", "-Parity    60/ 60", "-Parity    60/ 60", "-Parity    60/ 60", "-Computer  61/ 59"},
                   "",
                   true}));

TEST(ScoreScreenWinner, StaysUntilNewGameOrReplayClearsIt) {
    MatchOnScreen m;
    m.play({30, 40});
    ASSERT_EQ(m.screen.winner_line(), "The Winner are You");

    // A message (the deck file could not be read) changes nothing else.
    m.screen.show_message("The deck file is missing");
    EXPECT_EQ(m.screen.message(), "The deck file is missing");
    EXPECT_EQ(m.screen.winner_line(), "The Winner are You");
    EXPECT_FALSE(m.screen.continue_enabled());
    EXPECT_EQ(m.screen.history_lines().size(), 3);

    // The replayed round's screen no longer carries the winner.
    m.screen.show_round(2, 40, m.last, false);
    EXPECT_EQ(m.screen.winner_line(), "");
    EXPECT_EQ(m.screen.message(), "");

    // New game empties the history, which stays visible; a drawn first round
    // of the new match then shows no history of the old one.
    m.screen.show_round(2, 40, m.last, true);
    ASSERT_EQ(m.screen.winner_line(), "The Winner are You");
    new_game(m.match, Seat{1});
    m.screen.clear_match();
    EXPECT_EQ(m.screen.winner_line(), "");
    EXPECT_TRUE(m.screen.history_lines().isEmpty());
    EXPECT_TRUE(m.screen.history_visible());
    m.finish_round(60);
    EXPECT_TRUE(m.screen.history_lines().isEmpty());
    EXPECT_EQ(m.screen.title_text(), "SCORES  Game");
}

TEST(ScoreScreenMenu, EachItemAsksForItsAction) {
    ScoreScreen screen;
    int repeat = 0, new_game = 0, cont = 0, quit = 0;
    QObject::connect(&screen, &ScoreScreen::repeat_requested, [&] { ++repeat; });
    QObject::connect(&screen, &ScoreScreen::new_game_requested, [&] { ++new_game; });
    QObject::connect(&screen, &ScoreScreen::continue_requested, [&] { ++cont; });
    QObject::connect(&screen, &ScoreScreen::quit_requested, [&] { ++quit; });

    EXPECT_EQ(screen.repeat_action()->text(), "Repeat the last hand");
    EXPECT_EQ(screen.new_game_action()->text(), "New game");
    EXPECT_EQ(screen.continue_action()->text(), "Continue");
    EXPECT_EQ(screen.quit_action()->text(), "&Quit");

    screen.repeat_action()->trigger();
    screen.new_game_action()->trigger();
    screen.continue_action()->trigger();
    screen.quit_action()->trigger();
    EXPECT_EQ((std::vector<int>{repeat, new_game, cont, quit}), (std::vector<int>{1, 1, 1, 1}));

    // A disabled Continue does nothing.
    screen.set_continue_enabled(false);
    screen.continue_action()->trigger();
    EXPECT_EQ(cont, 1);

    // Closing the window ends the program.
    screen.show();
    screen.close();
    EXPECT_EQ(quit, 2);
}

TEST(ScoreScreenWindow, CaptionAndTitleBar) {
    ScoreScreen screen;
    EXPECT_EQ(screen.windowTitle(), "Orsolab - Velvaro");
    EXPECT_TRUE(screen.windowState() & Qt::WindowMaximized);
    const Qt::WindowFlags f = screen.windowFlags();
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
}

// The window at a given size, rendered offscreen after a round.
class ScoreScreenAtSize : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override {
        m.play({48});
        m.screen.setWindowState(Qt::WindowNoState);
        m.screen.resize(GetParam());
        m.screen.show();
        image = m.screen.grab().toImage();
    }
    QRgb at(QPointF p) const { return image.pixel(p.toPoint()) & 0xffffffu; }

    MatchOnScreen m;
    QImage image;
};

TEST_P(ScoreScreenAtSize, LogicalSpaceFitsUniformlyAndCentred) {
    const QRectF all = m.screen.to_window({0, 0, 800, 600});
    const QRectF title = m.screen.to_window(score_layout::title_box());
    // One scale for both axes: the title keeps its proportions.
    EXPECT_NEAR(title.width() / title.height(), 760.0 / score_layout::kTitleHeight, 1e-6);
    EXPECT_NEAR((title.left() - all.left()) / all.width(), 20.0 / 800, 1e-9);
    EXPECT_NEAR((title.top() - all.top()) / all.height(), 10.0 / 600, 1e-9);
    // Inside the window, touching two opposite sides, equal margins.
    const QRectF window = QRectF(m.screen.rect());
    EXPECT_TRUE(window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(all));
    const double margin_x = all.left() - window.left(), margin_y = window.bottom() - all.bottom();
    EXPECT_NEAR(margin_x, window.right() - all.right(), 0.5);
    EXPECT_TRUE(margin_x < 0.5 || margin_y < 0.5);
}

TEST_P(ScoreScreenAtSize, PaintsGroundAndBoxesWhereTheLayoutSays) {
    ASSERT_EQ(image.size(), GetParam());
    const QRectF title = m.screen.to_window(score_layout::title_box());
    const QRectF you = m.screen.to_window(score_layout::name_box(1));
    const QRectF computer = m.screen.to_window(score_layout::name_box(2));
    const QRectF points = m.screen.to_window(score_layout::points_box(1));
    // Box corners, clear of the centred text.
    EXPECT_EQ(at(title.topLeft() + QPointF(2, 2)), 0xffffc0u);
    EXPECT_EQ(at(you.topLeft() + QPointF(2, 2)), 0xff0000u);
    EXPECT_EQ(at(computer.bottomRight() - QPointF(2, 2)), 0xff0000u);
    EXPECT_EQ(at(points.bottomRight() - QPointF(2, 2)), 0xffffc0u);
    // Green between the boxes, and in the margins.
    EXPECT_EQ(at((you.topRight() + computer.bottomLeft()) / 2), 0x00c000u);
    EXPECT_EQ(at(m.screen.to_window({400, 550, 1, 1}).topLeft()), 0x00c000u);
    const QRectF all = m.screen.to_window({0, 0, 800, 600});
    EXPECT_EQ(at({1, all.bottom() - 2}), 0x00c000u);
    EXPECT_EQ(at({all.right() - 2, static_cast<double>(image.height() - 2)}), 0x00c000u);

    // The title's text is there, in dark red.
    int dark_red = 0;
    for (int y = int(title.top()); y < int(title.bottom()); ++y)
        for (int x = int(title.left()); x < int(title.right()); ++x)
            if ((image.pixel(x, y) & 0xffffffu) == 0xc00000u) ++dark_red;
    EXPECT_GT(dark_red, 20);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScoreScreenAtSize, ::testing::Values(QSize(1000, 700), QSize(640, 900)),
                         [](const auto& size) {
                             return std::to_string(size.param.width()) + "x" + std::to_string(size.param.height());
                         });

// Not a check: writes the screen after a decided match, at full-HD size, to
// the PNG named by VELVARO_SCORE_PREVIEW, to look at by eye.
TEST(ScoreScreenPreview, DISABLED_WritePng) {
    const char* path = std::getenv("VELVARO_SCORE_PREVIEW");
    if (!path) GTEST_SKIP() << "VELVARO_SCORE_PREVIEW not set";
    MatchOnScreen m;
    m.play({40, 70, 80});
    const PerTeam<int> taken = rounds_taken(m.match);
    m.screen.set_match_score(taken[Team{0}], taken[Team{1}]);
    m.screen.setWindowState(Qt::WindowNoState);
    m.screen.resize(1920, 1080);
    m.screen.show();
    EXPECT_TRUE(m.screen.grab().toImage().save(QString::fromLocal8Bit(path)));
}

}  // namespace
}  // namespace velvaro
