// The score screen as a screen reader reads it, through Qt's accessibility:
// the title as the drawing area's name, both sides' points, the history lines
// and the winner line as its description; and the whole screen in Italian
// once the language changes, menus included. (Qt hands accessibility events
// on only while a platform bridge is active, which it never is on the
// offscreen platform, so these tests read the texts, not the events.)
#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "match/match.h"
#include "ui/score_screen.h"
#include "support/italian_texts.h"

namespace velvaro {
namespace {

class ScoreScreenReading : public ::testing::Test {
protected:
    QAccessibleInterface* reader() { return QAccessible::queryAccessibleInterface(screen.centralWidget()); }
    QString name() { return reader()->text(QAccessible::Name); }
    QString description() { return reader()->text(QAccessible::Description); }
    void finish_round(int computer_points) {
        last = record_round(match, RoundResult{120 - computer_points, computer_points});
        screen.show_round(match.round_no, computer_points, last, last.match_over);
    }

    MatchState match;
    ScoreScreen screen;
    RoundOutcome last;
};

TEST_F(ScoreScreenReading, TitlePointsHistoryAndWinnerAreRead) {
    ASSERT_NE(reader(), nullptr);
    EXPECT_EQ(name(), "SCORES");
    EXPECT_EQ(description(), "");
    EXPECT_TRUE(reader()->state().focusable) << "a screen reader reads it when it takes the focus";

    finish_round(48);
    EXPECT_EQ(name(), "SCORES  Game");
    EXPECT_EQ(description(), "You: 72\nComputer: 48\n-You       72/ 48");

    continue_match(match, Seat{1});
    finish_round(30);
    EXPECT_EQ(name(), "SCORES  Return Game");
    EXPECT_EQ(description(), "You: 90\nComputer: 30\n-You       72/ 48\n-You       90/ 30\nThe Winner are You");

    screen.show_message("The last deal cannot be repeated: there is no saved deal.");
    EXPECT_TRUE(description().endsWith("\nThe last deal cannot be repeated: there is no saved deal."));
}

TEST_F(ScoreScreenReading, ALanguageChangeRewordsTheShownScreenAtOnce) {
    finish_round(48);
    continue_match(match, Seat{1});
    finish_round(30);
    {
        ItalianTexts italian;
        QCoreApplication::processEvents();  // the posted LanguageChange
        EXPECT_EQ(screen.title_text(), "PUNTEGGI  Rivincita");
        EXPECT_EQ(screen.history_lines(), QStringList({"", "-Tu        72/ 48", "-Tu        90/ 30"}));
        EXPECT_EQ(screen.winner_line(), "Il vincitore sei tu");
        EXPECT_EQ(screen.menuBar()->actions().first()->text(), "&Gioco");
        EXPECT_EQ(screen.continue_action()->text(), "Continua");
        EXPECT_EQ(screen.quit_action()->text(), "&Esci");
        EXPECT_EQ(name(), "PUNTEGGI  Rivincita");
        EXPECT_EQ(description(), "Tu: 90\nComputer: 30\n-Tu        72/ 48\n-Tu        90/ 30\nIl vincitore sei tu");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.title_text(), "SCORES  Return Game");
    EXPECT_EQ(screen.continue_action()->text(), "Continue");
    EXPECT_EQ(name(), "SCORES  Return Game");
}

// C continues, N starts a new game, R repeats the last hand, Ctrl+Q quits,
// each only while the score screen is the active window.
TEST(ScoreScreenKeys, EachKeyAsksForItsAction) {
    ScoreScreen screen;
    std::vector<std::string> asked;
    QObject::connect(&screen, &ScoreScreen::repeat_requested, [&] { asked.push_back("repeat"); });
    QObject::connect(&screen, &ScoreScreen::new_game_requested, [&] { asked.push_back("new game"); });
    QObject::connect(&screen, &ScoreScreen::continue_requested, [&] { asked.push_back("continue"); });
    QObject::connect(&screen, &ScoreScreen::quit_requested, [&] { asked.push_back("quit"); });
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));

    QTest::keyClick(&screen, Qt::Key_C);
    QTest::keyClick(&screen, Qt::Key_N);
    QTest::keyClick(&screen, Qt::Key_R);
    QTest::keyClick(&screen, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(asked, (std::vector<std::string>{"continue", "new game", "repeat", "quit"}));

    // A decided match: C does nothing, as Continue does nothing.
    asked.clear();
    screen.set_continue_enabled(false);
    QTest::keyClick(&screen, Qt::Key_C);
    EXPECT_TRUE(asked.empty());
    // The menu keeps its access key: Alt+G opens the Game menu.
    EXPECT_EQ(screen.menuBar()->actions().first()->text(), "&Game");
}

}  // namespace
}  // namespace velvaro
