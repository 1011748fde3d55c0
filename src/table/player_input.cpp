#include "table/player_input.h"

namespace velvaro {

std::optional<Action> action_at(const TableState& t, QPointF p) {
    // Only a card painted there takes a press: bare table and every slot
    // whose card has gone take none.
    if (!t.painted.card_at(p)) return std::nullopt;

    // The table's bounds are compared in single precision, as the game always has.
    const float x = static_cast<float>(p.x());
    const float y = static_cast<float>(p.y());
    const Layout& l = t.layout;
    if (Layout::deck_press_box().contains(x, y)) return Action::draw();

    if (y < l.hand_press_top() || y > l.hand_press_bottom()) return std::nullopt;
    for (int i = 1; i <= 3; ++i) {
        const float left = static_cast<float>(l.slot_x(i));
        if (x > left && x < left + l.card_w) return Action::play(i);
    }
    return std::nullopt;
}

}  // namespace velvaro
