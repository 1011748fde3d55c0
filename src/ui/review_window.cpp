/*
 * Shows a played round hand by hand and has its chances worked out on another thread. The cards
 * come from record_ and are filled in at once by retranslate(); start() launches review_round(),
 * the watcher calls finished() in the window's thread, and fill() adds the findings. The running
 * review reaches back into the window through stop_ and progress_, so the window must outlive it.
 * The table's current row is the one record of the chosen hand: a click on the curve moves it, and
 * its change signal updates the curve and the replay button.
 */
#include "table/table_seats.h"
#include "ui/review_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

#include "match/match_texts.h"
#include "ui/review_curve.h"
#include "table/card_names.h"

namespace velvaro {

namespace {

// The order must match the header labels in retranslate(); kColumns, being last, is their count.
enum Column { kHand, kDeck, kYou, kComputer, kOptions, kLoss, kMark, kDraws, kColumns };

QString percent(double v) { return QStringLiteral("%1 %").arg(QLocale().toString(std::lround(v * 100))); }

// The sign is taken after rounding, so 0.004 gives "0 %" with no sign, and -0.126 gives a minus
// and "13 %". labs() keeps the number from bringing a second minus.
QString signed_percent(double v) {
    const long n = std::lround(v * 100);
    return (n > 0   ? QStringLiteral("+")
            : n < 0 ? QStringLiteral("\u2212")
                    : QString()) +
           QStringLiteral("%1 %").arg(QLocale().toString(std::labs(n)));
}

// A luck with its noise, the standard error of the difference of two
// chances that are means over samples.
QString luck_text(double luck, double noise) {
    //: %1 is a luck such as "+3 %", %2 its noise such as "2 %".
    return ReviewWindow::tr("%1 \u00b1 %2").arg(signed_percent(luck), percent(noise));
}

QString mark_text(Mark m) {
    switch (m) {
    case Mark::doubtful: return ReviewWindow::tr("doubtful");
    case Mark::mistake: return ReviewWindow::tr("mistake");
    case Mark::blunder: return ReviewWindow::tr("blunder");
    case Mark::none: break;
    }
    return {};
}

}  // namespace

ReviewWindow::ReviewWindow(RoundRecord record, ReviewSettings settings, QWidget* parent)
    : QDialog(parent), record_(std::move(record)), settings_(settings) {
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(this);
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Making the text selectable sets a focus policy of its own, so this must come after it for
    // Tab to reach the summary.
    summary_->setFocusPolicy(Qt::TabFocus);
    curve_ = new ReviewCurve(this);
    hands_ = new QTableWidget(RoundState::kTricks, kColumns, this);
    hands_->setSelectionBehavior(QAbstractItemView::SelectRows);
    hands_->setSelectionMode(QAbstractItemView::SingleSelection);
    hands_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    hands_->verticalHeader()->hide();
    hands_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The options column takes the width the others leave, as its text is the longest.
    hands_->horizontalHeader()->setSectionResizeMode(kOptions, QHeaderView::Stretch);
    hands_->setWordWrap(false);

    progress_ = new QProgressBar(this);
    status_ = new QLabel(this);
    cancel_ = new QPushButton(this);
    replay_ = new QPushButton(this);
    close_ = new QPushButton(this);
    replay_->setEnabled(false);

    layout->addWidget(title_);
    layout->addWidget(summary_);
    layout->addWidget(curve_, 2);
    layout->addWidget(hands_, 3);
    auto* work = new QHBoxLayout;
    work->addWidget(status_);
    work->addWidget(progress_, 1);
    work->addWidget(cancel_);
    layout->addLayout(work);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(replay_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    layout->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &ReviewWindow::cancel);
    connect(close_, &QPushButton::clicked, this, &ReviewWindow::reject);
    connect(replay_, &QPushButton::clicked, this, [this] {
        if (current_trick() > 0) emit replay_requested(current_trick());
    });
    // The row is -1 when no cell is current: the curve then gets 0, its value for no hand, and
    // replay is switched off.
    connect(hands_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        curve_->set_current_hand(row + 1);
        replay_->setEnabled(row >= 0);
    });
    connect(curve_, &ReviewCurve::hand_clicked, this, &ReviewWindow::choose_hand);
    // Connected before start() gives the watcher a future, so the end of a quick review is not
    // missed.
    connect(&watcher_, &QFutureWatcher<std::optional<RoundReview>>::finished, this, &ReviewWindow::finished);

    // The hands as they were played are known at once; the chances follow.
    for (int row = 0; row < RoundState::kTricks; ++row)
        for (int column = 0; column < kColumns; ++column) hands_->setItem(row, column, new QTableWidgetItem);
    // retranslate() and fill() write through item(), which is null for a cell never given one, so
    // the items have to exist by now.
    retranslate();
    hands_->setFocus();
}

// The running review uses stop_ and progress_, both members of this window. Asking it to stop is
// not enough: they must not go before it has returned.
ReviewWindow::~ReviewWindow() {
    stop_ = true;
    watcher_.waitForFinished();
}

void ReviewWindow::start() {
    // Does nothing while a review is running, nor for a record that lacks any of the round's
    // cards.
    if (working() || record_.plays.size() != static_cast<std::size_t>(kCards)) return;
    stop_ = false;
    cancelled_ = false;
    review_.reset();
    // An empty range shows a busy bar until the first progress call brings a total.
    progress_->setRange(0, 0);
    progress_->setValue(0);
    progress_->show();
    cancel_->show();
    cancel_->setEnabled(true);
    status_->setText(tr("Reviewing the round\u2026"));
    // The progress comes back to the window's thread; a call queued to a
    // window already gone is dropped with it.
    ReviewControl control;
    // The review sees the flag itself, not a copy, which is how cancel() and the destructor reach
    // it once it runs.
    control.cancel = &stop_;
    control.progress = [this](int done, int total) {
        QMetaObject::invokeMethod(
            progress_,
            [bar = progress_, done, total] {
                bar->setRange(0, total);
                bar->setValue(done);
            },
            Qt::QueuedConnection);
    };
    // The record and settings are copied, so the other thread never reads the window's own.
    // control is copied too, but what it holds still points into the window.
    watcher_.setFuture(QtConcurrent::run([record = record_, settings = settings_, control] {
        return review_round(record, TableSeats::you, settings, control);
    }));
}

// Only asks the review to stop and returns at once. The button stays greyed until finished() hides
// it.
void ReviewWindow::cancel() {
    if (!working()) return;
    stop_ = true;
    cancelled_ = true;
    cancel_->setEnabled(false);
}

// The Close button and Escape both end here. The dialog closes without waiting for the review to
// stop.
void ReviewWindow::reject() {
    cancel();
    QDialog::reject();
}

void ReviewWindow::finished() {
    // Empty when the review gave up. If it completed before noticing the cancel, the result is
    // there and is shown all the same.
    review_ = watcher_.result();
    cancel_->hide();
    progress_->hide();
    if (!review_) {
        cancelled_ = true;
    } else {
        // Filled before the signal goes out, so whoever hears reviewed finds the summary and the
        // table complete.
        fill();
        emit reviewed();
    }
    retranslate();
}

// With no row chosen currentRow() is -1, so this gives 0, which the replay button's handler
// ignores.
int ReviewWindow::current_trick() const { return hands_->currentRow() + 1; }

void ReviewWindow::choose_hand(int hand) {
    if (hand < 1 || hand > RoundState::kTricks) return;
    // Moving the current cell raises currentCellChanged, which marks the hand on the curve;
    // nothing else needs telling.
    hands_->setCurrentCell(hand - 1, kOptions);
}

QString ReviewWindow::summary_text() const { return summary_->text(); }

void ReviewWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

// The texts that depend on the language, and the table's cells.
void ReviewWindow::retranslate() {
    setWindowTitle(tr("Review of the round"));
    cancel_->setText(tr("Cancel"));
    replay_->setText(tr("&Play it again from here"));
    replay_->setToolTip(
        tr("Plays the rest of the round again from the hand chosen, with the same cards, "
           "against the same computer player"));
    close_->setText(tr("Close"));
    progress_->setAccessibleName(tr("Progress of the review"));
    hands_->setAccessibleName(tr("The hands of the round"));
    summary_->setAccessibleName(tr("Summary of the review"));
    hands_->setHorizontalHeaderLabels({tr("Hand"), tr("Deck"), tr("You"), tr("Computer"),
                                       tr("Your cards and their chances of taking the round"), tr("Loss"), tr("Mark"),
                                       tr("Draws")});
    // The round as played, from the record.
    const RoundState end = replay(record_, Moment{static_cast<int>(record_.plays.size()), true});
    const int mine = end.points(TableSeats::you), theirs = end.points(TableSeats::across);
    title_->setText(QStringLiteral("<b>%1</b>")
                        .arg(tr("%1: you took %2 points, the computer %3")
                                 .arg(shown_round_name(record_.round))
                                 .arg(mine)
                                 .arg(theirs)));
    // The same words without the bold tags, so a screen reader doesn't speak the markup.
    title_->setAccessibleName(title_->text().remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>")));
    for (int row = 0; row < RoundState::kTricks; ++row) {
        // Each hand is two plays in a row: hand 4 is row 3, plays 6 and 7. A record that ends
        // early leaves the remaining rows blank.
        const int first = 2 * row;
        if (first + 1 >= static_cast<int>(record_.plays.size())) break;
        const RoundState start = replay(record_, Moment{first, true});
        const PlayedCard a = record_.plays[static_cast<std::size_t>(first)],
                         b = record_.plays[static_cast<std::size_t>(first + 1)];
        // Either side may have led, so the cards are sorted into columns by who played them, not
        // by order.
        const int human = a.side == TableSeats::you ? a.card : b.card;
        const int computer = a.side == TableSeats::you ? b.card : a.card;
        // Replayed with false and resolved here, because it is resolve() that returns who takes
        // the hand.
        RoundState after = replay(record_, Moment{first + 2, false});
        const Seat winner = after.resolve();
        const auto card_cell = [&](Seat s, int card) {
            QString text = card_name(card);
            // The leader is read from the state before the hand. One who leads and also takes it
            // gets both notes.
            if (start.leader() == s) text = tr("%1 (led)").arg(text);
            if (winner == s) text = tr("%1, takes").arg(text);
            return text;
        };
        hands_->item(row, kHand)->setText(QString::number(row + 1));
        hands_->item(row, kDeck)->setText(QString::number(start.deck_left()));
        hands_->item(row, kYou)->setText(card_cell(TableSeats::you, human));
        hands_->item(row, kComputer)->setText(card_cell(TableSeats::across, computer));
    }
    // With a review at hand its sentences are built again in the new language, which also rewrites
    // the summary.
    if (review_) fill();
    else summary_->setText(cancelled_ ? tr("Review cancelled.") : QString());
    status_->setText(working() ? tr("Reviewing the round\u2026") : QString());
}

// The review's findings into the summary, the curve and the table.
void ReviewWindow::fill() {
    const RoundReview& r = *review_;
    curve_->set_review(&r);
    const auto counts = r.mark_counts();
    // The first entry of luck is the deal and the rest are draws, so the draws' share is the total
    // less the deal: a deal of +3 % in a total of +1 % leaves -2 %.
    const double deal = r.luck.front().luck();
    // The first arg() call fills %1 to %4 together; the three after it take the lowest marker
    // left, %5 to %7 in turn.
    summary_->setText(tr("Luck: the deal %1, the draws %2, in all %3. Your loss a card: %4 on average; "
                         "doubtful %5, mistakes %6, blunders %7.")
                          .arg(luck_text(deal, r.deal_noise()), luck_text(r.total_luck() - deal, r.draws_noise()),
                               luck_text(r.total_luck(), r.total_noise()), percent(r.average_loss()))
                          .arg(counts[static_cast<int>(Mark::doubtful)])
                          .arg(counts[static_cast<int>(Mark::mistake)])
                          .arg(counts[static_cast<int>(Mark::blunder)]));
    for (int row = 0; row < RoundState::kTricks; ++row) {
        QStringList options;
        QString loss, mark;
        QColor colour;
        for (const ReviewedDecision& d : r.decisions) {
            if (d.hand != row + 1) continue;
            for (const CardChance& o : d.options) {
                QString text = tr("%1 %2").arg(card_name(o.card), percent(o.win));
                if (o.card == d.played) text = tr("%1 (played)").arg(text);
                options << text;
            }
            // The note goes on the hand's last option but speaks for the whole decision. last()
            // needs a non-empty list, so an exact decision must come with options.
            if (d.exact) options.last() += tr(", exact");
            // A loss that rounds to nothing is left out: 0.004 gives a blank cell, 0.006 gives "1
            // %".
            loss = std::lround(d.loss * 100) > 0 ? percent(d.loss) : QString();
            mark = mark_text(d.mark);
            colour = d.mark == Mark::none ? QColor() : ReviewCurve::mark_colour(d.mark);
        }
        if (options.isEmpty()) options << tr("no choice");
        hands_->item(row, kOptions)->setText(options.join(QStringLiteral(";  ")));
        // In full when the column is too narrow for it.
        hands_->item(row, kOptions)->setToolTip(options.join(QStringLiteral("\n")));
        // Blank texts are written too, since fill() runs again on a language change and must
        // replace whatever the cell held.
        hands_->item(row, kLoss)->setText(loss);
        hands_->item(row, kMark)->setText(mark);
        // An invalid colour stands for no mark; the empty brush gives the cell its normal
        // background back.
        hands_->item(row, kMark)->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
        // Entry 0 is the deal, so the draws of hand 1 are entry 1. Hands after 17, or beyond the
        // entries there are, get a blank cell.
        const bool draws = row + 1 <= 17 && static_cast<std::size_t>(row + 1) < r.luck.size();
        const LuckEvent* luck = draws ? &r.luck[static_cast<std::size_t>(row + 1)] : nullptr;
        hands_->item(row, kDraws)->setText(luck ? luck_text(luck->luck(), luck->error) : QString());
    }
}

}  // namespace velvaro
