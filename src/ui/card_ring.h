#pragma once
// A ring round a card, drawn in device pixels over the table: a dark band
// next to the card and a light one outside it, so it reads on the green, on a
// card's white face and on its back alike. The focus ring, the hint's mark
// and the deck awaiting a draw all use it, each in its own colours.
#include <QColor>
#include <QRectF>

class QPainter;

namespace velvaro {

// The light band's width in device pixels: readable on a small window,
// never heavy on a large one.
int card_ring_width(double pixels_per_unit);

// Rings device_card (rounded to whole pixels here, so that both bands lie on
// whole pixels at every size); the painter works in device pixels.
void paint_card_ring(QPainter& painter, const QRectF& device_card, double pixels_per_unit, QColor dark, QColor light);

}  // namespace velvaro
