/*
 * Shows the player's statistics as a table, one column per level and one row per figure, above a
 * chart of recent rounds with its legend. The constructor builds the whole window and keeps a
 * pointer to each value label, indexed by level and figure. After that refresh alone writes the
 * numbers, once at the end of construction and then whenever the keeper signals a change. The
 * window holds no figures of its own: it reads them through a reference to the keeper, which must
 * outlive it. A reset goes to the keeper once confirmed.
 */
#include "ui/statistics_window.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "match/match_texts.h"
#include "ui/points_chart.h"
#include "statistics/statistics_keeper.h"

namespace velvaro {

namespace {

using Figure = StatisticsWindow::Figure;

// The rows' captions, grouped: the matches, the rounds, the hints, the reviews.
QString caption(Figure figure) {
    // There is no default case, so a compiler that checks switches over enums can point out a
    // figure added without a caption. The empty string below is returned only for a value outside
    // the cases.
    switch (figure) {
    case Figure::matches_played: return StatisticsWindow::tr("Matches played");
    case Figure::matches_won: return StatisticsWindow::tr("Matches won");
    case Figure::matches_lost: return StatisticsWindow::tr("Matches lost");
    case Figure::current_streak: return StatisticsWindow::tr("Current winning streak");
    case Figure::longest_streak: return StatisticsWindow::tr("Longest winning streak");
    case Figure::rounds_played: return StatisticsWindow::tr("Rounds played");
    case Figure::rounds_won: return StatisticsWindow::tr("Rounds won");
    case Figure::rounds_lost: return StatisticsWindow::tr("Rounds lost");
    case Figure::rounds_drawn: return StatisticsWindow::tr("Rounds drawn");
    case Figure::average_points: return StatisticsWindow::tr("Average points a round");
    case Figure::best_round: return StatisticsWindow::tr("Best round");
    case Figure::hints_used: return StatisticsWindow::tr("Hints used");
    case Figure::review_average_loss: return StatisticsWindow::tr("Reviews: average loss a card");
    case Figure::review_doubtful: return StatisticsWindow::tr("Reviews: doubtful cards");
    case Figure::review_mistakes: return StatisticsWindow::tr("Reviews: mistakes");
    case Figure::review_blunders: return StatisticsWindow::tr("Reviews: blunders");
    }
    return {};
}

// People are handled first because shown_opponent_level only takes a yes or no for expert; any
// other level passes false.
QString level_caption(Level level) {
    if (level == Level::people) return StatisticsWindow::tr("Against people");
    return shown_opponent_level(level == Level::expert);
}

// A coloured dot and a caption, for the chart's legend.
QLabel* legend_entry(const QColor& colour, const QString& text, QWidget* parent) {
    // The text is put into HTML, so it is escaped: a caption with "<" or "&" would otherwise be
    // read as markup.
    auto* label = new QLabel(
        QStringLiteral("<span style=\"color:%1\">\u25CF</span> %2").arg(colour.name(), text.toHtmlEscaped()), parent);
    label->setTextFormat(Qt::RichText);
    return label;
}

}  // namespace

StatisticsWindow::StatisticsWindow(StatisticsKeeper& keeper, QWidget* parent) : QDialog(parent), keeper_(keeper) {
    setWindowTitle(tr("Statistics"));

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(4);
    for (Level level : levels) {
        auto* header = new QLabel(QStringLiteral("<b>%1</b>").arg(level_caption(level).toHtmlEscaped()), this);
        // The level's number picks the column here and the first index of values_ below, so the
        // levels must count up from 0 and stay within that array. Column 0 is left for the
        // captions.
        grid->addWidget(header, 0, 1 + static_cast<int>(level), Qt::AlignRight);
    }
    // A little space between the groups of rows.
    int row = 1;
    for (int f = 0; f < figure_count; ++f) {
        const auto figure = static_cast<Figure>(f);
        // Each of these figures opens a group. The spacer takes the current row and moves row on,
        // so with row at 6 the gap is row 6 and the figure goes to row 7. Grid rows therefore do
        // not match figure numbers.
        if (figure == Figure::rounds_played || figure == Figure::hints_used || figure == Figure::review_average_loss)
            grid->setRowMinimumHeight(row++, 8);
        grid->addWidget(new QLabel(caption(figure), this), row, 0);
        for (Level level : levels) {
            auto* value = new QLabel(this);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The label's text is a bare number, so a screen reader gets its row and column as a
            // name, such as "Rounds won, Against people".
            value->setAccessibleName(QStringLiteral("%1, %2").arg(caption(figure), level_caption(level)));
            grid->addWidget(value, row, 1 + static_cast<int>(level));
            values_[static_cast<int>(level)][f] = value;
        }
        ++row;
    }
    layout->addLayout(grid);
    layout->addSpacing(12);

    auto* chart_title = new QLabel(
        QStringLiteral("<b>%1</b>").arg(tr("Your points in the last %1 rounds").arg(Statistics::recent_limit)), this);
    layout->addWidget(chart_title);
    chart_ = new PointsChart(this);
    // The chart has the only stretch factor in this layout, so it takes the extra height when the
    // window grows.
    layout->addWidget(chart_, 1);
    auto* legend = new QHBoxLayout;
    for (Level level : charted_levels)
        legend->addWidget(legend_entry(PointsChart::level_colour(level), level_caption(level), this));
    // The sample dashes take their colour from the chart itself, so the legend keeps matching the
    // line drawn there.
    auto* line = new QLabel(QStringLiteral("<span style=\"color:%1\"><b>\u2012 \u2012 \u2012</b></span> %2")
                                .arg(PointsChart::winning_line_colour().name(),
                                     tr("60 points: more takes the round").toHtmlEscaped()),
                            this);
    line->setTextFormat(Qt::RichText);
    legend->addSpacing(12);
    legend->addWidget(line);
    legend->addStretch(1);
    layout->addLayout(legend);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* reset = buttons->addButton(tr("&Reset"), QDialogButtonBox::ResetRole);
    QPushButton* close_button = buttons->addButton(QDialogButtonBox::Close);
    connect(reset, &QPushButton::clicked, this, &StatisticsWindow::ask_to_reset);
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(&keeper_, &StatisticsKeeper::changed, this, &StatisticsWindow::refresh);
    // This must come after the loops and the chart's creation, since refresh uses every label
    // pointer and chart_ without checking them.
    refresh();
}

QString StatisticsWindow::text_of(const LevelFigures& figures, Figure figure) {
    const MatchFigures& m = figures.matches;
    const RoundFigures& r = figures.rounds;
    // A default QLocale follows the application's default locale, which decides the decimal mark
    // and digit grouping.
    const QLocale locale;
    switch (figure) {
    case Figure::matches_played: return locale.toString(m.played);
    case Figure::matches_won: return locale.toString(m.won);
    case Figure::matches_lost: return locale.toString(m.lost);
    case Figure::current_streak: return locale.toString(m.current_streak);
    case Figure::longest_streak: return locale.toString(m.longest_streak);
    case Figure::rounds_played: return locale.toString(r.played);
    case Figure::rounds_won: return locale.toString(r.won);
    case Figure::rounds_lost: return locale.toString(r.lost);
    case Figure::rounds_drawn: return locale.toString(r.drawn);
    // Before the first round there is no average and no best round.
    case Figure::average_points:
        return r.played == 0 ? QStringLiteral("\u2013") : locale.toString(figures.average_points(), 'f', 1);
    case Figure::best_round: return r.played == 0 ? QStringLiteral("\u2013") : locale.toString(r.best);
    case Figure::hints_used: return locale.toString(figures.hints_used);
    // The loss in points of chance in a hundred, as the review window shows chances.
    case Figure::review_average_loss:
        // Without a reviewed decision there is nothing to average, so a dash is shown. Otherwise
        // the loss is a fraction: 0.034 becomes 3.4 and reads "3.4 %" where the decimal mark is a
        // point.
        return figures.reviews.decisions == 0
                   ? QStringLiteral("\u2013")
                   : locale.toString(figures.reviews.average_loss() * 100, 'f', 1) + QStringLiteral(" %");
    case Figure::review_doubtful: return locale.toString(figures.reviews.doubtful);
    case Figure::review_mistakes: return locale.toString(figures.reviews.mistakes);
    case Figure::review_blunders: return locale.toString(figures.reviews.blunders);
    }
    return {};
}

// Reads back the label's text, so it gives what is on screen since the last refresh, not a fresh
// figure from the keeper.
QString StatisticsWindow::shown(Level level, Figure figure) const {
    return values_[static_cast<int>(level)][static_cast<int>(figure)]->text();
}

void StatisticsWindow::refresh() {
    const Statistics& statistics = keeper_.statistics();
    for (Level level : levels)
        for (int f = 0; f < figure_count; ++f)
            values_[static_cast<int>(level)][f]->setText(text_of(statistics.figures(level), static_cast<Figure>(f)));
    chart_->set_rounds(statistics.recent());
}

void StatisticsWindow::ask_to_reset() {
    // When confirm_reset is set it replaces the message box: its answer is taken at once and no
    // box is created.
    if (confirm_reset) {
        if (confirm_reset(this)) keeper_.reset();
        return;
    }
    // The box does not block this function, so Reset can be asked for again while it is open; the
    // existing box is then raised instead of a second one being made.
    if (question_) return question_->raise();
    question_ = new QMessageBox(QMessageBox::Question, tr("Reset the statistics"),
                                tr("Forget every figure and the chart, for both opponent levels? "
                                   "This cannot be undone."),
                                QMessageBox::Yes | QMessageBox::No, this);
    // Enter pressed without thinking then keeps the statistics.
    question_->setDefaultButton(QMessageBox::No);
    question_->setAttribute(Qt::WA_DeleteOnClose);
    connect(question_, &QMessageBox::finished, this, [this](int answer) {
        // The box deletes itself on closing, so the pointer is cleared first; otherwise the next
        // request would raise a box that is gone. Any answer but Yes leaves the figures alone.
        question_ = nullptr;
        if (answer == QMessageBox::Yes) keeper_.reset();
    });
    question_->open();
}

}  // namespace velvaro
