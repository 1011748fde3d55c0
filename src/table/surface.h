#pragma once
// The table's persistent drawing surface: 800 by 600 logical units, origin at
// the top left. Whatever is painted stays until painted over or cleared; the
// game never redraws from its state. The surface keeps its image at any pixel
// density, so the window can show it sharp at any size: changing the density
// paints everything since the last clear again at the new resolution.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>

#include "table/colours.h"
#include "table/picture.h"

namespace velvaro {

class Surface {
public:
    static constexpr double kWidth = 800;
    static constexpr double kHeight = 600;

    // pixels_per_unit: 1 gives an 800 x 600 image; the window uses its own.
    explicit Surface(PictureSource& pictures, double pixels_per_unit = 1.0);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Re-renders all that was painted since the last clear at a new density.
    void set_pixels_per_unit(double s);
    double pixels_per_unit() const;
    const QImage& image() const;
    // Where the pictures come from, for whoever paints over the surface.
    PictureSource& pictures() const;

    void set_back_colour(QRgb colour);  // also clears to it
    QRgb back_colour() const;
    void clear();

    // Paints a picture scaled into the box (left, top, width, height).
    void paint(PictureId picture, QRectF box);
    // Fills the box between two corners (x1, y1)-(x2, y2), both included.
    void fill(QPointF corner1, QPointF corner2, QRgb colour);

    // Text: printed at the print position in the fore colour and font size
    // (points), its character cells filled with the back colour. The print
    // position moves on by the text's width; a line end moves it to x 0 of
    // the next line. Returns the character cells printed (empty for "").
    void set_font_size(double points);
    double font_size() const;
    void set_fore_colour(QRgb colour);
    QRgb fore_colour() const;
    void set_print_pos(QPointF p);
    QPointF print_pos() const;
    QRectF print(const QString& text, bool line_end = false);

    // The colour of the pixel under a logical position (the back colour
    // outside the surface).
    QRgb point(QPointF p) const;

    // Called with the logical box that changed, so a window can repaint it.
    void set_on_changed(std::function<void(const QRectF&)> callback);

    // How many operations are kept for drawing again at another density;
    // painting one spot over and over does not make it grow.
    std::size_t recorded_operations() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace velvaro
