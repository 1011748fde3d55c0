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
class QMessageBox;

namespace velvaro {

class PointsChart;
class StatisticsKeeper;

class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    // The figures, one row each, in the order shown.
    enum class Figure {
        matches_played,
        matches_won,
        matches_lost,
        current_streak,
        longest_streak,
        rounds_played,
        rounds_won,
        rounds_lost,
        rounds_drawn,
        average_points,
        best_round,
        hints_used,
        review_average_loss,
        review_doubtful,
        review_mistakes,
        review_blunders,
    };
    static constexpr int figure_count = 16;

    explicit StatisticsWindow(StatisticsKeeper& keeper, QWidget* parent = nullptr);

    // The text shown for a figure, as the player reads it.
    QString shown(Level level, Figure figure) const;
    PointsChart& chart() { return *chart_; }

    // Reset asks the player first, in a question box that waits without a
    // loop of its own (the game goes on, Quit still quits); Yes forgets
    // everything. A test may answer for the player here instead.
    std::function<bool(QWidget*)> confirm_reset;
    void ask_to_reset();
    // The question while it is asked, else null.
    QMessageBox* reset_question() const { return question_; }

private:
    void refresh();
    static QString text_of(const LevelFigures& figures, Figure figure);

    StatisticsKeeper& keeper_;
    QLabel* values_[levels.size()][figure_count] = {};
    PointsChart* chart_ = nullptr;
    QMessageBox* question_ = nullptr;
};

}  // namespace velvaro
