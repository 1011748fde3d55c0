// The Expert in the real window: chosen from Options > Opponent it plays a
// whole round, thinking on a worker thread; Quit while it thinks ends the
// program cleanly; and Options > Hint rings a card of the player's hand,
// counted by the statistics.
#include <QEventLoop>
#include <QFile>

#include "table/table_seats.h"
#include "session.h"

namespace velvaro {
namespace {

// Plays the Expert through the real window, with the search running while events are still
// handled. Each test picks the opponent or asks for a hint through the menu items, lets Session
// drive the play up to a condition, and then looks at the game, the view, the preferences file or
// the statistics. Choosing the opponent comes before the first card, so the whole round is the
// Expert's.
void choose_expert(Session& s) {
    s.program->window().opponent_item(1)->trigger();
    EXPECT_TRUE(s.program->window().opponent_item(1)->isChecked());
    EXPECT_FALSE(s.program->window().opponent_item(0)->isChecked());
    EXPECT_EQ(s.program->game().computer_opponent(), "expert");
}

TEST(ExpertGame, PlaysAWholeRoundInTheWindowAndTheChoiceIsKept) {
    Session s(3);
    choose_expert(s);
    bool thought = false;
    s.play_while_thinking([&] {
        thought |= s.program->game().thinking();
        return s.finished;
    });
    ASSERT_TRUE(s.finished);
    EXPECT_TRUE(thought) << "the Expert thinks off the window's thread";
    EXPECT_EQ(s.waits.human_cards, 20);
    EXPECT_EQ(s.program->game().seen().points(TableSeats::you) + s.program->game().seen().points(TableSeats::across),
              120);
    QFile ini(s.program->paths().preferences_file());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("opponent=expert"));
}

TEST(ExpertGame, QuitWhileItThinksEndsTheProgramCleanly) {
    Session s(7);
    choose_expert(s);
    Program& p = *s.program;
    s.click_start();
    s.play_while_thinking([&] { return p.game().thinking(); });
    // Without this check a round that never reached a search would let the test pass without
    // quitting during one.
    ASSERT_TRUE(p.game().thinking());
    p.window().quit_item()->trigger();
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // The status 99 tells a quit that never came from the clean 0 expected below, and keeps the
    // test from hanging.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    // Quit was triggered before this loop began, so the program has to end the loop once it runs,
    // with the search still to be wound up.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(p.game().round_running());
}

TEST(ExpertGame, TheHintRingsACardOfThePlayersHandUntilACardIsPlayed) {
    Session s(5);
    Program& p = *s.program;
    EXPECT_FALSE(p.show_hint()) << "no card is awaited during the intro";
    int hints = 0;
    QObject::connect(&p, &Program::hint_used, [&] { ++hints; });
    // Each turn is a new position, so three requests make three counted hints.
    for (int turn = 0; turn < 3; ++turn) {
        s.play_until([&] { return s.waits.pending == WaitFor::card; });
        ASSERT_EQ(s.waits.pending, WaitFor::card);
        p.window().hint_item()->trigger();
        s.wait_for_hint();
        const auto mark = s.view().mark();
        ASSERT_TRUE(mark.has_value());
        const Layout& l = s.table().layout;
        int marked = -1;
        // Places count from 0 and the layout's hand spots from 1: place 0 is compared with spot 1.
        // If no box equals the ring, marked stays -1 and the test stops before card_at is asked.
        for (int place = 0; place < 3; ++place)
            if (*mark == l.card_box(l.human_hand_spot(place + 1))) marked = place;
        ASSERT_GE(marked, 0) << "the ring is around one of the player's places";
        EXPECT_NE(p.game().seen().card_at(marked), 0) << "and that place holds a card";
        s.click_a_card();
        EXPECT_FALSE(s.view().mark().has_value());
    }
    EXPECT_EQ(hints, 3);
    EXPECT_EQ(p.statistics().statistics().figures(Level::standard).hints_used, 3) << "the statistics count them";
}

// Choosing the Expert during a round: the round goes on with the computer
// that plays it, the table says the Expert comes with the next round, and
// the round counts for the level that played it.
TEST(ExpertGame, AChoiceMadeDuringARoundIsSaidAndTakesTheNextRound) {
    Session s(4);
    Program& p = *s.program;
    s.play_until([&] { return s.waits.pending == WaitFor::card && p.game().seen().tricks_played() >= 2; });
    ASSERT_EQ(s.waits.pending, WaitFor::card);
    p.window().opponent_item(1)->trigger();
    EXPECT_TRUE(p.window().message_shown().contains("from the next round")) << p.window().message_shown().toStdString();
    s.play_until([&] { return s.finished; });
    ASSERT_TRUE(s.finished);
    EXPECT_EQ(p.statistics().statistics().figures(Level::standard).rounds.played, 1);
    EXPECT_EQ(p.statistics().statistics().figures(Level::expert).rounds.played, 0);
}

}  // namespace
}  // namespace velvaro
