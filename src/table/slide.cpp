/*
 * Each step stores the human's card two units further left, until its x no longer exceeds the
 * computer's card's.
 */
#include "table/slide.h"

#include <cmath>

namespace velvaro {

// With the default layout the human's row is 600 - 143.22 - 20 = 436.78, so that pile's row
// becomes 437.
void set_pile_rows(TableState& t) {
    t.pile_row[TableSeats::across] = t.layout.computer_row_y();
    // Halves go to the even whole number.
    t.pile_row[TableSeats::you] = std::nearbyint(t.layout.human_row_y());
}

bool slide_step(Surface& surface, TableState& t, int human_card, int computer_card) {
    const Layout& l = t.layout;
    const int card = human_card;
    QPointF& at = t.card_spot[card];
    at.setX(at.x() - 2);
    at.setY(l.middle_y());
    surface.paint(face(card), l.card_box(at));
    t.painted.card(l.card_box(at));
    // The strip starts at the card's new right edge and is 5 units wide, covering the 2 just
    // uncovered.
    erase_box(surface, t, l.slide_strip(at.x()));
    if (at.x() > t.card_spot[computer_card].x()) return false;
    show_back(surface, t, l.computer_table_spot());
    return true;
}

void finish_collection(Surface& surface, TableState& t, Seat winner, int won_before) {
    erase_box(surface, t, t.layout.table_clear_box());
    show_back(surface, t, t.layout.pile_spot(t.pile_row[winner], won_before));
}

}  // namespace velvaro
