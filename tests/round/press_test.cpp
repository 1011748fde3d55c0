// Presses on the table and the actions they become: which slot a press
// takes, the deck's open box, and every action the round must ignore at the
// moment it comes.
#include <gtest/gtest.h>

#include "table/table_seats.h"
#include "support/bare_table.h"
#include "support/fake_pictures.h"
#include "support/held_clocks.h"
#include "support/referee_probe.h"
#include "table/painted_cards.h"
#include "table/player_input.h"

namespace velvaro::testing {
namespace {

class Presses : public ::testing::Test {
protected:
    void SetUp() override {
        surface.set_back_colour(kTableGreen);
        for (int i = 1; i <= 3; ++i) show_face(surface, t, 10 * i + 5, t.layout.human_hand_spot(i));
        show_back(surface, t, t.layout.deck_spot());
    }
    int slot_at(QPointF p) const {
        const auto action = action_at(t, p);
        return action && action->kind == Action::Kind::play ? action->slot : 0;
    }

    FakePictures pictures;
    Surface surface{pictures, 1.0};
    TableState t;
};

// A card is taken at its very edge and nowhere beyond it: between two cards
// of the hand a press takes neither.
TEST_F(Presses, SlotAndRowEdges) {
    const float w = t.layout.card_w;
    const double top = 600 - double(t.layout.card_h) - 20,
                 bottom = t.layout.card_box(t.layout.human_hand_spot(1)).bottom();
    const struct {
        double x, y;
        int slot;
    } cases[] = {
        // slot 0: no action
        {285, 500, 0}, {285.01, 500, 1},     {285 + w, 500, 0}, {285 + w - 0.01, 500, 1},
        {370, 500, 0}, {370.5, 500, 2},      {455 + w, 500, 0}, {455.5, 500, 3},
        {365, 500, 0},  // the gap between slots 1 and 2
        {300, top, 1}, {300, top - 0.01, 0}, {300, bottom, 1},  {300, bottom + 0.01, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(slot_at({c.x, c.y}), c.slot) << c.x << ", " << c.y;
}

TEST_F(Presses, DeckBoxIsOpenOnAllFourSides) {
    const struct {
        double x, y;
        bool taken;
    } cases[] = {
        {640, 300, false}, {640.01, 300, true}, {708, 300, false},   {707.99, 300, true},
        {680, 354, false}, {680, 353.99, true}, {680, 245.7, false}, {680, 245.71, true},
    };
    for (const auto& c : cases) EXPECT_EQ(action_at(t, {c.x, c.y}) == Action::draw(), c.taken) << c.x << ", " << c.y;
}

TEST_F(Presses, OnlyWhereACardIsPaintedNow) {
    const Layout& l = t.layout;
    EXPECT_FALSE(action_at(t, {150, 300})) << "bare table";
    const QPointF card = l.card_box(l.human_hand_spot(1)).center();
    erase_box(surface, t, {card - QPointF(1, 1), card + QPointF(1, 1)});
    EXPECT_FALSE(action_at(t, card)) << "a spot of bare table inside a card";
    EXPECT_EQ(action_at(t, card + QPointF(10, 10)), Action::play(1)) << "the rest of that card";

    // A card played leaves its slot empty until a card is drawn into it.
    const QPointF second = l.card_box(l.human_hand_spot(2)).center();
    erase_box(surface, t, l.hand_slot_erase(l.human_hand_spot(2)));
    EXPECT_EQ(slot_at(second), 0);
    EXPECT_EQ(slot_at(second + QPointF(0, l.card_h / 2 - 1)), 0) << "the slot's lower edge";
    show_face(surface, t, 7, l.human_hand_spot(2));
    EXPECT_EQ(slot_at(second), 2);

    // The deck and the trump cleared for the last draw: the deck takes no press.
    erase_box(surface, t, l.deck_clear_box());
    erase_box(surface, t, l.trump_clear_box());
    EXPECT_FALSE(action_at(t, l.card_box(l.deck_spot()).center()));
}

TEST_F(Presses, TheCardsPixelsDoNotMatter) {
    const Layout& l = t.layout;
    const QPointF card = l.card_box(l.human_hand_spot(3)).center();
    // The card's face painted over in the table's own green (a picture
    // that happens to be green there) is still a card.
    surface.fill(card - QPointF(5, 5), card + QPointF(5, 5), kTableGreen);
    EXPECT_EQ(action_at(t, card), Action::play(3));
    // And the window's density changes no press.
    surface.set_pixels_per_unit(0.37);
    EXPECT_EQ(action_at(t, card + QPointF(0, 60)), Action::play(3));
}

TEST(PaintedCardsRecord, ForgetsWhatIsPaintedOverWhole) {
    PaintedCards painted;
    const QRectF card(100, 100, 78, 143);
    for (int k = 0; k < 50; ++k) painted.card(card);
    EXPECT_EQ(painted.size(), 1u) << "one spot painted over and over";
    painted.erased({0, 0, 10, 10});
    EXPECT_EQ(painted.size(), 1u) << "bare table erased";
    painted.erased(card.adjusted(0, -1, 0, 0));
    EXPECT_EQ(painted.size(), 0u);
    EXPECT_FALSE(painted.card_at(card.center()));
    painted.card(card);
    painted.clear();
    EXPECT_FALSE(painted.card_at(card.center()));
}

// A table whose player answers nothing by itself: the test acts.
struct QuietTable {
    // hold: the round's first pause holds.
    explicit QuietTable(Seat opener, bool hold = false) {
        game.opener = opener;
        table.match.round_results[1] = RoundResult{70, 50};  // no intro
        pacer.hold = hold;
        game.activate();
    }
    ~QuietTable() {
        game.abort();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    void act(Action a) { game.act(a); }
    // A held clock let go: the round goes on at the next turn of the event loop.
    static void turn() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    void release() {
        pacer.release();
        turn();
    }
    // The card the table shows down for the player.
    int on_table() const { return game.seen().on_table(TableSeats::you); }

    HeldPacer pacer;
    HeldTicker ticker;
    Table table{5, "", &pacer, &ticker};  // no bot: the test acts
    Game& game = table.game;
    Surface& surface = table.surface;
};

TEST(Actions, ACardPlayedFromTheMouseLandsOnTheTable) {
    QuietTable q(TableSeats::you);
    ASSERT_EQ(q.game.awaiting(), Awaiting::card);
    EXPECT_FALSE(q.game.finished_round()) << "nothing of a round in play is handed out";
    const Layout& l = q.game.table().layout;
    const int card = q.game.seen().card_at(1);
    q.pacer.hold = true;
    const QPointF p = l.card_box(l.human_hand_spot(2)).center();
    q.game.press(p);
    EXPECT_EQ(q.on_table(), card);
    EXPECT_EQ(q.game.seen().last_place(), 1);
    EXPECT_EQ(q.game.table().card_spot[card], l.human_table_spot());
    EXPECT_EQ(q.surface.point(p), kTableGreen) << "the slot is erased";
    EXPECT_EQ(q.surface.point(l.card_box(l.human_table_spot()).center()), FakePictures::colour(face(card)));
    EXPECT_EQ(q.game.awaiting(), Awaiting::nothing);
}

TEST(Actions, ACardWhileTheComputerThinksIsIgnored) {
    QuietTable q(TableSeats::across, true);
    ASSERT_TRUE(q.pacer.held);
    EXPECT_EQ(q.game.awaiting(), Awaiting::nothing);
    q.act(Action::play(1));
    EXPECT_EQ(q.on_table(), 0);
    q.release();
    EXPECT_EQ(q.game.awaiting(), Awaiting::card);
    EXPECT_NE(q.game.seen().on_table(TableSeats::across), 0);
}

TEST(Actions, WhatTheRoundDoesNotAwaitIsIgnored) {
    QuietTable t(TableSeats::across);
    ASSERT_EQ(t.game.awaiting(), Awaiting::card) << "the computer has led";

    t.act(Action::start());
    t.act(Action::draw());
    t.act(Action::play(0));
    t.act(Action::play(4));
    EXPECT_EQ(t.on_table(), 0) << "nothing but a card of the hand is played";
    EXPECT_EQ(t.game.awaiting(), Awaiting::card);

    // Once the card is down, the hand's pauses hold: a second card is ignored.
    t.pacer.hold = true;
    t.act(Action::play(1));
    const int first = t.on_table();
    ASSERT_NE(first, 0);
    t.act(Action::play(2));
    EXPECT_EQ(t.on_table(), first) << "a second card in one hand";
    EXPECT_EQ(t.game.seen().card_at(1), referee(t.game).deck()[3]);

    // Through the slide the table is disabled.
    t.ticker.hold = true;
    t.release();
    ASSERT_TRUE(t.ticker.running);
    EXPECT_FALSE(t.game.table().table_enabled);
    const Layout& l = t.game.table().layout;
    t.game.press(l.card_box(l.deck_spot()).center());
    t.act(Action::draw());
    EXPECT_EQ(t.game.awaiting(), Awaiting::nothing);

    // Then the draws: a card is ignored, the deck is taken only when awaited.
    t.ticker.hold = false;
    while (t.ticker.running) t.ticker.step(1);
    t.turn();
    ASSERT_EQ(t.game.awaiting(), Awaiting::deck);
    const auto hand = t.game.seen().hand();
    t.act(Action::play(2));
    EXPECT_EQ(t.game.seen().hand(), hand) << "a card while drawing";
    t.pacer.hold = true;
    t.act(Action::draw());
    t.turn();
    EXPECT_NE(t.game.seen().hand(), hand) << "the draw fills the played slot";
}

}  // namespace
}  // namespace velvaro::testing
