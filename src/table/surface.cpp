#include "table/surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace velvaro {
namespace {

// A point of type is 96/72 pixels on the design window, whose 1024 pixels
// are the table's 800 units.
constexpr double kUnitsPerPoint = 96.0 / 72.0 * 800.0 / 1024.0;
// Images carry 96 dots per inch, so a point size of p draws p * 96/72 pixels.
constexpr int kDotsPerMeter = 3780;
// How far back a new paint or fill looks for an operation it hides.
constexpr std::size_t kPruneWindow = 16;

QRgb opaque(QRgb c) { return c | 0xff000000u; }

// One operation since the last clear, kept so that it can be drawn again at
// another density.
struct Operation {
    enum Kind { paint, fill, print };
    Kind kind = paint;
    // paint: left, top, width, height. fill: the normalised corners (left,
    // top, right, bottom, far edges included). print: the character cells.
    double x = 0, y = 0, w = 0, h = 0;
    PictureId picture;
    bool opaque_picture = false;  // known once the picture was rendered
    QRgb colour = 0;              // fill colour or fore colour
    QRgb back = 0;                // the cells' colour of a print
    double font_size = 0;
    QString text;

    double right() const { return kind == fill ? w : x + w; }
    double bottom() const { return kind == fill ? h : y + h; }
};

// Whether `later` hides every pixel of `earlier` at any density. A fill from
// x1 to x2 covers the pixels lround(x1 s)..lround(x2 s); a paint at x of
// width w covers lround(x s) and the next lround(w s) - 1 pixels, which never
// reach beyond lround((x + w) s). Printed text may reach out of its cells, so
// it is never taken as hidden.
bool hides(const Operation& later, const Operation& earlier) {
    if (earlier.kind == Operation::print || later.kind == Operation::print) return false;
    if (later.kind == Operation::fill)
        return later.x <= earlier.x && later.y <= earlier.y && later.w >= earlier.right() &&
               later.h >= earlier.bottom();
    // A paint's far edge moves with the rounding of both its position and its
    // size, so only a paint from the same corner surely covers another.
    return later.opaque_picture && earlier.kind == Operation::paint && later.x == earlier.x && later.y == earlier.y &&
           later.w >= earlier.w && later.h >= earlier.h;
}

}  // namespace

struct Surface::Impl {
    PictureSource& pictures;
    double s = 1;
    QImage image;
    QRgb back = kIntroBlue;  // the table window's design colour
    QRgb fore = 0xff000000u;
    double font_size = 8;
    QPointF print_pos;
    std::vector<Operation> record;
    std::function<void(const QRectF&)> on_changed;

    Impl(PictureSource& p, double density) : pictures(p) { make_image(density); }

    int px(double v) const { return static_cast<int>(std::lround(v * s)); }

    void make_image(double density) {
        s = density;
        const int w = std::max(1, px(kWidth));
        const int h = std::max(1, px(kHeight));
        image = QImage(w, h, QImage::Format_RGB32);
        image.setDotsPerMeterX(kDotsPerMeter);
        image.setDotsPerMeterY(kDotsPerMeter);
        image.fill(back);
    }

    void changed(QRect pixels) {
        if (!on_changed || pixels.isEmpty()) return;
        on_changed(QRectF(pixels.x() / s, pixels.y() / s, pixels.width() / s, pixels.height() / s));
    }
    void changed_all() {
        if (on_changed) on_changed(QRectF(0, 0, kWidth, kHeight));
    }

    void fill_pixels(QRect r, QRgb colour) {
        r &= image.rect();
        if (r.isEmpty()) return;
        const qsizetype stride = image.bytesPerLine();
        uchar* first = image.bits() + r.top() * stride + r.left() * 4;
        std::fill_n(reinterpret_cast<QRgb*>(first), r.width(), colour);
        // The other rows copy the first: a plain copy runs far faster than a
        // pixel-by-pixel fill.
        const auto bytes = static_cast<std::size_t>(r.width()) * 4;
        uchar* row = first + stride;
        for (int y = 1; y < r.height(); ++y, row += stride) std::memcpy(row, first, bytes);
    }

    // Draws one operation into the image; returns the pixels it touched.
    QRect draw(Operation& op) {
        switch (op.kind) {
        case Operation::paint: return draw_paint(op);
        case Operation::fill: {
            const QRect r(QPoint(px(op.x), px(op.y)), QPoint(px(op.w), px(op.h)));
            fill_pixels(r, op.colour);
            return r & image.rect();
        }
        case Operation::print: return draw_print(op);
        }
        return {};
    }

    QRect draw_paint(Operation& op) {
        const QRect target(px(op.x), px(op.y), px(op.w), px(op.h));
        const QRect clipped = target & image.rect();
        if (clipped.isEmpty()) return {};
        const QImage& pic = pictures.render(op.picture, target.size());
        op.opaque_picture = !pic.hasAlphaChannel();
        // The picture comes at its final size; whatever it lacks stays as is.
        const QRect r = clipped & QRect(target.topLeft(), pic.size());
        if (r.isEmpty()) return {};
        const QPoint from = r.topLeft() - target.topLeft();
        if (pic.format() == QImage::Format_RGB32) {
            const qsizetype stride = image.bytesPerLine();
            const qsizetype pic_stride = pic.bytesPerLine();
            uchar* dst = image.bits() + r.top() * stride + r.left() * 4;
            const uchar* src = pic.constBits() + from.y() * pic_stride + from.x() * 4;
            const auto bytes = static_cast<std::size_t>(r.width()) * 4;
            for (int y = 0; y < r.height(); ++y, dst += stride, src += pic_stride) std::memcpy(dst, src, bytes);
        } else {
            QPainter painter(&image);
            painter.drawImage(r.topLeft(), pic, QRect(from, r.size()));
        }
        return r;
    }

    // The font at a size in points, drawn at `density` pixels per unit.
    static QFont font(double points, double density) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(points * 800.0 / 1024.0 * density);
        // Unhinted glyphs scale evenly, so the text lines up at every density.
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setStyleStrategy(QFont::PreferAntialias);
        return f;
    }

    QRect draw_print(const Operation& op) {
        const QRect cells(QPoint(px(op.x), px(op.y)), QPoint(px(op.x + op.w), px(op.y + op.h)) - QPoint(1, 1));
        fill_pixels(cells, op.back);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QFont f = font(op.font_size, s);
        painter.setFont(f);
        painter.setPen(QColor::fromRgb(op.colour));
        const QFontMetricsF fm(f, &image);
        painter.drawText(QPointF(op.x * s, op.y * s + fm.ascent()), op.text);
        // Antialiased edges may reach a pixel beyond the cells.
        return cells.adjusted(-1, -1, 1, 1) & image.rect();
    }

    void clear() {
        record.clear();
        image.fill(back);
        changed_all();
    }

    // Keeps the record short: a new paint or fill drops what it hides among
    // the last few operations, so repainting one spot does not grow it.
    void remember(Operation op) {
        const std::size_t first = record.size() > kPruneWindow ? record.size() - kPruneWindow : 0;
        for (std::size_t i = record.size(); i-- > first;)
            if (hides(op, record[i])) record.erase(record.begin() + static_cast<std::ptrdiff_t>(i));
        record.push_back(std::move(op));
    }

    void perform(Operation op) {
        const QRect touched = draw(op);
        // Something wholly right of or below the table stays out of sight at
        // every density (the parking spot).
        if (op.x < kWidth && op.y < kHeight) remember(std::move(op));
        changed(touched);
    }
};

Surface::Surface(PictureSource& pictures, double pixels_per_unit)
    : d_(std::make_unique<Impl>(pictures, pixels_per_unit)) {}

Surface::~Surface() = default;

PictureSource& Surface::pictures() const { return d_->pictures; }

void Surface::set_pixels_per_unit(double s) {
    if (s == d_->s) return;
    d_->make_image(s);
    for (Operation& op : d_->record) d_->draw(op);
    d_->changed_all();
}

double Surface::pixels_per_unit() const { return d_->s; }
const QImage& Surface::image() const { return d_->image; }

void Surface::set_back_colour(QRgb colour) {
    d_->back = opaque(colour);
    d_->clear();
}

QRgb Surface::back_colour() const { return d_->back; }
void Surface::clear() { d_->clear(); }

void Surface::paint(PictureId picture, QRectF box) {
    if (!(box.width() > 0 && box.height() > 0)) return;
    Operation op;
    op.kind = Operation::paint;
    op.x = box.x();
    op.y = box.y();
    op.w = box.width();
    op.h = box.height();
    op.picture = picture;
    d_->perform(std::move(op));
}

void Surface::fill(QPointF corner1, QPointF corner2, QRgb colour) {
    Operation op;
    op.kind = Operation::fill;
    op.x = std::min(corner1.x(), corner2.x());
    op.y = std::min(corner1.y(), corner2.y());
    op.w = std::max(corner1.x(), corner2.x());
    op.h = std::max(corner1.y(), corner2.y());
    op.colour = opaque(colour);
    d_->perform(std::move(op));
}

void Surface::set_font_size(double points) { d_->font_size = points; }
double Surface::font_size() const { return d_->font_size; }
void Surface::set_fore_colour(QRgb colour) { d_->fore = opaque(colour); }
QRgb Surface::fore_colour() const { return d_->fore; }
void Surface::set_print_pos(QPointF p) { d_->print_pos = p; }
QPointF Surface::print_pos() const { return d_->print_pos; }

QRectF Surface::print(const QString& text, bool line_end) {
    // Measured unhinted at one pixel per unit, so the print position does not
    // depend on the density the window happens to use.
    const QFontMetricsF fm(Impl::font(d_->font_size, 1.0), &d_->image);
    const QPointF at = d_->print_pos;
    QRectF cells;
    if (!text.isEmpty()) {
        Operation op;
        op.kind = Operation::print;
        op.x = at.x();
        op.y = at.y();
        op.w = fm.horizontalAdvance(text);
        op.h = fm.lineSpacing();
        op.colour = d_->fore;
        op.back = d_->back;
        op.font_size = d_->font_size;
        op.text = text;
        d_->print_pos.rx() += op.w;
        cells = QRectF(op.x, op.y, op.w, op.h);
        d_->perform(std::move(op));
    }
    if (line_end) d_->print_pos = QPointF(0, at.y() + fm.lineSpacing());
    return cells;
}

QRgb Surface::point(QPointF p) const {
    const double x = std::floor(p.x() * d_->s);
    const double y = std::floor(p.y() * d_->s);
    if (!(x >= 0 && y >= 0 && x < d_->image.width() && y < d_->image.height())) return d_->back;
    return d_->image.pixel(static_cast<int>(x), static_cast<int>(y));
}

void Surface::set_on_changed(std::function<void(const QRectF&)> callback) { d_->on_changed = std::move(callback); }

std::size_t Surface::recorded_operations() const { return d_->record.size(); }

}  // namespace velvaro
