/*
 * Keeps painted boxes oldest first: a new box drops those it wholly contains, and the newest box
 * under a point decides whether a card lies there.
 */
#include "table/painted_cards.h"

#include <algorithm>

namespace velvaro {

void PaintedCards::cover(const QRectF& box) {
    std::erase_if(patches_, [&box](const Patch& p) { return box.contains(p.box); });
}

void PaintedCards::card(const QRectF& box) {
    cover(box);
    patches_.push_back({box, true});
}

void PaintedCards::erased(const QRectF& box) {
    cover(box);
    // Bare table over bare table changes nothing a press could find.
    const bool over_a_card = std::any_of(patches_.begin(), patches_.end(),
                                         [&box](const Patch& p) { return p.card && p.box.intersects(box); });
    // The card is only partly covered, so its patch stays and this later one masks the overlap.
    if (over_a_card) patches_.push_back({box, false});
}

bool PaintedCards::card_at(QPointF p) const {
    for (auto it = patches_.rbegin(); it != patches_.rend(); ++it)
        if (it->box.contains(p)) return it->card;
    return false;
}

}  // namespace velvaro
