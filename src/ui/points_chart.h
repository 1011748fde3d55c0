#pragma once
// The chart of the statistics window: the player's points in each of the
// last rounds, oldest on the left, against the line of 60 that wins a round,
// each round's dot in its opponent level's colour. Drawn with QPainter in
// the widget's own coordinates, so it is sharp at any pixel ratio.
#include <QWidget>
#include <deque>

#include "statistics/statistics.h"

namespace velvaro {

class PointsChart : public QWidget {
    Q_OBJECT
public:
    explicit PointsChart(QWidget* parent = nullptr);

    void set_rounds(const std::deque<RecentRound>& rounds);
    const std::deque<RecentRound>& rounds() const { return rounds_; }

    // The dots' colours, also used by the window's legend.
    static QColor level_colour(Level level);
    static QColor winning_line_colour() { return {0x20, 0x90, 0x30}; }

    QSize sizeHint() const override { return {640, 280}; }
    QSize minimumSizeHint() const override { return {320, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::deque<RecentRound> rounds_;
};

}  // namespace velvaro
