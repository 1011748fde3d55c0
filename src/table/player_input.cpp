#include "table/player_input.h"

namespace velvaro {

PressOutcome Form_MouseDown(Surface& surface, TableState& t, QPointF p) {
    // A disabled table (a hand being resolved and collected) takes no presses.
    if (!t.table_enabled) return PressOutcome::ignored;

    // Bare table, and every slot whose card has gone, reads as the table colour.
    if (surface.point(p) == t.table_colour) return PressOutcome::ignored;

    // The table's bounds are compared in single precision, as the game always
    // has: the deck's lower edge is the float nearest 245.7.
    const float x = static_cast<float>(p.x());
    const float y = static_cast<float>(p.y());

    if (t.draw_state == kPescare) {
        // The deck box is fixed and open on all four sides.
        if (x > 640.0f && x < 708.0f && y > 245.7f && y < 354.0f) {
            t.deck_clicked = true;
            return PressOutcome::deck_clicked;
        }
        return PressOutcome::ignored;
    }

    // A second press while the hand's card is already down is not a second card.
    if (t.input_locked || t.turn_player == 2 || t.table_cards[1] != 0) return PressOutcome::ignored;
    t.human_slot = 0;

    const Layout& l = t.layout;
    const float top = static_cast<float>(2 * l.centre_y - l.card_h - 20);
    const float bottom = static_cast<float>(2 * l.centre_y - 20);
    if (y < top || y > bottom) return PressOutcome::ignored;

    for (int i = 1; i <= 3; ++i) {
        const float left = static_cast<float>(l.slot_x(i));
        if (x > left && x < left + l.card_w) {
            t.human_slot = i;
            break;
        }
    }
    if (t.human_slot == 0) return PressOutcome::ignored;

    const int card = t.human_hand[t.human_slot];
    t.table_cards[1] = card;
    t.human_slot_x = t.carta[card].x();
    t.human_slot_y = t.carta[card].y();
    t.human_slot_full[t.human_slot] = false;
    erase_box(surface, l.hand_slot_erase({t.human_slot_x, t.human_slot_y}));
    show_face(surface, t, card, l.human_table_spot());
    return PressOutcome::card_played;
}

}  // namespace velvaro
