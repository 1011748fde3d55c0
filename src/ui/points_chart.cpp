/*
 * Paints the points of the recent rounds as joined dots over a fixed scale. The widget keeps its
 * own copy of the rounds and schedules a repaint when they are replaced. Each paint works the
 * picture out again from the current size, font and palette, so no geometry has to be kept in
 * step. Two small mappings, points to height and place to width, position the lines and dots.
 */
#include "ui/points_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "table/colours.h"

namespace velvaro {

namespace {
constexpr int point_steps[] = {0, 30, 60, 90, 120};
}

PointsChart::PointsChart(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(tr("Points of the last %1 rounds").arg(Statistics::recent_limit));
}

void PointsChart::set_rounds(const std::deque<RecentRound>& rounds) {
    rounds_ = rounds;
    update();
}

QColor PointsChart::level_colour(Level level) {
    return level == Level::expert ? QColor(kChartExpert) : QColor(kChartStandard);
}

void PointsChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());

    const QFontMetrics fm(font());
    const int label_width = fm.horizontalAdvance(QStringLiteral("120")) + 8;
    const QRectF plot(label_width + 4, fm.height() / 2.0 + 4, width() - label_width - 16,
                      height() - fm.height() * 2.0 - 12);
    // A widget too small for its labels leaves no plot; the background is already painted by then.
    if (plot.width() <= 0 || plot.height() <= 0) return;
    auto y_of = [&](double points) { return plot.bottom() - points / round_points * plot.height(); };
    const int places = static_cast<int>(Statistics::recent_limit);
    // A round gets the middle of its own slot, so place 0 lies half a slot in from the left edge.
    auto x_of = [&](int k) { return plot.left() + (k + 0.5) * plot.width() / places; };

    // The scale: a faint line every 30 points, labelled on the left.
    const QColor text = palette().color(QPalette::Text);
    QColor faint = text;
    faint.setAlphaF(0.18f);
    for (int points : point_steps) {
        const double y = y_of(points);
        p.setPen(QPen(faint, 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(text);
        p.drawText(QRectF(0, y - fm.height() / 2.0, label_width, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(points));
    }
    // The line that wins a round.
    const double line_y = y_of(winning_line);
    p.setPen(QPen(winning_line_colour(), 2, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), line_y), QPointF(plot.right(), line_y));

    p.setPen(text);
    if (rounds_.empty()) {
        p.drawText(plot, Qt::AlignCenter, tr("No rounds played yet"));
        return;
    }
    // Fewer rounds than places leave the gap on the left: with 3 rounds the first sits at places -
    // 3 and the latest at places - 1. More rounds than places would make this negative and start
    // left of the plot.
    const int first = places - static_cast<int>(rounds_.size());
    p.drawText(QRectF(plot.left(), plot.bottom() + 4, plot.width(), fm.height()), Qt::AlignHCenter,
               tr("Rounds, the latest on the right"));

    QPainterPath path;
    for (std::size_t i = 0; i < rounds_.size(); ++i) {
        const QPointF at(x_of(first + static_cast<int>(i)), y_of(rounds_[i].points));
        if (i == 0) path.moveTo(at);
        else path.lineTo(at);
    }
    QColor joint = text;
    joint.setAlphaF(0.45f);
    p.setPen(QPen(joint, 1.5));
    p.drawPath(path);
    // A third of a slot, kept between 2.5 and 5: a slot 12 pixels wide gives 4, one 30 wide gives
    // 5.
    const double radius = std::clamp(plot.width() / places / 3.0, 2.5, 5.0);
    for (std::size_t i = 0; i < rounds_.size(); ++i) {
        const QPointF at(x_of(first + static_cast<int>(i)), y_of(rounds_[i].points));
        p.setPen(QPen(palette().color(QPalette::Base), 1));
        p.setBrush(level_colour(rounds_[i].level));
        p.drawEllipse(at, radius, radius);
    }
}

}  // namespace velvaro
