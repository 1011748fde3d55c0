/*
 * Pairs each stroke on the surface with its entry in t.painted, so that a press finds what the
 * picture shows; painting on the surface directly would leave the two apart.
 */
#include "table/table_state.h"

namespace velvaro {

void show_face(Surface& surface, TableState& t, int card, QPointF spot) {
    surface.paint(face(card), t.layout.card_box(spot));
    t.painted.card(t.layout.card_box(spot));
    t.card_spot[card] = spot;
}

void show_back(Surface& surface, TableState& t, QPointF spot) {
    surface.paint(back(), t.layout.card_box(spot));
    t.painted.card(t.layout.card_box(spot));
}

void erase_box(Surface& surface, TableState& t, const Layout::Box& box) {
    surface.fill(box.a, box.b, kTableGreen);
    // The corners may come in either order; the recorded box has positive sides.
    t.painted.erased(QRectF(box.a, box.b).normalized());
}

}  // namespace velvaro
