/*
 * Renders the vector drawings in the program's resources to images and caches them.
 * Artwork::render checks the picture's number, looks for an image of that exact pixel size, and
 * otherwise paints one with a renderer that is itself kept per picture. Card images get a last
 * pass that removes the table's green. program_icon stands apart and uses neither cache.
 */
#include "table/art/artwork.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <stdexcept>

#include "table/colours.h"

namespace velvaro {
namespace {

// The game takes a press on a pixel of exactly the table's green for a press
// on the bare table, so no card may show it, not even in an antialiased edge.
constexpr QRgb kTableColour = kTableGreen;
// One step of green away, 113 instead of 112: a different value to the press test, the same colour
// to the eye.
constexpr QRgb kNearTableColour = kNearTableGreen;

// The index is tested only for faces and intro frames; the other kinds pass with any index.
void check(PictureId id) {
    const bool ok = (id.kind == PictureId::face && id.index >= 1 && id.index <= 40) ||
                    (id.kind == PictureId::intro_frame && id.index >= 1 && id.index <= 13) ||
                    id.kind == PictureId::back || id.kind == PictureId::logo || id.kind == PictureId::icon;
    if (!ok) throw std::out_of_range("no such picture");
}

bool is_card(PictureId id) { return id.kind == PictureId::face || id.kind == PictureId::back; }

// Compares whole 32-bit pixels, alpha included, so the image must be a 32-bit one with opaque
// pixels, as the cards' RGB32 images are.
void keep_off_table_colour(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == kTableColour) row[x] = kNearTableColour;
    }
}

}  // namespace

// Defined here, where QSvgRenderer is a complete type: the header only declares it, and the
// unique_ptrs in renderers_ need its destructor.
Artwork::Artwork() = default;
Artwork::~Artwork() = default;

QString Artwork::resource_path(PictureId id) {
    check(id);
    switch (id.kind) {
    // Padded to two digits to match the resource names: index 7 gives face07.svg.
    case PictureId::face: return QStringLiteral(":/velvaro/art/face%1.svg").arg(id.index, 2, 10, QLatin1Char('0'));
    case PictureId::intro_frame:
        return QStringLiteral(":/velvaro/art/intro%1.svg").arg(id.index, 2, 10, QLatin1Char('0'));
    case PictureId::back: return QStringLiteral(":/velvaro/art/back.svg");
    case PictureId::logo: return QStringLiteral(":/velvaro/art/logo.svg");
    case PictureId::icon: return QStringLiteral(":/velvaro/art/icon.svg");
    }
    return {};
}

// These sizes must agree with the pixel sizes Layout scales to its logical units: 100 by 186, 97
// by 202 and 294 by 136.
QSize Artwork::natural_size(PictureId id) const {
    check(id);
    switch (id.kind) {
    case PictureId::face:
    case PictureId::back: return {100, 186};  // the back is painted at the face's size
    case PictureId::intro_frame: return {97, 202};
    case PictureId::logo: return {294, 136};
    case PictureId::icon: return {32, 32};
    }
    return {};
}

QSvgRenderer& Artwork::renderer(PictureId id) {
    auto& r = renderers_[{id.kind, id.index}];
    if (!r) {
        r = std::make_unique<QSvgRenderer>(resource_path(id));
        if (!r->isValid()) throw std::runtime_error("picture drawing missing: " + resource_path(id).toStdString());
    }
    return *r;
}

const QImage& Artwork::render(PictureId id, QSize pixels) {
    check(id);
    const Key key{id.kind, id.index, pixels.width(), pixels.height()};
    if (auto found = images_.find(key); found != images_.end()) return found->second;

    QImage image;
    // An empty size skips the painting, as nothing can be painted on a null image; the null image
    // is cached and returned.
    if (!pixels.isEmpty()) {
        const bool opaque = id.kind != PictureId::icon;
        image = QImage(pixels, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is filled before the drawing is blended over
        // it.
        image.fill(opaque ? Qt::black : Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer(id).render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
        painter.end();
        if (is_card(id)) keep_off_table_colour(image);
    }
    // A std::map never moves its entries when others are added, which keeps references handed out
    // earlier valid.
    return images_.emplace(key, std::move(image)).first->second;
}

// QPixmap needs the GUI application object, so call this only once that exists.
QIcon program_icon() {
    QSvgRenderer svg(Artwork::resource_path(program_icon_picture()));
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace velvaro
