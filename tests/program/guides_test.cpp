// What the table tells the player beside the game's own drawing: the status
// line with the narrator's words, the deck's count and its ring while a draw
// is awaited, Draw for me, the last hand (L or a press on a pile) and the
// hint's reason; all in the real program, with clocks that hold when told.
#include <QAccessible>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "table/table_seats.h"
#include "access/table_accessible.h"
#include "session.h"
#include "table/card_names.h"

namespace velvaro {
namespace {

// Plays rounds in the whole program and compares what the view shows beside the cards with the
// game's state and the narrator's words. A test drives the play to a chosen wait, triggers a menu
// item or a press, and then reads the guides through this accessor, which asks the view again at
// each call. Two of the last-hand tests give the program a clock that holds, so a moment on show
// lasts until the test releases it. The draw and hint tests also look at what is saved or counted
// afterwards.
const TableGuides& guides(Session& s) { return s.view().guides(); }

// Each pass sleeps until events arrive instead of spinning, and the guard limits the passes to
// 1000, not the time. Nothing is reported from here if the search is still running then: callers
// check the mark, the reason or the count themselves.
void wait_for_hint(Program& p) {
    for (int guard = 0; guard < 1000 && p.hint_advisor().searching(); ++guard)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Session::settle();
}

TEST(StatusLine, ShowsWhatTheNarratorSaysOnlyOnceTheCardsAreDealt) {
    Session s(5);
    Program& p = *s.program;
    EXPECT_TRUE(p.game().intro_showing());
    EXPECT_TRUE(guides(s).status.isEmpty()) << "the intro's Start button sits where the line goes";
    // Stops at a wait with three of the player's cards counted, so the line is read in the middle
    // of play, well after the deal.
    s.play_until([&] { return s.waits.human_cards == 3 && s.waits.pending.has_value(); });
    Session::settle();
    EXPECT_FALSE(guides(s).status.isEmpty());
    EXPECT_EQ(guides(s).status, p.narrator().status()) << "one source of the words";
    // Through a whole round, each thing the narrator says shows on the line.
    QStringList shown;
    // The line is read inside the signal, so the view must have taken the new words before this
    // slot runs. Reading it later would hide a line that lags behind.
    QObject::connect(&p.narrator(), &TableNarrator::status_changed, [&] { shown << guides(s).status; });
    QStringList said;
    QObject::connect(&p.narrator(), &TableNarrator::status_changed, [&](const QString& t) { said << t; });
    s.play_until([&] { return s.finished; });
    Session::settle();
    // Both slots run once per signal, so the lists have the same length, and a late line would
    // show as an entry differing from its partner.
    EXPECT_EQ(shown, said);
    for (const char* told : {"Draw a card.", "take the hand", "Computer plays", "Your turn: play a card."})
        EXPECT_TRUE(said.join('\n').contains(told)) << told;
}

TEST(StatusLine, IsWordedAgainAtOnceInANewLanguage) {
    Session s(5);
    Program& p = *s.program;
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    Session::settle();
    const QString english = guides(s).status;
    ASSERT_TRUE(english.contains("Your turn: play a card.")) << english.toStdString();
    // There is no settle between the trigger and the check: the line has to be in the new language
    // by the time the trigger returns.
    p.window().language_item(Language::italian)->trigger();
    EXPECT_TRUE(guides(s).status.contains("Tocca a te")) << guides(s).status.toStdString();
    EXPECT_EQ(guides(s).status, p.narrator().status());
}

TEST(DeckGuide, CountsTheCardsLeftAndRingsTheDeckWhileADrawIsAwaited) {
    Session s(11);
    Program& p = *s.program;
    EXPECT_EQ(guides(s).deck_count, 0) << "nothing on the intro";
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    Session::settle();
    EXPECT_EQ(guides(s).deck_count, 33) << "40 cards, 6 dealt, the trump face up";
    EXPECT_FALSE(guides(s).deck_awaited);
    int draws_awaited = 0;
    // The round is driven here wait by wait, rather than by play_until, so that the count and the
    // ring are checked at every stop and not only at the end.
    for (int guard = 0; guard < 500 && !s.finished; ++guard) {
        const SeenRound& r = p.game().seen();
        // deck_left includes the face-up trump and the shown count does not: 34 left shows 33, and
        // 1 left shows 0. The max keeps an empty deck at 0 instead of -1.
        ASSERT_EQ(guides(s).deck_count, std::max(0, r.deck_left() - 1));
        ASSERT_EQ(guides(s).deck_awaited, p.game().awaiting() == Awaiting::deck);
        if (guides(s).deck_count > 0) {
            // The ring's box may be larger than the card but must enclose it. This is skipped once
            // no face-down card is left to ring.
            const Layout& l = s.table().layout;
            EXPECT_TRUE(guides(s).deck_box.contains(l.card_box(l.deck_spot())));
        }
        if (guides(s).deck_awaited) ++draws_awaited;
        const auto what = s.waits.pending;
        // Cleared before the answer is given, so that a new wait raised by the click itself is not
        // wiped out. The copy in what still says which click is due.
        s.waits.pending.reset();
        if (!what) Session::settle();
        else if (*what == WaitFor::start) s.click_start();
        else if (*what == WaitFor::card) s.click_a_card();
        else s.click_deck();
    }
    EXPECT_TRUE(s.finished);
    // After the deal 34 cards remain and each hand is followed by two draws, so 17 hands have
    // draws. The deck is awaited in 16 of them; the last pair comes without a press.
    EXPECT_EQ(draws_awaited, 16) << "one draw by press for each of the first sixteen hands";
    EXPECT_EQ(guides(s).deck_count, 0);
    EXPECT_FALSE(guides(s).deck_awaited);
}

TEST(DrawForMe, DrawsEachCardAsSoonAsItIsDueWithTheSamePausesAndIsRemembered) {
    // The same deal played with the same cards twice: drawing by hand, then
    // with the draws made for the player.
    struct Played {
        std::vector<double> pauses;
        PerSeat<int> points;
        int deck_waits;
    };
    // Both runs use seed 21, which gives them the same deal, but each has its own folder. With a
    // shared one the choice saved by one run could reach the other and break the check that
    // drawing is off at the start.
    auto play = [](bool draw_for_me, const QString& folder) {
        Session s(21, folder);
        Program& p = *s.program;
        EXPECT_FALSE(p.window().draw_for_me_item()->isChecked()) << "off until chosen";
        if (draw_for_me) p.window().draw_for_me_item()->trigger();
        EXPECT_EQ(p.game().draw_for_me(), draw_for_me);
        s.play_until([&] { return s.finished; });
        EXPECT_TRUE(s.finished);
        EXPECT_EQ(s.waits.human_cards, 20);
        const SeenRound& r = p.game().seen();
        return Played{s.waits.pauses, {r.points(TableSeats::you), r.points(TableSeats::across)}, s.waits.deck_waits};
    };
    // The folders are made outside the lambda because the preferences in for_me are read, and a
    // third session is started on them, after the run that wrote them has ended.
    QTemporaryDir by_hand, for_me;
    const Played hand = play(false, by_hand.path());
    const Played me = play(true, for_me.path());
    EXPECT_EQ(hand.deck_waits, 16);
    EXPECT_EQ(me.deck_waits, 0) << "the player is never asked to draw";
    // The whole sequence is compared, so one pause added, dropped or changed in length by the
    // automatic draws fails the test.
    EXPECT_EQ(me.pauses, hand.pauses) << "the same pauses around every draw";
    EXPECT_EQ(me.points, hand.points) << "the same round";

    QFile ini(QDir(for_me.path()).filePath("velvaro.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("draw_for_me=true"));
    // Nothing is triggered in this session, so the ticked item and the game's setting can come
    // only from the file in the folder.
    Session again(21, for_me.path());
    EXPECT_TRUE(again.program->window().draw_for_me_item()->isChecked()) << "remembered";
    EXPECT_TRUE(again.program->game().draw_for_me());
}

TEST(DrawForMe, ChosenWhileADrawIsAwaitedDrawsAtOnce) {
    Session s(21);
    Program& p = *s.program;
    s.play_until([&] { return s.waits.pending == WaitFor::deck; });
    ASSERT_EQ(p.game().awaiting(), Awaiting::deck);
    const int left = p.game().seen().deck_left();
    p.window().draw_for_me_item()->trigger();
    Session::settle();
    // Only a smaller count is asked for, not exactly one less, because the other side's draw may
    // follow before the events have settled.
    EXPECT_LT(p.game().seen().deck_left(), left);
    EXPECT_NE(p.game().awaiting(), Awaiting::deck);
}

// Plays until the first hand is taken and the player is asked for a card.
void first_hand_taken(Session& s) {
    // The trick count alone could stop the play while draws are still due. Waiting for a card as
    // well leaves the table at rest with the player to move.
    s.play_until([&] { return s.program->game().seen().tricks_played() >= 1 && s.waits.pending == WaitFor::card; });
    Session::settle();
}

TEST(LastTrick, LShowsTheTwoCardsForAMomentAndTheNarratorSaysThem) {
    // Declared before the session, which is given its address, so that it is destroyed after the
    // program that uses it.
    HeldPacer moments;
    Session s(5, {}, {}, [&](ProgramConfig& c) { c.moments = &moments; });
    Program& p = *s.program;
    moments.hold = true;
    p.window().last_trick_item()->trigger();
    Session::settle();
    EXPECT_FALSE(guides(s).last_trick.has_value()) << "nothing on the intro";
    // No moment was started either, so the key pressed on the intro leaves nothing to run out
    // later.
    EXPECT_FALSE(moments.held);

    first_hand_taken(s);
    p.window().last_trick_item()->trigger();
    Session::settle();
    const auto& h = p.narrator().last_trick();
    ASSERT_TRUE(h.has_value());
    ASSERT_TRUE(guides(s).last_trick.has_value());
    // The view and the narrator must tell the same hand, so the cards are compared with the
    // narrator's record and not with fixed numbers that depend on the seed.
    EXPECT_EQ(guides(s).last_trick->human_card, h->human_card);
    EXPECT_EQ(guides(s).last_trick->computer_card, h->computer_card);
    EXPECT_TRUE(guides(s).last_trick->caption.startsWith("Last hand:"));
    EXPECT_TRUE(p.narrator().status().startsWith("Last hand: you played " + card_name(h->human_card)))
        << p.narrator().status().toStdString();
    EXPECT_EQ(guides(s).status, p.narrator().status());
    // The moment ends on the clock, not on a press.
    ASSERT_TRUE(moments.held);
    // Until this call the clock holds, so the checks above cannot lose a race with the end of the
    // moment.
    moments.release();
    Session::settle();
    EXPECT_FALSE(guides(s).last_trick.has_value());
}

TEST(LastTrick, APressOnEitherPileShowsItAndThePlayGoesOn) {
    HeldPacer moments;
    Session s(5, {}, {}, [&](ProgramConfig& c) { c.moments = &moments; });
    Program& p = *s.program;
    moments.hold = true;
    first_hand_taken(s);
    const Layout& l = s.table().layout;
    // After one hand only its winner has a pile, so the narrator is asked who took it and the
    // press goes to that side's row. This keeps the test independent of who wins with this seed.
    const Seat taker = p.narrator().last_trick()->winner;
    const double row = taker == TableSeats::you ? l.human_row_y() : l.computer_row_y();
    const QPointF pile = l.card_box(l.pile_spot(row, 0)).center();
    // A copy taken before the press, so the comparison below sees a card that left the hand.
    const auto hand_before = p.game().seen().hand();
    s.click_at(pile);
    ASSERT_TRUE(guides(s).last_trick.has_value());
    EXPECT_EQ(p.game().seen().hand(), hand_before) << "the press plays nothing";
    EXPECT_EQ(p.game().awaiting(), Awaiting::card);
    moments.release();
    Session::settle();
    EXPECT_FALSE(guides(s).last_trick.has_value());
    // A press on the bare green beside the pile shows nothing.
    moments.hold = true;
    // The clock holds again here, so a last hand shown by this press would stay up and be caught
    // by the check.
    s.click_at({20, 300});
    EXPECT_FALSE(guides(s).last_trick.has_value());
}

TEST(LastTrick, TheAccessibleTreeReadsIt) {
    Session s(5);
    Program& p = *s.program;
    auto* table = p.window().view().findChild<AccessibleTable*>();
    ASSERT_NE(table, nullptr);
    // Asks for the list again at each call, because the parts change as play goes on: the last
    // hand is absent at first and must then be there exactly once, or a screen reader would meet
    // it twice.
    const auto parts = [&] { return table->table_parts(); };
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    Session::settle();
    const auto before = parts();
    EXPECT_EQ(std::count(before.begin(), before.end(), TablePart::last_trick), 0) << "no hand taken yet";
    first_hand_taken(s);
    const auto now = parts();
    EXPECT_EQ(std::count(now.begin(), now.end(), TablePart::last_trick), 1);
    EXPECT_EQ(table->name(TablePart::last_trick), p.narrator().last_trick_line());
    EXPECT_TRUE(table->name(TablePart::last_trick).startsWith("Last hand: you played "));
}

TEST(HintReasonShown, BesideTheRingWithTheChanceAndCountedOncePerPosition) {
    Session s(5);
    Program& p = *s.program;
    int hints = 0;
    QObject::connect(&p, &Program::hint_used, [&] { ++hints; });
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    Session::settle();
    p.window().hint_item()->trigger();
    p.window().hint_item()->trigger();  // asked again while it searches
    wait_for_hint(p);
    ASSERT_TRUE(s.view().mark().has_value());
    // The reason and the figure depend on the search, so only the shape is checked: a capital,
    // lower-case letters and spaces, a colon, then one to three digits before the per cent sign.
    const QRegularExpression shape(QStringLiteral("^[A-Z][a-z ]+: \\d{1,3} % to take the round$"));
    EXPECT_TRUE(shape.match(guides(s).hint_reason).hasMatch()) << guides(s).hint_reason.toStdString();
    // A screen reader hears the reason with the hinted card.
    auto* table = p.window().view().findChild<AccessibleTable*>();
    ASSERT_NE(table, nullptr);
    int hinted = 0;
    for (TablePart slot : {TablePart::slot1, TablePart::slot2, TablePart::slot3}) {
        // The hinted slot is found by comparing its box with the ring's, so the accessible boxes
        // must match the drawn ones exactly.
        const bool marked = table->box(slot) == *s.view().mark();
        hinted += marked;
        // Holds both ways: the marked slot begins with the reason and the others must not. The
        // shape check above has already shown that the reason is not empty, which matters because
        // every string starts with an empty one.
        EXPECT_EQ(table->description(slot).startsWith(guides(s).hint_reason), marked);
    }
    EXPECT_EQ(hinted, 1);
    p.window().hint_item()->trigger();  // and once it has answered
    wait_for_hint(p);
    // Three requests were made for this position, two before the answer and one after it, yet the
    // signal came once.
    EXPECT_EQ(hints, 1) << "one position, one hint";
    // The count stands under the standard level because no other opponent was chosen in this
    // session.
    EXPECT_EQ(p.statistics().statistics().figures(Level::standard).hints_used, 1);
    s.click_a_card();
    EXPECT_TRUE(guides(s).hint_reason.isEmpty()) << "the reason goes with the ring";
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    Session::settle();
    p.window().hint_item()->trigger();
    wait_for_hint(p);
    EXPECT_EQ(hints, 2) << "a new position is a new hint";
    EXPECT_FALSE(guides(s).hint_reason.isEmpty());
}

// Whose name is white: the side to play. Once the computer has led, the
// player answers, and the player's name is white, not the computer's.
TEST(TableGuides, TheNameInWhiteIsTheSideToPlay) {
    Session s(6);
    const Layout& l = s.table().layout;
    // How many of a name's pixels are white, or nearly (the text is smoothed).
    const auto white_in = [&](Seat side) {
        const QImage& image = s.program->surface().image();
        const double scale = s.program->surface().pixels_per_unit();
        // The name's area, 110 by 18 layout units, is turned into image pixels and cut to the
        // image, so that the loops never read a pixel outside it.
        const QRect box = QRectF(l.name_spot(side) * scale, QSizeF(110, 18) * scale).toRect() & image.rect();
        int white = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (const QRgb c = image.pixel(x, y); qRed(c) > 0xd0 && qGreen(c) > 0xd0 && qBlue(c) > 0xd0) ++white;
        return white;
    };
    int answered = 0;
    for (int guard = 0; guard < 40 && answered < 3 && !s.finished; ++guard) {
        s.play_until([&] { return s.waits.pending == WaitFor::card; });
        ASSERT_EQ(s.waits.pending, WaitFor::card);
        // A card of the computer's already on the table while the player's card is awaited means
        // that the computer led. Turns where the player leads are played on without being checked.
        if (s.program->game().seen().on_table(TableSeats::across) != 0) {
            ++answered;
            EXPECT_GT(white_in(TableSeats::you), 0) << "the player's turn";
            EXPECT_EQ(white_in(TableSeats::across), 0) << "the computer has played";
        }
        // Without this the next play_until would find the old wait still set and stop at once,
        // before the table had moved on.
        s.waits.pending.reset();
        s.click_a_card();
    }
    // Proves that the colours were really compared: if the computer had never led, the loop would
    // have ended with nothing checked.
    EXPECT_EQ(answered, 3);
}

}  // namespace
}  // namespace velvaro
