#include "round/table_texts.h"

namespace velvaro {

void TableTexts::print(int place, QPointF spot, const QString& text) {
    if (const auto was = printed_.find(place); was != printed_.end() && !was->second.isEmpty()) {
        // A unit more all round: antialiased edges reach a pixel beyond the cells.
        const QRectF r = was->second.adjusted(-1, -1, 1, 1);
        surface_.fill(r.topLeft(), r.bottomRight(), surface_.back_colour());
    }
    surface_.set_print_pos(spot);
    printed_[place] = surface_.print(text);
}

}  // namespace velvaro
