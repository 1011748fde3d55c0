/*
 * Paints the table's rendered image into a widget and turns mouse presses back into the table's
 * own units. Logical units, widget pixels and device pixels are tied together by the surface's
 * pixels per unit, the device ratio and image_origin(). A resize goes through fit_surface(), which
 * picks the density and then announces the new geometry; a paint checks that density again before
 * it draws. The rings are kept as logical boxes, so a change to them only asks for a repaint.
 */
#include "ui/table_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "ui/card_ring.h"
#include "table/colours.h"
#include "table/surface.h"

namespace velvaro {

TableView::TableView(Surface& surface, QWidget* parent) : QWidget(parent), surface_(surface) {
    // Every pixel is painted here: nothing to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The table takes the keyboard (its keys reach the window through it) and
    // is where a screen reader finds the cards.
    setFocusPolicy(Qt::StrongFocus);
    surface_.set_on_changed([this](const QRectF& box) {
        // A clear (a new back colour) repaints the margins as well.
        if (box.width() >= Surface::kWidth && box.height() >= Surface::kHeight) return update();
        // One pixel more on each side: the box's edges fall between pixels.
        update(to_widget(box).toAlignedRect().adjusted(-1, -1, 1, 1));
    });
}

// The callback holds this view's address, so it is taken back before the view goes. The surface
// must outlive the view.
TableView::~TableView() { surface_.set_on_changed(nullptr); }

double TableView::device_ratio() const { return devicePixelRatioF(); }

double TableView::scale() const { return surface_.pixels_per_unit() / device_ratio(); }

// Whole device pixels, so the image is not drawn between two: a widget 1500 device pixels wide
// with an image of 1400 gives x = 50.
QPoint TableView::image_origin() const {
    const double r = device_ratio();
    const QSize image = surface_.image().size();
    const int w = static_cast<int>(std::lround(width() * r));
    const int h = static_cast<int>(std::lround(height() * r));
    return {(w - image.width()) / 2, (h - image.height()) / 2};
}

QPointF TableView::to_widget(QPointF logical) const {
    const double r = device_ratio();
    return (QPointF(image_origin()) + logical * surface_.pixels_per_unit()) / r;
}

QRectF TableView::to_widget(const QRectF& logical) const {
    return {to_widget(logical.topLeft()), logical.size() * scale()};
}

std::optional<QPointF> TableView::to_logical(QPointF widget) const {
    const QPointF device = widget * device_ratio() - QPointF(image_origin());
    const QPointF p = device / surface_.pixels_per_unit();
    // The far edges are outside: x equal to kWidth already counts as margin.
    if (p.x() < 0 || p.y() < 0 || p.x() >= Surface::kWidth || p.y() >= Surface::kHeight) return std::nullopt;
    return p;
}

void TableView::fit_surface() {
    const double r = device_ratio();
    // The tighter side decides, so the whole table fits. The floor of 0.05 keeps the density above
    // zero for a widget without area, since to_logical() divides by it.
    const double s = std::max(0.05, std::min(width() / Surface::kWidth, height() / Surface::kHeight) * r);
    if (std::abs(s - surface_.pixels_per_unit()) > 1e-9) surface_.set_pixels_per_unit(s);
    update();
    emit geometry_changed();
}

void TableView::resizeEvent(QResizeEvent*) { fit_surface(); }

void TableView::paintEvent(QPaintEvent* event) {
    const double r = device_ratio();
    const double wanted = std::max(0.05, std::min(width() / Surface::kWidth, height() / Surface::kHeight) * r);
    // Moved to a screen of another density: render again at the new one.
    if (std::abs(wanted - surface_.pixels_per_unit()) > 1e-9) fit_surface();

    QPainter painter(this);
    const QImage& image = surface_.image();
    const QPoint origin = image_origin();
    // Work in device pixels so the image lands 1:1, never resampled.
    painter.scale(1 / r, 1 / r);
    // Rounded outwards, so a fractional ratio leaves no unpainted seam. At a ratio of 1.5, widget
    // columns 3 to 7 become device columns 4 to 12; QRect's right() is the last column inside,
    // hence the + 1.
    const QRect dirty(QPoint(static_cast<int>(std::floor(event->rect().left() * r)),
                             static_cast<int>(std::floor(event->rect().top() * r))),
                      QPoint(static_cast<int>(std::ceil((event->rect().right() + 1) * r)),
                             static_cast<int>(std::ceil((event->rect().bottom() + 1) * r))));
    const QRect placed(origin, image.size());
    const QRect shown = dirty & placed;
    if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), image, shown.translated(-origin));
    // The margins in the table's current back colour.
    QRegion margins(dirty);
    margins -= placed;
    for (const QRect& m : margins) painter.fillRect(m, QColor(surface_.back_colour()));
    paint_guides(painter, guides_, GuideMapping{QPointF(origin), surface_.pixels_per_unit()}, surface_.pictures());
    paint_ring(painter, ring_);
    paint_ring(painter, mark_);
}

QRect TableView::ring_area(const QRectF& logical) const {
    const double r = device_ratio();
    const int light = card_ring_width(surface_.pixels_per_unit());
    // The ring's width, its thinner companion and two spare device pixels: a light of 3 gives 3 +
    // 1 + 2 = 6, or 3 widget pixels at a ratio of 2.
    const double grow = (light + std::max(1, light / 2) + 2) / r;
    return to_widget(logical).adjusted(-grow, -grow, grow, grow).toAlignedRect();
}

void TableView::set_focus_ring(std::optional<QRectF> logical) {
    if (ring_ == logical) return;
    // The old area is marked before ring_ is overwritten; otherwise the old ring would stay on the
    // screen.
    if (ring_) update(ring_area(*ring_));
    ring_ = logical;
    if (ring_) update(ring_area(*ring_));
}

void TableView::set_mark(std::optional<QRectF> logical) {
    if (mark_ == logical) return;
    if (mark_) update(ring_area(*mark_));
    mark_ = logical;
    if (mark_) update(ring_area(*mark_));
}

void TableView::set_guides(const TableGuides& guides) {
    if (guides_ == guides) return;
    guides_ = guides;
    update();
}

void TableView::paint_ring(QPainter& painter, const std::optional<QRectF>& box) const {
    if (!box) return;
    const double ppu = surface_.pixels_per_unit();
    paint_card_ring(painter, QRectF(QPointF(image_origin()) + box->topLeft() * ppu, box->size() * ppu), ppu,
                    QColor(kHintRingDark), QColor(kHintRingGold));
}

void TableView::mousePressEvent(QMouseEvent* event) {
    if (const auto p = to_logical(event->position())) emit pressed(*p);
}

}  // namespace velvaro
