// The keys of play on the real table: Return on the intro, 1 to 3, D and
// the focus ring's Left, Right and Return. Each does what a click at that
// moment does, and nothing when a click would do nothing.
#include <QImage>
#include <gtest/gtest.h>

#include "table/table_seats.h"
#include "access/keyboard_play.h"
#include "access_session.h"
#include "table/layout.h"
#include "ui/table_view.h"

namespace velvaro {
namespace {

QRectF slot_box(int slot) {
    const Layout l;
    return l.card_box(l.human_hand_spot(slot));
}

TEST(TableKeys, PlayAWholeRoundAsTheSameClicksWould) {
    for (std::uint64_t seed : {3u, 8u}) {
        // The same choices, once by clicks and once by keys, end in the same round.
        KeySession by_clicks(seed), by_keys(seed);
        by_clicks.play_until([&] { return by_clicks.finished; });
        ASSERT_TRUE(by_clicks.finished);

        KeySession& s = by_keys;
        // On the intro the keys of play do nothing; Return presses Start.
        for (int k : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_D, Qt::Key_Left}) s.key(k);
        ASSERT_TRUE(s.program->game().intro_showing());
        s.waits.pending.reset();
        s.key(Qt::Key_Return);
        ASSERT_FALSE(s.program->game().intro_showing());
        s.play_by_keys_until([&] { return s.finished; });
        ASSERT_TRUE(s.finished) << "seed " << seed;
        EXPECT_EQ(s.waits.human_cards, 20);
        EXPECT_EQ(s.round(), by_clicks.round()) << "seed " << seed;
    }
}

TEST(TableKeys, DoNothingWhenAClickWouldDoNothing) {
    KeySession s(5);
    const int empty = s.play_to_an_empty_slot();
    ASSERT_NE(empty, 0);
    const RoundState before = s.round();
    s.key(KeySession::slot_key(empty));
    s.key(Qt::Key_D);  // nothing to draw while a card is awaited
    EXPECT_EQ(s.round(), before);

    // The round's pauses: no key plays a card, no click either.
    s.pacer.hold = true;
    s.key(KeySession::slot_key(s.first_held()));
    ASSERT_EQ(s.waits.human_cards, 19);
    ASSERT_TRUE(s.pacer.held);
    const RoundState paused = s.round();
    for (int k : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_D, Qt::Key_Return, Qt::Key_Space}) s.key(k);
    s.click_a_card();
    EXPECT_EQ(s.round(), paused);
    EXPECT_EQ(s.waits.human_cards, 19);
}

TEST(TableKeys, DrawOnlyWhenTheDeckIsAwaited) {
    KeySession s(11);
    s.click_start();
    s.play_until([&] { return s.waits.pending == WaitFor::deck; });
    ASSERT_EQ(s.waits.pending, WaitFor::deck);
    // While the deck is awaited a card key plays nothing; Space draws.
    const int left = s.round().deck_left();
    s.key(KeySession::slot_key(s.first_held()));
    s.key(Qt::Key_Return);
    EXPECT_EQ(s.round().deck_left(), left);
    s.waits.pending.reset();
    s.key(Qt::Key_Space);
    EXPECT_LT(s.round().deck_left(), left);
}

TEST(TableKeys, DisabledTableTakesNoKeys) {
    KeySession s(7);
    s.click_start();
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    const RoundState before = s.round();
    s.program->window().setEnabled(false);
    s.key(KeySession::slot_key(s.first_held()));
    EXPECT_EQ(s.round(), before);
    s.program->window().setEnabled(true);
    s.key(KeySession::slot_key(s.first_held()));
    EXPECT_NE(s.round(), before);
}

TEST(FocusRing, ShowsAfterAKeyAndPlaysTheCardUnderIt) {
    KeySession s(3);
    s.click_start();
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    TableView& view = s.view();
    EXPECT_FALSE(view.focus_ring()) << "no ring before the player uses a key";

    s.key(Qt::Key_Right);
    EXPECT_EQ(view.focus_ring(), slot_box(2));
    s.key(Qt::Key_Right);
    s.key(Qt::Key_Right);  // the ring stops at the last card
    EXPECT_EQ(view.focus_ring(), slot_box(3));
    s.key(Qt::Key_Left);
    EXPECT_EQ(view.focus_ring(), slot_box(2));

    // Return plays the card under the ring, as a click on it would.
    const int card = s.round().card_at(TableSeats::you, 1);
    const int played_before = s.waits.human_cards;
    s.waits.pending.reset();
    s.key(Qt::Key_Return);
    EXPECT_EQ(s.waits.human_cards, played_before + 1);
    EXPECT_TRUE(s.round().played() & (std::uint64_t{1} << card));
    // The ring stays on its slot while the card is away, and is there when
    // the drawn card comes back into it.
    EXPECT_EQ(view.focus_ring(), slot_box(2));
    s.play_by_keys_until([&] { return s.waits.pending == WaitFor::card; });
    ASSERT_TRUE(s.held(2));
    EXPECT_EQ(view.focus_ring(), slot_box(2));

    // A click: the player is back on the mouse, the ring goes.
    s.click_a_card();
    EXPECT_FALSE(view.focus_ring());
}

TEST(FocusRing, FirstReturnShowsTheRingWithoutPlaying) {
    KeySession s(4);
    s.click_start();
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    const RoundState before = s.round();
    s.key(Qt::Key_Return);
    EXPECT_EQ(s.round(), before);
    EXPECT_EQ(s.view().focus_ring(), slot_box(1));
}

// Keys that would put the ring where no card is, or play a card the player
// did not mean to: a digit on an empty slot does nothing at all, and Space
// (the draw key) never plays, so one Space too many after a draw is harmless.
TEST(TableKeys, AnEmptySlotsDigitAndASpareSpaceDoNothing) {
    KeySession s(5);
    const int empty = s.play_to_an_empty_slot();
    ASSERT_NE(empty, 0);
    s.key(Qt::Key_Left);  // the ring shows, on a held card
    const auto ring = s.view().focus_ring();
    const int slot = s.program->keyboard().focus_slot();
    ASSERT_TRUE(ring.has_value());
    const RoundState before = s.round();
    s.key(KeySession::slot_key(empty));
    EXPECT_EQ(s.round(), before);
    EXPECT_EQ(s.view().focus_ring(), ring) << "the ring stays off the empty slot";
    EXPECT_EQ(s.program->keyboard().focus_slot(), slot);
    for (int twice = 0; twice < 2; ++twice) s.key(Qt::Key_Space);
    EXPECT_EQ(s.round(), before) << "Space plays no card";
    EXPECT_EQ(s.waits.human_cards, 18);
}

TEST(TableKeys, ASpaceTooManyAfterADrawPlaysNothing) {
    KeySession s(11);
    s.click_start();
    s.play_until([&] { return s.waits.pending == WaitFor::deck; });
    ASSERT_EQ(s.waits.pending, WaitFor::deck);
    s.key(Qt::Key_Right);  // a keyboard player, the ring shown
    const int cards = s.waits.human_cards;
    s.waits.pending.reset();
    s.key(Qt::Key_Space);
    // The draws go on until the player's card is awaited; Space again then.
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    ASSERT_EQ(s.waits.pending, WaitFor::card);
    const RoundState before = s.round();
    s.key(Qt::Key_Space);
    EXPECT_EQ(s.round(), before);
    EXPECT_EQ(s.waits.human_cards, cards);
}

// The hint moves the focus to the card it names: one ring, in the hint's
// colour, and Return plays that card; a key that moves the focus takes the
// ring back in the focus's own colour.
TEST(FocusRing, FollowsTheHintSoReturnPlaysIt) {
    for (bool keys_first : {true, false}) {
        KeySession s(3);
        s.click_start();
        s.play_until([&] { return s.waits.pending == WaitFor::card; });
        if (keys_first) s.key(Qt::Key_Left);  // the ring shows, on slot 1
        ASSERT_TRUE(s.program->show_hint());
        s.wait_for_hint();
        const auto mark = s.view().mark();
        ASSERT_TRUE(mark.has_value());
        int hinted = 0;
        for (int slot = 1; slot <= 3; ++slot)
            if (*mark == slot_box(slot)) hinted = slot;
        ASSERT_NE(hinted, 0);
        EXPECT_FALSE(s.view().focus_ring().has_value()) << "one ring only: the hint's";
        EXPECT_EQ(s.program->keyboard().focus_slot(), hinted);

        const int card = s.round().card_at(TableSeats::you, hinted - 1);
        s.waits.pending.reset();
        s.key(Qt::Key_Return);
        EXPECT_EQ(s.waits.human_cards, 1) << (keys_first ? "keys first" : "mouse first");
        EXPECT_TRUE(s.round().played() & (std::uint64_t{1} << card));
        EXPECT_FALSE(s.view().mark().has_value());
    }
    // Moving the focus after the hint: the focus ring comes back, the hint's goes.
    KeySession s(3);
    s.click_start();
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    ASSERT_TRUE(s.program->show_hint());
    s.wait_for_hint();
    const int hinted = s.program->keyboard().focus_slot();
    s.key(hinted == 1 ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_FALSE(s.view().mark().has_value());
    EXPECT_EQ(s.view().focus_ring(), slot_box(s.program->keyboard().focus_slot()));
    EXPECT_NE(s.program->keyboard().focus_slot(), hinted);
}

TEST(FocusRing, IsDrawnSharpOverTheSurfaceNeverIntoIt) {
    KeySession s(3);
    s.click_start();
    s.play_until([&] { return s.waits.pending == WaitFor::card; });
    TableWindow& w = s.program->window();
    for (QSize size : {QSize(640, 480), QSize(1500, 1100)}) {
        w.setWindowState(Qt::WindowNoState);
        w.resize(size);
        Session::settle();
        TableView& view = s.view();
        view.set_focus_ring(std::nullopt);
        const QImage plain = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage surface_before = s.program->surface().image();
        view.set_focus_ring(slot_box(2));
        const QImage ringed = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(s.program->surface().image(), surface_before) << "the ring is not painted into the table";

        // Every changed pixel lies close around slot 2's card, and the ring's
        // colour is there unblended: it is drawn at the screen's own pixels.
        ASSERT_EQ(plain.size(), ringed.size());
        const QRect near = view.to_widget(slot_box(2)).toAlignedRect().adjusted(-24, -24, 24, 24);
        int changed = 0, pure = 0, outside = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                if (plain.pixel(x, y) == ringed.pixel(x, y)) continue;
                ++changed;
                if (!near.contains(x, y)) ++outside;
                if (ringed.pixel(x, y) == qRgb(255, 214, 0)) ++pure;
            }
        }
        EXPECT_GT(changed, 0) << size.width();
        EXPECT_EQ(outside, 0) << size.width();
        // The ring's light band, at least two pixels wide, in pure colour
        // all the way round the card but for its rounded corners.
        const QSizeF card = view.to_widget(slot_box(2)).size();
        EXPECT_GT(pure, 1.6 * 2 * (card.width() + card.height())) << size.width();
    }
}

}  // namespace
}  // namespace velvaro
