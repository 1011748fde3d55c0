#pragma once
// The table window: the persistent table scaled to the client area, the
// menu bar with the options, the rules and the information panels, the
// intro's Start button and a line for messages. It only shows and forwards:
// presses, Start and quitting go out as signals to whoever runs the game.
#include <QMainWindow>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <functional>
#include <span>

#include "options/language.h"
#include "options/panels.h"
#include "table/layout.h"
#include "table/table_key.h"

class QAction;
class QMenu;
class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;

namespace velvaro {

class Options;
class Surface;
class TableView;

class TableWindow : public QMainWindow {
    Q_OBJECT
public:
    // Everything passed in must outlive the window.
    TableWindow(Surface& surface, Options& options, Panels& panels, const QIcon& icon, QWidget* parent = nullptr);
    ~TableWindow() override;

    TableView& view() { return *view_; }
    QPushButton& start_button() { return *start_; }
    QTextEdit& panel(Panels::Panel p) { return *panel_texts_[p]; }

    // The Start button's top centre, in logical units.
    void set_start_button_box(QRectF logical_box);
    void show_start_button(bool on);

    // While a hand is decided and collected the table takes no press or key
    // and the menus are greyed; Quit (and Ctrl+Q, and closing the window)
    // always answers, so that the player can leave in any wait.
    void set_play_enabled(bool on);
    bool play_enabled() const;

    // A line the player should read, shown over the table for a while.
    void show_message(const QString& text);
    QString message_shown() const;

    // The menu items, for whoever drives the window without a mouse.
    QAction* play_rate_item(int speed) const { return play_rate_items_[speed - 1]; }
    QAction* card_rustle_item(int index) const { return card_rustle_items_[index]; }
    QAction* music_item(int track) const { return music_items_[track]; }
    QAction* rules_english_item() const { return english_rules_item_; }
    QAction* rules_italian_item() const { return italian_rules_item_; }
    QAction* info_item() const { return info_item_; }
    QAction* statistics_item() const { return statistics_; }
    QAction* quit_item() const { return quit_item_; }
    QAction* language_item(Language language) const { return language_items_[static_cast<int>(language)]; }

    // Ticks the language in force in Options, Language.
    void show_language(Language language);
    // Options > Opponent: 0 Standard, 1 Expert.
    QAction* opponent_item(int level) const { return opponent_items_[level]; }
    // Options > Opponent > Engine...: a program that speaks the seat protocol.
    QAction* engine_item() const { return engine_item_; }
    QAction* hint_item() const { return hint_; }
    // Options > Last hand (key L) and Options > Draw for me (checked: the
    // player's draws are made for them).
    QAction* last_trick_item() const { return last_trick_; }
    QAction* draw_for_me_item() const { return draw_for_me_; }
    // 0 Standard, 1 Expert, 2 Engine.
    void set_opponent_checked(int level);
    // Network > Join a match..., Play online..., Host a match...
    QAction* join_item() const { return join_item_; }
    QAction* online_item() const { return online_item_; }
    QAction* host_item() const { return host_item_; }
    // Network > Leave the match: enabled while a match against a person is on.
    QAction* leave_item() const { return leave_item_; }
    // While a match against a person is on, a close request only asks
    // (quit_requested) and the window stays until the answer is yes.
    void set_close_asks(bool asks) { close_asks_ = asks; }

signals:
    void table_pressed(QPointF logical);
    void start_requested();
    // A key of play pressed on the table (the Start button, while it shows,
    // also takes Space itself, as a click).
    void table_key(velvaro::TableKey key);
    // "S&tatistics": whoever keeps the statistics shows their window.
    void statistics_requested();
    // "&Quit", or the window manager asked to close the window.
    void quit_requested();
    // Options, Language: the player chose a language.
    void language_chosen(velvaro::Language language);
    // Options > Opponent: the player chose 0 Standard or 1 Expert.
    void opponent_chosen(int level);
    // Options > Opponent > Engine...: the player wants to choose an engine.
    void engine_requested();
    // Options > Hint (key H).
    void hint_requested();
    // Options > Last hand (key L).
    void last_trick_requested();
    // Options > Draw for me, ticked or not.
    void draw_for_me_chosen(bool on);
    // The Network menu's items.
    void join_requested();
    void online_requested();
    void host_requested();
    void leave_requested();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_menus();
    void add_choices(QMenu* menu, std::size_t count, int first_value, std::function<void(int)> choose,
                     std::span<QAction*> items);
    // Every text of the menus, the Start button and the information panel,
    // in the language in force.
    void retranslate();
    void build_panels();
    void sync_checks();
    void place_controls();
    void panel_changed(Panels::Panel p, bool visible);

    Options& options_;
    Panels& panels_;
    TableView* view_;
    QPushButton* start_;
    QLabel* message_;
    QTimer* message_timer_;
    std::array<QTextEdit*, 3> panel_texts_{};
    QRectF start_box_ = Layout{}.start_button_box();

    QMenu* options_menu_ = nullptr;
    QMenu* play_rate_menu_ = nullptr;
    QMenu* language_menu_ = nullptr;
    QMenu* sounds_menu_ = nullptr;
    QMenu* card_rustle_menu_ = nullptr;
    QMenu* music_menu_ = nullptr;
    QMenu* rules_menu_ = nullptr;
    std::array<QAction*, 3> play_rate_items_{};
    std::array<QAction*, 2> language_items_{};
    std::array<QAction*, 2> card_rustle_items_{};
    std::array<QAction*, 7> music_items_{};
    QAction* english_rules_item_ = nullptr;
    QAction* italian_rules_item_ = nullptr;
    QAction* info_item_ = nullptr;
    QAction* statistics_ = nullptr;
    QAction* quit_item_ = nullptr;
    std::array<QAction*, 2> opponent_items_{};
    QMenu* opponent_menu_ = nullptr;
    QMenu* network_menu_ = nullptr;
    QAction* join_item_ = nullptr;
    QAction* online_item_ = nullptr;
    QAction* host_item_ = nullptr;
    QAction* leave_item_ = nullptr;
    bool close_asks_ = false;
    QAction* engine_item_ = nullptr;
    QAction* hint_ = nullptr;
    QAction* last_trick_ = nullptr;
    QAction* draw_for_me_ = nullptr;
};

}  // namespace velvaro
