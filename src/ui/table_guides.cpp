#include "ui/table_guides.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "ui/card_ring.h"
#include "table/colours.h"
#include "table/picture.h"

namespace velvaro {

namespace {

// The table's text at a size in points, at the mapping's density: the same
// measure as the surface's printed text, so the guides match the names and
// the points beside them.
QFont guide_font(double points, double pixels_per_unit, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(std::max(1.0, points * 800.0 / 1024.0 * pixels_per_unit));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setBold(bold);
    return f;
}

// A dark, half-seen ground under a guide's text: it reads on the green and
// over anything the table shows there.
void paint_ground(QPainter& p, const QRectF& box, double ppu) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 40, 0, 170));
    p.drawRoundedRect(box, 4 * ppu, 4 * ppu);
}

void paint_status(QPainter& p, const TableGuides& g, const GuideMapping& at) {
    if (g.status.isEmpty()) return;
    const double ppu = at.pixels_per_unit;
    const QRectF box = at.to_device(GuideSpots::status_box());
    const QFont f = guide_font(10, ppu);
    p.setFont(f);
    const QFontMetricsF fm(f);
    const double pad = 6 * ppu;
    const QString text = fm.elidedText(g.status, Qt::ElideRight, box.width() - 2 * pad);
    const double w = fm.horizontalAdvance(text) + 2 * pad;
    const QRectF ground(box.center().x() - w / 2, box.top(), w, box.height());
    paint_ground(p, ground, ppu);
    p.setPen(QColor(kWhite));
    p.drawText(ground, Qt::AlignCenter, text);
}

void paint_deck(QPainter& p, const TableGuides& g, const GuideMapping& at) {
    if (g.deck_box.isEmpty()) return;
    const double ppu = at.pixels_per_unit;
    const QRectF deck = at.to_device(g.deck_box);
    // The hint ring's shape, in white, so that it is not taken for a hint.
    if (g.deck_awaited) paint_card_ring(p, deck, ppu, QColor(kBlack), QColor(kWhite));
    if (g.deck_count <= 0) return;
    // A round badge on the deck's first card, big enough for two figures.
    const Layout l;
    const QRectF first = at.to_device(l.card_box(l.deck_spot()));
    const double d = 26 * ppu;
    const QRectF badge(first.center().x() - d / 2, first.center().y() - d / 2, d, d);
    p.setPen(QPen(QColor(g.deck_awaited ? kHintRingGold : kWhite), std::max(1.0, 1.5 * ppu)));
    p.setBrush(QColor(kBlack));
    p.drawEllipse(badge);
    p.setFont(guide_font(11, ppu, true));
    p.setPen(QColor(kWhite));
    p.drawText(badge, Qt::AlignCenter, QString::number(g.deck_count));
}

void paint_last_trick(QPainter& p, const TableGuides& g, const GuideMapping& at, PictureSource& pictures) {
    if (!g.last_trick) return;
    const double ppu = at.pixels_per_unit;
    const Layout l;
    paint_ground(p, at.to_device(GuideSpots::last_trick_box()), ppu);
    for (const bool human : {false, true}) {
        const int card = human ? g.last_trick->human_card : g.last_trick->computer_card;
        if (card < 1 || card > 40) continue;
        // Whole pixels, as the surface paints its cards.
        const QRect box = at.to_device(l.card_box(GuideSpots::last_trick_card_spot(human))).toAlignedRect();
        p.drawImage(box.topLeft(), pictures.render(face(card), box.size()));
    }
    const QRectF all = GuideSpots::last_trick_box();
    const double cards_top = GuideSpots::last_trick_card_spot(true).y();
    const QRectF caption = at.to_device(
        QRectF(all.left() + 6, all.top() + 2, all.width() - 12, cards_top - all.top() - 4));
    p.setFont(guide_font(10, ppu));
    p.setPen(QColor(kWhite));
    p.drawText(caption, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, g.last_trick->caption);
}

void paint_hint_reason(QPainter& p, const TableGuides& g, const GuideMapping& at) {
    if (g.hint_reason.isEmpty()) return;
    const double ppu = at.pixels_per_unit;
    const QRectF box = at.to_device(GuideSpots::hint_reason_box());
    const QFont f = guide_font(10, ppu);
    p.setFont(f);
    const QFontMetricsF fm(f);
    const double pad = 6 * ppu;
    const QRectF inner = box.adjusted(pad, pad, -pad, -pad);
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    const QRectF used = fm.boundingRect(inner, kFlags, g.hint_reason);
    // The ground fits the text and sits by the hand, in the ring's gold.
    const QRectF ground(box.left(), used.top() - pad, std::min(box.width(), used.width() + 2 * pad),
                        used.height() + 2 * pad);
    paint_ground(p, ground, ppu);
    p.setPen(QPen(QColor(kHintRingGold), std::max(1.0, ppu)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(ground, 4 * ppu, 4 * ppu);
    p.setPen(QColor(kHintRingGold));
    // Laid out in the same width it was measured in, so the lines break
    // where the ground was sized for them.
    p.drawText(inner, kFlags, g.hint_reason);
}

}  // namespace

void paint_guides(QPainter& painter, const TableGuides& guides, const GuideMapping& at, PictureSource& pictures) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    paint_status(painter, guides, at);
    paint_deck(painter, guides, at);
    paint_last_trick(painter, guides, at, pictures);
    paint_hint_reason(painter, guides, at);
    painter.restore();
}

}  // namespace velvaro
