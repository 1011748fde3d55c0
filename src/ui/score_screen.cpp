#include "table/table_seats.h"
#include "ui/score_screen.h"

#include "match/match_texts.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidget>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "table/colours.h"

namespace velvaro {

namespace {

// The two sides' points add up to this, so one side's follow from the other's: 48 for the computer
// leaves 72 for the player.
constexpr int kPointsTotal = 120;
// Indexed by side - 1: side 1 is the player, side 2 the computer. They go through
// shown_player_name() before being shown.
const char* const kNames[2] = {"You", "Computer"};

// Qt wants a whole pixel size above zero, so a very small window still gets 1.
QFont font_at(double pixels, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setBold(bold);
    return f;
}

}  // namespace

// Takes the smaller of the two ratios, so the whole layout fits undistorted, and centres it. An
// area twice the logical width and three times the height gives a scale of 2 and half a logical
// height of margin above and below.
QTransform logical_to_area(QSizeF area) {
    const double s = std::min(area.width() / score_layout::kWidth, area.height() / score_layout::kHeight);
    QTransform t;
    // Set before the scale, so the margins count in the area's own pixels and are not scaled
    // themselves.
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

    // The buttons share the bottom row, each as wide as the row allows.
    void place_buttons() {
        const QList<QPushButton*>& buttons = screen_.buttons_;
        if (buttons.isEmpty()) return;
        const QRect row = transform().mapRect(score_layout::button_row()).toAlignedRect();
        const int gap = 8;
        const int count = static_cast<int>(buttons.size());
        const int width = (row.width() - gap * (count - 1)) / count;
        for (qsizetype i = 0; i < buttons.size(); ++i)
            buttons[i]->setGeometry(row.left() + static_cast<int>(i) * (width + gap), row.top(), width, row.height());
    }

protected:
    void resizeEvent(QResizeEvent*) override { place_buttons(); }
    void paintEvent(QPaintEvent*) override {
        namespace L = score_layout;
        QPainter p(this);
        p.fillRect(rect(), QColor(kScoreGround));
        const QTransform t = transform();
        const double scale = t.m11();

        // A label: its box filled, its text top-aligned as on a label.
        auto text = [&](const QRectF& box, const QString& s, double points, bool bold, QRgb colour, int align) {
            p.setFont(font_at(L::font_units(points) * scale, bold));
            p.setPen(QColor(colour));
            p.drawText(t.mapRect(box), align | Qt::AlignTop | Qt::TextDontClip, s);
        };
        auto label = [&](const QRectF& box, QRgb back, const QString& s, double points, bool bold, QRgb colour) {
            p.fillRect(t.mapRect(box), QColor(back));
            text(box, s, points, bold, colour, Qt::AlignHCenter);
        };

        label(L::title_box(), kPaleYellow, screen_.title_text(), 18, true, kDarkRed);
        if (screen_.names_shown_) {
            for (int side = 1; side <= 2; ++side) {
                label(L::name_box(side), kRed, screen_.side_name(side), 12, true, kWhite);
                label(L::points_box(side), kPaleYellow, screen_.points_[side - 1], 12, true, kBlack);
            }
        }
        // The history's box is the ground's own green; a line longer than the
        // box runs on over the green rather than being cut.
        if (screen_.history_visible_)
            text(L::history_box(), screen_.history_lines().join(QLatin1Char('\n')), 12, false, kYellow, Qt::AlignLeft);
        if (screen_.match_score_)
            text(L::match_score_box(), screen_.match_score_text(), 12, true, kBlack, Qt::AlignLeft);
        if (screen_.winner_) text(L::winner_box(), screen_.winner_line(), 15, false, kBlack, Qt::AlignLeft);
        if (!screen_.message_.isEmpty()) text(L::message_box(), screen_.message_, 12, true, kBlack, Qt::AlignHCenter);
    }

private:
    // Read at each paint, so a change in the screen's state needs only an update() to be seen.
    ScoreScreen& screen_;
};

ScoreScreen::ScoreScreen(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Orsolab - Velvaro"));
    setWindowState(Qt::WindowMaximized);

    canvas_ = new Canvas(*this);
    // The screen is painted: a screen reader reads it from the drawing
    // area's name (the title) and description (the rest), which it gets as
    // soon as the screen is shown.
    canvas_->setFocusPolicy(Qt::StrongFocus);
    setCentralWidget(canvas_);

    game_menu_ = menuBar()->addMenu(QString());
    repeat_ = game_menu_->addAction(QString());
    new_game_ = game_menu_->addAction(QString());
    continue_ = game_menu_->addAction(QString());
    review_ = menuBar()->addAction(QString());
    quit_ = menuBar()->addAction(QString());
    // One key each, as well as the menu's own access keys.
    repeat_->setShortcut(QKeySequence(Qt::Key_R));
    new_game_->setShortcut(QKeySequence(Qt::Key_N));
    continue_->setShortcut(QKeySequence(Qt::Key_C));
    review_->setShortcut(QKeySequence(Qt::Key_V));
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (QAction* action : {continue_, new_game_, repeat_, review_, quit_}) {
        // The match's actions as buttons too, along the bottom, each with its key in sight.
        auto* button = new QPushButton(canvas_);
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        buttons_ << button;
    }
    retranslate();
    canvas_->place_buttons();
    shown_changed();
    connect(repeat_, &QAction::triggered, this, &ScoreScreen::repeat_requested);
    connect(new_game_, &QAction::triggered, this, &ScoreScreen::new_game_requested);
    connect(continue_, &QAction::triggered, this, &ScoreScreen::continue_requested);
    connect(quit_, &QAction::triggered, this, &ScoreScreen::quit_requested);
    connect(review_, &QAction::triggered, this, &ScoreScreen::review_requested);
}

ScoreScreen::~ScoreScreen() = default;

void ScoreScreen::show_round(int round_no, int computer_points, const RoundOutcome& outcome, bool winner_line) {
    round_no_ = round_no;
    points_[0] = QString::number(kPointsTotal - computer_points);
    points_[1] = QString::number(computer_points);
    names_shown_ = true;
    if (outcome.history_rebuilt) {
        history_ = outcome.history;
        history_visible_ = true;
    }
    if (!winner_line) winner_.reset();
    else if (outcome.match_winner) winner_ = outcome.match_winner;
    message_.clear();
    set_continue_enabled(outcome.continue_enabled);
    shown_changed();
}

void ScoreScreen::show_given_up(int round_no, int human_points, int computer_points, const RoundOutcome& outcome,
                                const QString& why) {
    round_no_ = round_no;
    points_[0] = QString::number(human_points);
    points_[1] = QString::number(computer_points);
    names_shown_ = true;
    history_ = outcome.history;
    history_visible_ = true;
    winner_ = outcome.match_winner;
    message_ = why;
    set_continue_enabled(false);
    shown_changed();
}

void ScoreScreen::clear_match() {
    match_score_.reset();
    history_.clear();
    winner_.reset();
    message_.clear();
    shown_changed();
}

void ScoreScreen::show_message(const QString& text) {
    message_ = text;
    shown_changed();
}

// Round 0 stands for no round shown yet, so the title has no round name.
QString ScoreScreen::title_text() const {
    if (round_no_ == 0) return tr("SCORES");
    //: The title over the points; %1 is the round's name.
    return tr("SCORES  %1").arg(shown_round_name(round_no_));
}

// A name given for the other player takes the computer's place on side 2; winner_line() follows
// the same rule.
QString ScoreScreen::side_name(int side) const {
    if (side == 2 && !other_name_.isEmpty()) return other_name_;
    return shown_player_name(kNames[side - 1]);
}

QString ScoreScreen::winner_line() const {
    if (!winner_) return {};
    // The design's line is the computer's; a match against a person says
    // who won in plain words.
    if (!other_name_.isEmpty())
        return *winner_ == TableSeats::your_team ? tr("You are the winner") : tr("%1 is the winner").arg(other_name_);
    return shown_winner_line(*winner_);
}

void ScoreScreen::retranslate() {
    game_menu_->setTitle(tr("&Game"));
    repeat_->setText(tr("Repeat the last hand"));
    new_game_->setText(tr("New game"));
    continue_->setText(tr("Continue"));
    review_->setText(tr("Re&view"));
    quit_->setText(tr("&Quit"));
    // "Continue (C)": the action's words without their access mark, and its key.
    const QList<QAction*> actions = {continue_, new_game_, repeat_, review_, quit_};
    for (qsizetype i = 0; i < buttons_.size(); ++i) {
        QString words = actions[i]->text();
        words.remove(QLatin1Char('&'));
        //: A score screen button: the action, then its key.
        buttons_[i]->setText(tr("%1 (%2)").arg(words, actions[i]->shortcut().toString(QKeySequence::NativeText)));
        buttons_[i]->setEnabled(actions[i]->isEnabled());
    }
}

void ScoreScreen::set_match_score(int human, int computer) {
    match_score_ = std::pair{human, computer};
    shown_changed();
}

QString ScoreScreen::match_score_text() const {
    if (!match_score_) return {};
    //: The rounds each side took in the match: "Match: You 1 – 0 Computer".
    return tr("Match: %1 %2 – %3 %4")
        .arg(side_name(1))
        .arg(match_score_->first)
        .arg(match_score_->second)
        .arg(side_name(2));
}

void ScoreScreen::shown_changed() {
    QStringList lines;
    if (names_shown_)
        // A screen reader's line for one side: "You: 72".
        for (int side = 1; side <= 2; ++side) lines << tr("%1: %2").arg(side_name(side), points_[side - 1]);
    if (match_score_) lines << match_score_text();
    if (history_visible_)
        for (const QString& line : history_lines())
            if (!line.isEmpty()) lines << line;
    if (winner_) lines << winner_line();
    if (!message_.isEmpty()) lines << message_;
    // A screen reader speaks what changed when it is told.
    const auto tell = [this](QAccessible::Event what) {
        QAccessibleEvent event(canvas_, what);
        QAccessible::updateAccessibility(&event);
    };
    if (const QString name = title_text(); canvas_->accessibleName() != name) {
        canvas_->setAccessibleName(name);
        tell(QAccessible::NameChanged);
    }
    if (const QString text = lines.join(QLatin1Char('\n')); canvas_->accessibleDescription() != text) {
        canvas_->setAccessibleDescription(text);
        tell(QAccessible::DescriptionChanged);
    }
    canvas_->update();
}

void ScoreScreen::set_continue_enabled(bool enabled) { continue_->setEnabled(enabled); }

bool ScoreScreen::continue_enabled() const { return continue_->isEnabled(); }

QStringList ScoreScreen::history_lines() const {
    if (history_.empty()) return {};
    return shown_history(history_, other_name_).split(QLatin1Char('\r'));
}

// The transform gives canvas coordinates; the shift adds the canvas's place in the window, below
// the menu bar.
QRectF ScoreScreen::to_window(const QRectF& logical) const {
    return canvas_->transform().mapRect(logical).translated(canvas_->geometry().topLeft());
}

void ScoreScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The painted and spoken texts hold translated words, so they are renewed along with the
        // menu.
        shown_changed();
    }
    QMainWindow::changeEvent(event);
}

// The request to quit goes out in both cases. When closing has to be asked about, the event is
// ignored so that the window stays open while the receiver of the signal decides.
void ScoreScreen::closeEvent(QCloseEvent* event) {
    if (close_asks_) event->ignore();
    else event->accept();
    emit quit_requested();
}

}  // namespace velvaro
