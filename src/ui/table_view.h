#pragma once
// Shows the table's persistent surface in a window: scaled uniformly to the
// widget with its proportions kept, centred, the margins in the surface's
// back colour. The surface is rendered at the widget's own pixel density and
// painted 1:1 in device pixels, so cards and text stay sharp at any size.
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include "ui/table_guides.h"

class QPainter;
#include <optional>

namespace velvaro {

class Surface;

class TableView : public QWidget {
    Q_OBJECT
public:
    explicit TableView(Surface& surface, QWidget* parent = nullptr);
    ~TableView() override;

    // Widget pixels per logical unit.
    double scale() const;
    // A logical box or point in widget coordinates (device-independent pixels).
    QRectF to_widget(const QRectF& logical) const;
    QPointF to_widget(QPointF logical) const;
    // A widget position in logical units; nothing for the margins.
    std::optional<QPointF> to_logical(QPointF widget) const;

    // The keyboard's focus ring around a logical box, or none. It is drawn
    // over the surface in device pixels at each paint, never into the
    // surface, so it stays sharp at any size and leaves the table untouched.
    void set_focus_ring(std::optional<QRectF> logical);
    std::optional<QRectF> focus_ring() const { return ring_; }
    // The hint's ring around a logical box (the card the hint names), or
    // none; drawn like the focus ring.
    void set_mark(std::optional<QRectF> logical_box);
    std::optional<QRectF> mark() const { return mark_; }
    // What the table says to guide the player, drawn over it like the rings.
    void set_guides(const TableGuides& guides);
    const TableGuides& guides() const { return guides_; }

signals:
    // A press of any button on the table, in logical units.
    void pressed(QPointF logical);
    // The table's place in the widget changed: controls over it follow.
    void geometry_changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fit_surface();
    double device_ratio() const;
    // The image's top-left corner in device pixels.
    QPoint image_origin() const;
    // The ring's outer box in widget pixels, its width included.
    QRect ring_area(const QRectF& logical) const;
    void paint_ring(QPainter& painter, const std::optional<QRectF>& box) const;

    Surface& surface_;
    std::optional<QRectF> ring_;
    std::optional<QRectF> mark_;
    TableGuides guides_;
};

}  // namespace velvaro
