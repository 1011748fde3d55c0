// The score screen's menu in the real program: three rounds and more played
// by clicks, with Continue, Repeat the last hand and New game taken from the
// score screen's own menu.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include "table/table_seats.h"
#include "session.h"
#include "support/referee_probe.h"

namespace velvaro {
namespace {

struct ScoreSession : Session {
    explicit ScoreSession(std::uint64_t seed) : Session(seed) {}
    ScoreScreen& score() { return program->score_screen(); }
    void play_round() {
        finished = false;
        play_until([&] { return finished; });
        ASSERT_TRUE(finished);
        settle();
    }
    void choose(QAction* action) {
        finished = false;
        action->trigger();
        settle();
    }
};

TEST(ScoreMenu, ContinueRepeatAndNewGameThroughTheRealMenus) {
    ScoreSession s(5);
    MatchState& match = s.program->match();
    const Seat first_opener = s.program->game().opener;

    s.play_round();
    ScoreScreen& score = s.score();
    ASSERT_TRUE(score.isVisible());
    EXPECT_EQ(score.title_text(), "SCORES  Game");
    EXPECT_EQ(score.human_points_text().toInt() + score.computer_points_text().toInt(), 120);
    EXPECT_EQ(match.round_no, 1);
    EXPECT_TRUE(score.continue_enabled());
    // The match's score, and a button for each action that shows its key.
    const bool took = score.human_points_text().toInt() > 60;
    EXPECT_EQ(score.match_score_text(), took ? "Match: You 1 – 0 Computer" : "Match: You 0 – 1 Computer");
    QStringList labels;
    for (const QPushButton* b : score.buttons()) labels << b->text();
    for (const char* label : {"Continue (C)", "New game (N)", "Repeat the last hand (R)", "Review (V)"})
        EXPECT_TRUE(labels.contains(QLatin1String(label))) << label << " in " << labels.join('|').toStdString();

    // Continue, by its button: round 2, the other side opens, no intro, the
    // score screen stays behind.
    s.finished = false;
    for (QPushButton* b : score.buttons())
        if (b->text().startsWith(QLatin1String("Continue"))) b->click();
    s.settle();
    EXPECT_EQ(match.round_no, 2);
    EXPECT_NE(s.program->game().opener, first_opener);
    EXPECT_FALSE(s.program->game().intro_showing());
    const Seat round2_opener = s.program->game().opener;
    s.play_round();
    EXPECT_EQ(score.title_text(), "SCORES  Return Game");
    const Deck round2_deck = match.deck;
    const auto round1_result = match.result(1);

    // Repeat the last hand: the same round, the same opener, the same cards.
    s.choose(score.repeat_action());
    EXPECT_EQ(match.round_no, 2);
    EXPECT_EQ(s.program->game().opener, round2_opener);
    EXPECT_EQ(match.deck, round2_deck);
    EXPECT_EQ(match.result(1), round1_result);
    EXPECT_FALSE(match.result(2)) << "until the replay ends";
    EXPECT_FALSE(score.isVisible()) << "Repeat the last hand hides the score screen";
    // The replayed deal puts the same cards in the same places.
    const RoundState& r = testing::referee(s.program->game());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(r.card_at(TableSeats::you, i - 1), round2_deck[i + 1]);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(r.card_at(TableSeats::across, j), round2_deck[j + 21]);
    s.play_round();
    EXPECT_EQ(score.title_text(), "SCORES  Return Game");
    EXPECT_TRUE(match.result(2));

    // Then on: Continue while the match is open, New game once it is decided.
    if (score.continue_enabled()) {
        s.choose(score.continue_action());
        EXPECT_EQ(match.round_no, 3);
        s.play_round();
        EXPECT_EQ(score.title_text(), "SCORES  Final Game");
    }
    const auto taken = rounds_taken(match);
    EXPECT_EQ(score.continue_enabled(), std::max(taken[Team{0}], taken[Team{1}]) < 2);
    if (!score.continue_enabled()) {
        EXPECT_FALSE(score.winner_line().isEmpty());
        s.choose(score.new_game_action());
        EXPECT_EQ(match.round_no, 1);
        EXPECT_TRUE(s.program->game().intro_showing()) << "a new match starts with the intro";
        EXPECT_TRUE(score.winner_line().isEmpty());
        EXPECT_FALSE(score.isVisible());
        s.play_round();
        EXPECT_EQ(score.title_text(), "SCORES  Game");
    }
}

TEST(ScoreMenu, RepeatWithADamagedDeckFileTellsWhyAndChangesNothing) {
    ScoreSession s(6);
    s.play_round();
    QFile deck_file(QDir(s.dir.path()).filePath("dati"));
    ASSERT_TRUE(deck_file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    deck_file.write(" 1 \r\n 2 \r\n");
    deck_file.close();
    const MatchState before = s.program->match();

    s.choose(s.score().repeat_action());
    EXPECT_EQ(s.program->match(), before);
    EXPECT_FALSE(s.program->game().round_running());
    EXPECT_TRUE(s.score().isVisible());
    EXPECT_FALSE(s.score().message().isEmpty());
}

TEST(ScoreMenu, QuitFromTheScoreScreenEndsTheProgram) {
    ScoreSession s(7);
    s.play_round();
    s.score().quit_action()->trigger();
    EXPECT_TRUE(s.program->quitting());
}

}  // namespace
}  // namespace velvaro
