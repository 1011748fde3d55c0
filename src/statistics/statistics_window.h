#pragma once
// The statistics window, opened from the menu bar: the figures for each
// opponent level side by side, the chart of the last rounds' points, and a
// Reset button that asks first. A dialog that does not block the table:
// Escape closes it.
#include <QDialog>
#include <functional>

#include "statistics/statistics.h"

class QGridLayout;
class QLabel;

namespace velvaro {

class PointsChart;
class StatisticsKeeper;

class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    // The figures, one row each, in the order shown.
    enum class Figure {
        matches_played, matches_won, matches_lost, current_streak, longest_streak,
        rounds_played, rounds_won, rounds_lost, rounds_drawn, average_points, best_round,
        hints_used,
    };
    static constexpr int figure_count = 12;

    explicit StatisticsWindow(StatisticsKeeper& keeper, QWidget* parent = nullptr);

    // The text shown for a figure, as the player reads it.
    QString shown(Level level, Figure figure) const;
    PointsChart& chart() { return *chart_; }

    // Asks the player before Reset forgets everything; tests answer for them.
    std::function<bool(QWidget*)> confirm_reset;
    void reset_clicked();

private:
    void refresh();
    static QString text_of(const LevelFigures& figures, Figure figure);

    StatisticsKeeper& keeper_;
    QLabel* values_[2][figure_count] = {};
    PointsChart* chart_ = nullptr;
};

}  // namespace velvaro
