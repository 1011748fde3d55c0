/*
 * Shows the scores of a finished round, the match's history, its winner and a message, and offers
 * the menu for what comes next. The public calls only store texts and flags in the screen and ask
 * for a repaint; the canvas reads those fields whenever it paints. Positions are given in a fixed
 * logical size and mapped to the window through one transform, which to_window shares. Menu
 * choices leave as signals, and nothing here changes the match.
 */
#include "match/score_screen.h"

#include <QAction>
#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "table/colours.h"

namespace velvaro {

namespace {

// A round's two scores add up to this, so show_round needs only the computer's points.
constexpr int kPointsTotal = 120;
// Indexed by side - 1: side 1 is the human, side 2 the computer. points_ has the same order.
const char* const kNames[2] = {"You", "Computer"};

// The size is kept at 1 or more because Qt does not accept a pixel size of 0, which a very small
// window would otherwise round to.
QFont font_at(double pixels, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setBold(bold);
    return f;
}

}  // namespace

// The smaller of the two ratios is used, so the whole logical screen fits undistorted, and the
// space left over is halved to centre it. An area twice kWidth wide and kHeight high gives s =
// min(2, 1) = 1 and a left margin of kWidth / 2. Translating before scaling keeps the margins in
// window pixels.
QTransform logical_to_area(QSizeF area) {
    const double s = std::min(area.width() / score_layout::kWidth, area.height() / score_layout::kHeight);
    QTransform t;
    t.translate((area.width() - score_layout::kWidth * s) / 2, (area.height() - score_layout::kHeight * s) / 2);
    t.scale(s, s);
    return t;
}

// The drawing area under the menu bar. Boxes are filled through the logical
// transform; text is laid out at the window's own pixel size so that it is
// rendered sharp rather than scaled.
class ScoreScreen::Canvas : public QWidget {
public:
    explicit Canvas(ScoreScreen& screen) : QWidget(&screen), screen_(screen) {
        // The whole area is painted, margins included.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QTransform transform() const { return logical_to_area(QSizeF(size())); }

protected:
    void paintEvent(QPaintEvent*) override {
        namespace L = score_layout;
        QPainter p(this);
        // Must come first and cover everything: with WA_OpaquePaintEvent Qt does not clear the
        // area, so old pixels would stay in the margins.
        p.fillRect(rect(), QColor(kScoreGround));
        const QTransform t = transform();
        // One factor serves for both directions, because logical_to_area scales them equally.
        const double scale = t.m11();

        // A label: its box filled, its text top-aligned as on a label.
        auto text = [&](const QRectF& box, const QString& s, double points, bool bold, QRgb colour,
                        int align) {
            // The painter itself stays unscaled. The font takes the scale here and the box takes
            // it through mapRect, so both must come from the same transform.
            p.setFont(font_at(L::font_units(points) * scale, bold));
            p.setPen(QColor(colour));
            p.drawText(t.mapRect(box), align | Qt::AlignTop | Qt::TextDontClip, s);
        };
        auto label = [&](const QRectF& box, QRgb back, const QString& s, double points, bool bold,
                         QRgb colour) {
            p.fillRect(t.mapRect(box), QColor(back));
            text(box, s, points, bold, colour, Qt::AlignHCenter);
        };

        label(L::title_box(), kPaleYellow, screen_.title_, 18, true, kDarkRed);
        // False until the first show_round. clear_match does not reset it, so the last names and
        // points stay on view.
        if (screen_.names_shown_) {
            for (int side = 1; side <= 2; ++side) {
                label(L::name_box(side), kRed, QString::fromLatin1(kNames[side - 1]), 12, true, kWhite);
                label(L::points_box(side), kPaleYellow, screen_.points_[side - 1], 12, true, kBlack);
            }
        }
        // The history's box is the ground's own green; a line longer than the
        // box runs on over the green rather than being cut.
        if (screen_.history_visible_)
            text(L::history_box(), screen_.history_lines().join(QLatin1Char('\n')), 12, false, kYellow,
                 Qt::AlignLeft);
        if (!screen_.winner_.isEmpty())
            text(QRectF(L::winner_spot(), QSizeF(L::kWidth - L::winner_spot().x(), 30)), screen_.winner_, 15,
                 false, kBlack, Qt::AlignLeft);
        if (!screen_.message_.isEmpty())
            text(L::message_box(), screen_.message_, 12, true, kBlack, Qt::AlignHCenter);
    }

private:
    ScoreScreen& screen_;
};

ScoreScreen::ScoreScreen(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Orsolab - Velvaro"));
    setWindowState(Qt::WindowMaximized);

    canvas_ = new Canvas(*this);
    setCentralWidget(canvas_);

    QMenu* game = menuBar()->addMenu(QStringLiteral("&Game"));
    repeat_ = game->addAction(QStringLiteral("Repeat the last hand"));
    new_game_ = game->addAction(QStringLiteral("New game"));
    continue_ = game->addAction(QStringLiteral("Continue"));
    quit_ = menuBar()->addAction(QStringLiteral("&Quit"));
    // Each action is only passed on as a signal; the receiver decides what happens to the match
    // and calls back with what to show.
    connect(repeat_, &QAction::triggered, this, &ScoreScreen::repeat_requested);
    connect(new_game_, &QAction::triggered, this, &ScoreScreen::new_game_requested);
    connect(continue_, &QAction::triggered, this, &ScoreScreen::continue_requested);
    connect(quit_, &QAction::triggered, this, &ScoreScreen::quit_requested);
}

ScoreScreen::~ScoreScreen() = default;

// Puts a recorded round on the screen. For a drawn round history_rebuilt is false, and both the
// history text and its visibility stay as they were.
void ScoreScreen::show_round(const QString& round_name, int computer_points, const RoundOutcome& outcome,
                             bool winner_line) {
    title_ = QStringLiteral("SCORES  ") + round_name;
    // With 48 points for the computer the human gets 120 - 48 = 72.
    points_[0] = QString::number(kPointsTotal - computer_points);
    points_[1] = QString::number(computer_points);
    names_shown_ = true;
    if (outcome.history_rebuilt) {
        history_ = QString::fromStdString(outcome.history);
        history_visible_ = true;
    }
    // There are three cases: without winner_line the old winner is erased, with it and a decided
    // match the winner is written, and with it but no winner the text already there stays.
    if (!winner_line)
        winner_.clear();
    else if (outcome.match_winner)
        winner_ = QString::fromStdString(winner_line_text(*outcome.match_winner));
    message_.clear();
    set_continue_enabled(outcome.continue_enabled);
    canvas_->update();
}

// Empties the history, winner and message only. The title, the points and Continue's state keep
// their values until they are set again.
void ScoreScreen::clear_match() {
    history_.clear();
    winner_.clear();
    message_.clear();
    canvas_->update();
}

// The message stays until the next show_round or clear_match, or until an empty text replaces it.
void ScoreScreen::show_message(const QString& text) {
    message_ = text;
    canvas_->update();
}

void ScoreScreen::set_continue_enabled(bool enabled) { continue_->setEnabled(enabled); }

bool ScoreScreen::continue_enabled() const { return continue_->isEnabled(); }

// The empty case is handled apart because splitting an empty string gives one empty line, not
// none. A history such as "\r-You       72/ 48" gives an empty first line and then the result, so
// the first row of the box is blank.
QStringList ScoreScreen::history_lines() const {
    if (history_.isEmpty()) return {};
    return history_.split(QLatin1Char('\r'));
}

// The transform is relative to the canvas, so the canvas's own position in the window, below the
// menu bar, is added.
QRectF ScoreScreen::to_window(const QRectF& logical) const {
    return canvas_->transform().mapRect(logical).translated(canvas_->geometry().topLeft());
}

// Closing the window asks for the same thing as the Quit action, through the same signal.
void ScoreScreen::closeEvent(QCloseEvent* event) {
    event->accept();
    emit quit_requested();
}

}  // namespace velvaro
