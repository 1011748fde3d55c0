#include "table/table_state.h"

namespace velvaro {

void show_face(Surface& surface, TableState& t, int card, QPointF spot) {
    surface.paint(face(card), t.layout.card_box(spot));
    t.card_spot[card] = spot;
}

void show_back(Surface& surface, const TableState& t, QPointF spot) { surface.paint(back(), t.layout.card_box(spot)); }

void erase_box(Surface& surface, const Layout::Box& box) { surface.fill(box.a, box.b, kTableGreen); }

}  // namespace velvaro
