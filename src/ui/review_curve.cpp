/*
 * Plots the chance at the start of each hand and after the last, and turns a click into a hand's
 * number. Painting and clicking share the geometry of plot_area(), so a click goes to the hand
 * whose point is nearest. The setters only store their value and ask for a repaint; the drawing is
 * worked out afresh from the widget's size each time.
 */
#include "ui/review_curve.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace velvaro {

namespace {
// With 20 hands there are 21 points and 20 steps between them.
constexpr int kPoints = RoundState::kTricks + 1;  // the start of each hand, then the end
}

ReviewCurve::ReviewCurve(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tr("Your chance of taking the round, hand by hand"));
}

// Only the pointer is kept, so the review must stay in place for as long as it may be painted.
// With null just the grid is drawn.
void ReviewCurve::set_review(const RoundReview* review) {
    review_ = review;
    if (review_) {
        QStringList chances;
        for (const double c : review_->curve) chances << QStringLiteral("%1 %").arg(std::lround(c * 100));
        setAccessibleDescription(chances.join(QStringLiteral(", ")));
    }
    update();
}

void ReviewCurve::set_current_hand(int hand) {
    current_hand_ = hand;
    update();
}

QColor ReviewCurve::mark_colour(Mark mark) {
    switch (mark) {
    case Mark::doubtful: return {230, 190, 40};
    case Mark::mistake: return {240, 130, 30};
    case Mark::blunder: return {220, 40, 40};
    case Mark::none: break;
    }
    return {255, 255, 255};
}

QRectF ReviewCurve::plot_area() const {
    const QFontMetricsF m(font());
    // The left margin is measured from the widest label, so it follows the font.
    const double left = m.horizontalAdvance(QStringLiteral("100 %")) + 10;
    return QRectF(left, m.height() / 2 + 4, width() - left - 12, height() - 2 * m.height() - 10);
}

QPointF ReviewCurve::point_at(int index, double chance) const {
    const QRectF a = plot_area();
    // Index 0 lies on the left edge and the last on the right. y grows downwards, so a chance of
    // 0.25 is a quarter of the height above the bottom.
    return {a.left() + a.width() * index / (kPoints - 1), a.bottom() - a.height() * chance};
}

void ReviewCurve::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 80, 0));
    const QRectF a = plot_area();
    const QFontMetricsF m(font());
    // The grid: 0, 50 and 100 %, and a tick at each hand.
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (const int percent : {0, 25, 50, 75, 100}) {
        const double y = a.bottom() - a.height() * percent / 100.0;
        p.setPen(
            QPen(QColor(255, 255, 255, percent == 50 ? 160 : 60), 1, percent == 50 ? Qt::DashLine : Qt::SolidLine));
        p.drawLine(QPointF(a.left(), y), QPointF(a.right(), y));
        p.setPen(Qt::white);
        p.drawText(QRectF(0, y - m.height() / 2, a.left() - 6, m.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1 %").arg(percent));
    }
    for (int hand = 1; hand <= RoundState::kTricks; ++hand) {
        // Labels hands 1, 5, 10, 15 and 20.
        if (hand != 1 && hand % 5 != 0) continue;
        const QPointF at = point_at(hand - 1, 0);
        p.drawText(QRectF(at.x() - 20, a.bottom() + 4, 40, m.height()), Qt::AlignHCenter | Qt::AlignTop,
                   QString::number(hand));
    }
    // The loops below index the curve up to kPoints - 1, so a curve of any other length is not
    // drawn.
    if (!review_ || review_->curve.size() != static_cast<std::size_t>(kPoints)) return;

    if (current_hand_ > 0) {
        const QPointF at = point_at(current_hand_ - 1, 0);
        const double step = a.width() / (kPoints - 1);
        // The band reaches half a step to each side of the hand's point, the same stretch that a
        // click counts as this hand.
        p.fillRect(QRectF(at.x() - step / 2, a.top(), step, a.height()), QColor(255, 255, 255, 40));
    }
    QPainterPath path;
    for (int i = 0; i < kPoints; ++i) {
        const QPointF at = point_at(i, review_->curve[static_cast<std::size_t>(i)]);
        if (i == 0) path.moveTo(at);
        else path.lineTo(at);
    }
    p.setPen(QPen(QColor(255, 230, 120), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    // Each hand's point; a marked card as a larger dot of its mark's colour.
    for (int i = 0; i < kPoints; ++i) {
        // Comparing marks relies on Mark's values being declared in order of gravity, with none
        // lowest. The closing point belongs to no hand and stays small and white.
        Mark worst = Mark::none;
        for (const ReviewedDecision& d : review_->decisions)
            if (d.hand == i + 1 && d.mark > worst) worst = d.mark;
        const QPointF at = point_at(i, review_->curve[static_cast<std::size_t>(i)]);
        const double r = worst == Mark::none ? 3 : 6;
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(mark_colour(worst));
        p.drawEllipse(at, r, r);
    }
}

void ReviewCurve::mousePressEvent(QMouseEvent* event) {
    const QRectF a = plot_area();
    const double step = a.width() / (kPoints - 1);
    // Rounds to the nearest point: with steps of 20 pixels, a click 47 pixels into the plot gives
    // lround(2.35) + 1, hand 3. The closing point would be hand 21 and emits nothing.
    const int hand = static_cast<int>(std::lround((event->position().x() - a.left()) / step)) + 1;
    if (hand >= 1 && hand <= RoundState::kTricks) emit hand_clicked(hand);
}

}  // namespace velvaro
