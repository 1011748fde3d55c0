#pragma once
// Where the table's cards lie as they were painted: each card's box, face
// or back, and each box the table's colour was painted over since, in
// painting order. A press asks what was painted last under it, so it finds
// a card by the card's box, never by the colour of a pixel: a card's own
// green, a transparent corner or the window's density change nothing.
#include <QPointF>
#include <QRectF>
#include <cstddef>
#include <vector>

namespace velvaro {

class PaintedCards {
public:
    // A card, face or back, painted into box (left, top, width, height).
    void card(const QRectF& box);
    // The table's colour painted over box, which covers what lay there.
    void erased(const QRectF& box);
    // The whole table painted over: no card lies anywhere.
    void clear() { patches_.clear(); }

    // Whether the last paint under p, edges included, was a card.
    bool card_at(QPointF p) const;

    // The boxes kept; one painted over whole is forgotten, so the record
    // stays as small as what shows.
    std::size_t size() const { return patches_.size(); }

private:
    struct Patch {
        QRectF box;
        bool card = false;
    };
    void cover(const QRectF& box);

    std::vector<Patch> patches_;
};

}  // namespace velvaro
