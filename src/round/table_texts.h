#pragma once
// The texts printed on the table (the intro's footer, the names, the turn
// legend, the round list), each remembered by its place, so that printing
// one again first wipes what was printed there before: a shorter text
// (another language, another name) leaves nothing of a longer one behind.
#include <QPointF>
#include <QRectF>
#include <QString>
#include <map>

#include "table/surface.h"

namespace velvaro {

class TableTexts {
public:
    // The places of the table's texts.
    static constexpr int kFooter = 0;
    static constexpr int kLegend = 1;
    static constexpr int kName = 2;        // + side 1..2
    static constexpr int kRoundList = 10;  // + round 1..

    explicit TableTexts(Surface& surface) : surface_(surface) {}

    void print(int place, QPointF spot, const QString& text);
    // The surface was cleared: nothing printed before needs wiping.
    void forget() { printed_.clear(); }

private:
    Surface& surface_;
    // The cells of each text on the table, by its place.
    std::map<int, QRectF> printed_;
};

}  // namespace velvaro
