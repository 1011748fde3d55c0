#pragma once
// The score screen: the window shown after every round with the round's name,
// both sides' card points, the match history and, once a match is decided,
// its winner. Its menu only asks for the match actions; whoever owns the
// match carries them out.
//
// Like the table, everything sits in an 800 by 600 logical space, scaled
// uniformly to the window's client area and centred in it, so the screen
// keeps its proportions and stays sharp at any size.
#include <QMainWindow>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QList>
#include <QStringList>
#include <QTransform>
#include <optional>
#include <string>

#include "match/match.h"

class QAction;
class QMenu;
class QPushButton;

namespace velvaro {

// The screen's places, in logical units.
namespace score_layout {
inline constexpr double kWidth = 800;
inline constexpr double kHeight = 600;

// The design client area the labels were first placed on, in pixels.
inline constexpr double kDesignWidth = 1024;
inline constexpr double kDesignHeight = 779.2;
inline constexpr double kUnitsPerDesignX = kWidth / kDesignWidth;
inline constexpr double kUnitsPerDesignY = kHeight / kDesignHeight;

// The title keeps its design height, 32.8 pixels.
inline constexpr double kTitleHeight = 32.8 * kUnitsPerDesignY;

// A font of p points is p * 96/72 design pixels high.
constexpr double font_units(double points) { return points * 96.0 / 72.0 * kUnitsPerDesignX; }

// The title across the top.
constexpr QRectF title_box() { return {20, 10, kWidth - 40, kTitleHeight}; }
// side 1 the human, 2 the computer: the name on red, the points under it.
constexpr QRectF name_box(int side) {
    return {20 + (kWidth * side) / 2 - kWidth / 2, kTitleHeight + 10, kWidth / 2 - 40, 26};
}
constexpr QRectF points_box(int side) {
    return {20 + (kWidth * side) / 2 - kWidth / 2, kTitleHeight + 40, kWidth / 2 - 40, 26};
}
// The history keeps its design place: 40, 120, 144 by 88.8 pixels.
constexpr QRectF history_box() {
    return {40 * kUnitsPerDesignX, 120 * kUnitsPerDesignY, 144 * kUnitsPerDesignX, 88.8 * kUnitsPerDesignY};
}
// Where the winner line starts (its text's top left); it runs to the right edge.
constexpr QPointF winner_spot() { return {250, 320}; }
constexpr QRectF winner_box() { return {winner_spot(), QSizeF(kWidth - winner_spot().x(), 30)}; }
// A line of its own for messages, near the bottom.
constexpr QRectF message_box() { return {20, 540, kWidth - 40, 30}; }
// The buttons of the match's actions, in a row along the bottom.
constexpr QRectF button_row() { return {40, 572, kWidth - 80, 24}; }
// The match's score, rounds taken by each side, above the winner line.
constexpr QRectF match_score_box() {
    return {winner_spot().x(), winner_spot().y() - 40, kWidth - winner_spot().x(), 30};
}
}  // namespace score_layout

// Maps the logical space onto an area of the given size: one scale for both
// axes, as large as fits, centred (the rest is margin).
QTransform logical_to_area(QSizeF area);

class ScoreScreen : public QMainWindow {
    Q_OBJECT
public:
    explicit ScoreScreen(QWidget* parent = nullptr);
    ~ScoreScreen() override;

    // The end of round round_no: the title with the round's name, both sides'
    // points (the human's is 120 minus the computer's), the history when the
    // round rebuilt it (a drawn round leaves the shown one), Continue as the
    // outcome says. The winner line is shown while winner_line is true
    // (with the outcome's winner, or the one already shown) and cleared when
    // it is false. Any message goes.
    void show_round(int round_no, int computer_points, const RoundOutcome& outcome, bool winner_line);
    // A match that ended in the middle of round round_no (the other player
    // left it): the points as they stood, the history of the rounds
    // finished, the outcome's winner, and why in the message line.
    void show_given_up(int round_no, int human_points, int computer_points, const RoundOutcome& outcome,
                       const QString& why);
    // New game: the history is emptied (it stays visible once shown), the
    // winner line and any message go.
    void clear_match();
    // A line on the screen, e.g. why the last hand cannot be repeated.
    // Nothing else changes.
    void show_message(const QString& text);
    void set_continue_enabled(bool enabled);
    // The rounds each side has taken in the match: "Match: You 1 – 0 Bob".
    void set_match_score(int human, int computer);
    QString match_score_text() const;
    // The buttons under the screen, one for each action, with its key.
    QList<QPushButton*> buttons() const { return buttons_; }

    // What the screen shows, in the language in force.
    QString title_text() const;
    QString human_points_text() const { return points_[0]; }
    QString computer_points_text() const { return points_[1]; }
    bool names_shown() const { return names_shown_; }
    // The history's lines as shown; the first is empty.
    QStringList history_lines() const;
    bool history_visible() const { return history_visible_; }
    QString winner_line() const;
    QString message() const { return message_; }
    bool continue_enabled() const;

    QAction* repeat_action() const { return repeat_; }
    QAction* new_game_action() const { return new_game_; }
    QAction* continue_action() const { return continue_; }
    QAction* quit_action() const { return quit_; }
    QAction* review_action() const { return review_; }

    // From logical units to this window's own coordinates, as currently laid
    // out (the menu bar above the drawing area included).
    QRectF to_window(const QRectF& logical) const;
    // Online: the other player's name where the computer's would be;
    // empty, the computer's. Shown from the next round shown.
    void set_other_name(const QString& name) { other_name_ = name; }
    // While a match against a person is on, a close request only asks.
    void set_close_asks(bool asks) { close_asks_ = asks; }

signals:
    void repeat_requested();
    void new_game_requested();
    void continue_requested();
    // Review: the review of the round just played.
    void review_requested();
    // Quit from the menu, or the window closed: the program ends.
    void quit_requested();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Canvas;
    friend class Canvas;

    // The menus' texts in the language in force.
    void retranslate();
    // Repaints and tells a screen reader what the screen now reads.
    void shown_changed();

    Canvas* canvas_ = nullptr;
    bool close_asks_ = false;
    QString other_name_;
    QString side_name(int side) const;
    QMenu* game_menu_ = nullptr;
    QAction* repeat_ = nullptr;
    QAction* new_game_ = nullptr;
    QAction* continue_ = nullptr;
    QAction* quit_ = nullptr;
    QAction* review_ = nullptr;

    // What is shown is kept as the match gives it, in English, and worded
    // when it is shown, so that a change of language rewords it at once.
    int round_no_ = 0;  // 0: no round yet, the title is just "SCORES"
    QString points_[2];
    bool names_shown_ = false;
    std::string history_;
    bool history_visible_ = false;
    std::optional<Team> winner_;
    QString message_;
    std::optional<std::pair<int, int>> match_score_;
    QList<QPushButton*> buttons_;
};

}  // namespace velvaro
