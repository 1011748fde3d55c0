// Presses on the table: which slot a press takes, the deck's open box, and
// every press that must do nothing.
#include <gtest/gtest.h>

#include "support/fake_pictures.h"
#include "table/player_input.h"

namespace velvaro::testing {
namespace {

class Presses : public ::testing::Test {
protected:
    void SetUp() override {
        surface.set_back_colour(kTableGreen);
        t.table_colour = surface.point({400, 300});
        for (int i = 1; i <= 3; ++i) {
            t.human_hand[i] = 10 * i + 5;  // 15, 25, 35
            t.human_slot_full[i] = true;
            show_face(surface, t, t.human_hand[i], t.layout.human_hand_spot(i));
        }
        show_back(surface, t, t.layout.deck_spot());
        t.input_locked = false;
        t.turn_player = 1;
    }
    // Takes the colour test out of the way, to look at the bounds alone.
    void ignore_colour() { t.table_colour = qRgb(1, 2, 3); }

    FakePictures pictures;
    Surface surface{pictures, 1.0};
    TableState t;
};

TEST_F(Presses, CardPressMovesTheCardToTheTable) {
    const QPointF p = t.layout.card_box(t.layout.human_hand_spot(2)).center();
    ASSERT_EQ(Form_MouseDown(surface, t, p), PressOutcome::card_played);
    EXPECT_EQ(t.human_slot, 2);
    EXPECT_EQ(t.table_cards[1], 25);
    EXPECT_EQ(QPointF(t.human_slot_x, t.human_slot_y), t.layout.human_hand_spot(2));
    EXPECT_EQ(t.carta[25], t.layout.human_table_spot());
    EXPECT_EQ(surface.point(p), kTableGreen) << "the slot is erased";
    EXPECT_EQ(surface.point(t.layout.card_box(t.layout.human_table_spot()).center()),
              FakePictures::colour(face(25)));
    EXPECT_EQ(t.human_hand[2], 25) << "the hand entry stays until the draw";
}

struct BoundCase {
    double x, y;
    int slot;  // 0: ignored
};

TEST_F(Presses, SlotAndRowEdges) {
    ignore_colour();
    const float w = t.layout.card_w;
    const double top = 600 - double(t.layout.card_h) - 20, bottom = 580;
    const BoundCase cases[] = {
        {285, 500, 0},          {285.01, 500, 1},       {285 + w, 500, 0},     {285 + w - 0.01, 500, 1},
        {370, 500, 0},          {370.5, 500, 2},        {455 + w, 500, 0},     {455.5, 500, 3},
        {365, 500, 0},  // the gap between slots 1 and 2
        {300, top, 1},          {300, top - 0.01, 0},   {300, bottom, 1},      {300, bottom + 0.01, 0},
    };
    for (const auto& c : cases) {
        t.table_cards[1] = 0;
        t.human_slot = 0;
        const auto outcome = Form_MouseDown(surface, t, {c.x, c.y});
        EXPECT_EQ(outcome == PressOutcome::card_played ? t.human_slot : 0, c.slot) << c.x << ", " << c.y;
    }
}

TEST_F(Presses, DeckBoxIsOpenOnAllFourSides) {
    ignore_colour();
    t.draw_state = kPescare;
    const struct { double x, y; bool taken; } cases[] = {
        {640, 300, false}, {640.01, 300, true}, {708, 300, false}, {707.99, 300, true},
        {680, 354, false}, {680, 353.99, true}, {680, 245.7, false}, {680, 245.71, true},
    };
    for (const auto& c : cases) {
        t.deck_clicked = false;
        EXPECT_EQ(Form_MouseDown(surface, t, {c.x, c.y}) == PressOutcome::deck_clicked, c.taken)
            << c.x << ", " << c.y;
        EXPECT_EQ(t.deck_clicked, c.taken);
    }
}

TEST_F(Presses, PressesThatDoNothing) {
    const QPointF card = t.layout.card_box(t.layout.human_hand_spot(1)).center();
    const QPointF deck = t.layout.card_box(t.layout.deck_spot()).center();
    const struct {
        const char* what;
        std::function<void(TableState&)> set;
        QPointF at;
    } cases[] = {
        {"bare table", [](TableState&) {}, {150, 300}},
        {"a card while drawing", [](TableState& s) { s.draw_state = kPescare; }, card},
        {"the deck while not drawing", [](TableState&) {}, deck},
        {"locked", [](TableState& s) { s.input_locked = true; }, card},
        {"the computer's turn", [](TableState& s) { s.turn_player = 2; }, card},
        {"a second card in one hand", [](TableState& s) { s.table_cards[1] = 25; }, card},
        {"a disabled table", [](TableState& s) { s.table_enabled = false; }, card},
    };
    for (const auto& c : cases) {
        t = TableState{};
        surface.clear();
        SetUp();
        t.human_slot = 3;
        c.set(t);
        const int before = t.table_cards[1];
        EXPECT_EQ(Form_MouseDown(surface, t, c.at), PressOutcome::ignored) << c.what;
        EXPECT_EQ(t.table_cards[1], before) << c.what;
        if (!t.table_enabled || t.input_locked || t.turn_player == 2 || before != 0) {
            EXPECT_EQ(t.human_slot, 3) << c.what << ": the last slot is kept";
        }
        EXPECT_FALSE(t.deck_clicked) << c.what;
    }
}

TEST_F(Presses, AnEmptiedSlotIsBareTable) {
    const QPointF card = t.layout.card_box(t.layout.human_hand_spot(3)).center();
    ASSERT_EQ(Form_MouseDown(surface, t, card), PressOutcome::card_played);
    t.table_cards[1] = 0;  // the next hand, with no card drawn into slot 3
    EXPECT_EQ(Form_MouseDown(surface, t, card), PressOutcome::ignored);
}

TEST_F(Presses, APixelOfTheTableColourInsideACardIsIgnored) {
    const QPointF card = t.layout.card_box(t.layout.human_hand_spot(1)).center();
    surface.fill(card - QPointF(1, 1), card + QPointF(1, 1), kTableGreen);
    EXPECT_EQ(Form_MouseDown(surface, t, card), PressOutcome::ignored);
    EXPECT_EQ(Form_MouseDown(surface, t, card + QPointF(10, 10)), PressOutcome::card_played);
}

}  // namespace
}  // namespace velvaro::testing
