/*
 * Strokes two nested outlines just outside a card's box, their widths following the scale.
 */
#include "ui/card_ring.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace velvaro {

int card_ring_width(double pixels_per_unit) {
    // At scale 1, 2.5 rounds to 3 pixels; at 0.5 the 1 becomes 2, at 4 the 10 becomes 8.
    return std::clamp(static_cast<int>(std::lround(2.5 * pixels_per_unit)), 2, 8);
}

void paint_card_ring(QPainter& painter, const QRectF& device_card, double pixels_per_unit, QColor dark, QColor light) {
    const int light_width = card_ring_width(pixels_per_unit);
    const int dark_width = std::max(1, light_width / 2);
    const QRectF card = device_card.toAlignedRect();
    const double radius = 3.0 * pixels_per_unit;
    auto band = [&](QColor colour, double from, int width) {
        // A pen straddles its path, so the path runs half a width out. At scale 1 dark covers 0 to
        // 1 pixel, light 1 to 4.
        const double mid = from + width / 2.0;
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawRoundedRect(card.adjusted(-mid, -mid, mid, mid), radius + mid, radius + mid);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    band(dark, 0, dark_width);
    band(light, dark_width, light_width);
    painter.restore();
}

}  // namespace velvaro
