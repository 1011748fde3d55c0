/*
 * Builds the main window around the table view: menus, text panels, the Start button and a passing
 * message. Menu choices go to Options or Panels, or leave as signals for the owner to act on; the
 * ticks and panel visibility are then set from the state those objects report. The controls lying
 * over the table are children of the view and are placed again from logical boxes when its
 * geometry changes. Captions are set apart from construction, in retranslate(), so a language
 * change can repeat that step alone.
 */
#include "ui/table_window.h"

#include <QActionGroup>
#include <QKeySequence>

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <optional>

#include "match/match_texts.h"
#include "options/options.h"
#include "table/colours.h"
#include "table/surface.h"
#include "ui/table_view.h"

namespace velvaro {

namespace {

constexpr int kMessageMs = 6000;

// Points as the table prints them, in widget pixels at a given scale: the
// design's 96 dots per inch on its 1024-pixel-wide client area.
int font_pixels(double points, double scale) {
    // For example, 8 points at scale 1 give 8.33, so 8 pixels, and at scale 2 they give 17. At
    // scale 0.5 the result would be 4, and the floor lifts it to 6; Qt needs a pixel size above
    // zero.
    return std::max(6, static_cast<int>(std::lround(points * 96.0 / 72.0 * 800.0 / 1024.0 * scale)));
}

QFont table_font(double points, double scale) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(font_pixels(points, scale));
    return f;
}

}  // namespace

TableWindow::TableWindow(Surface& surface, Options& options, Panels& panels, const QIcon& icon, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), options_(options),
      panels_(panels) {
    setWindowTitle(QStringLiteral("Orsolab  -  Velvaro"));
    setWindowIcon(icon);

    // The view comes first because the button, the message and the panels are created as its
    // children, which puts their geometry in the view's coordinates.
    view_ = new TableView(surface, this);
    setCentralWidget(view_);
    connect(view_, &TableView::pressed, this, &TableWindow::table_pressed);
    connect(view_, &TableView::geometry_changed, this, &TableWindow::place_controls);

    start_ = new QPushButton(view_);
    start_->hide();
    connect(start_, &QPushButton::clicked, this, &TableWindow::start_requested);

    message_ = new QLabel(view_);
    message_->setAlignment(Qt::AlignCenter);
    message_->setStyleSheet(QStringLiteral(
        "QLabel { background: rgb(255, 255, 192); color: black; border: 1px solid black; padding: 4px; }"));
    message_->hide();
    message_timer_ = new QTimer(this);
    message_timer_->setSingleShot(true);
    connect(message_timer_, &QTimer::timeout, message_, &QWidget::hide);

    // The order matters: retranslate() writes into the panels and menu items, so both must exist
    // by then, and sync_checks() reads and sets the items that build_menus() made.
    build_panels();
    build_menus();
    retranslate();
    connect(&options_, &Options::changed, this, &TableWindow::sync_checks);
    connect(&options_, &Options::message, this, &TableWindow::show_message);
    connect(&panels_, &Panels::changed, this, &TableWindow::panel_changed);
    sync_checks();
}

TableWindow::~TableWindow() = default;

// The caller's items must have room for count entries. Each action keeps its own copy of choose,
// so the function may go out of scope once the menu is built.
void TableWindow::add_choices(QMenu* menu, std::size_t count, int first_value, std::function<void(int)> choose,
                              std::span<QAction*> items) {
    // One checkable item per value, the item's index being the value it sets
    // (the play rate counts from 1). retranslate() gives them their captions.
    for (std::size_t i = 0; i < count; ++i) {
        QAction* a = menu->addAction(QString());
        a->setCheckable(true);
        const int value = static_cast<int>(i) + first_value;
        // A click toggles a checkable item by itself, so clicking the current choice would untick
        // it. sync_checks() puts the ticks back to what the options hold, whether or not the
        // choice was taken. Setting a tick from code does not emit triggered, so this does not
        // loop.
        connect(a, &QAction::triggered, this, [this, choose, value] {
            choose(value);
            sync_checks();
        });
        items[i] = a;
    }
}

void TableWindow::build_menus() {
    QMenuBar* bar = menuBar();

    options_menu_ = bar->addMenu(QString());
    play_rate_menu_ = options_menu_->addMenu(QString());
    add_choices(
        play_rate_menu_, play_rate_captions.size(), 1, [this](int v) { options_.choose_play_rate(v); },
        play_rate_items_);
    // Each language is named in its own words, so a player finds theirs
    // whatever the program speaks.
    language_menu_ = options_menu_->addMenu(QString());
    for (Language language : {Language::english, Language::italian}) {
        QAction* a = language_menu_->addAction(language == Language::english ? QStringLiteral("English")
                                                                             : QStringLiteral("Italiano"));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, language] { emit language_chosen(language); });
        // The array is indexed by the enum's value, here and in show_language().
        language_items_[static_cast<int>(language)] = a;
    }
    // English is ticked until the owner calls show_language() with another language; a click only
    // emits the signal, and nothing here switches the language.
    show_language(Language::english);
    opponent_menu_ = options_menu_->addMenu(QString());
    // The two levels and the engine share one exclusive group, so ticking one unticks the others
    // although they are set up separately.
    auto* opponents = new QActionGroup(this);
    for (int level = 0; level < 2; ++level) {
        QAction* a = opponent_menu_->addAction(QString());
        a->setCheckable(true);
        opponents->addAction(a);
        connect(a, &QAction::triggered, this, [this, level] { emit opponent_chosen(level); });
        opponent_items_[level] = a;
    }
    engine_item_ = opponent_menu_->addAction(QString());
    engine_item_->setCheckable(true);
    opponents->addAction(engine_item_);
    connect(engine_item_, &QAction::triggered, this, &TableWindow::engine_requested);
    hint_ = options_menu_->addAction(QString());
    hint_->setShortcut(QKeySequence(Qt::Key_H));
    connect(hint_, &QAction::triggered, this, &TableWindow::hint_requested);
    last_trick_ = options_menu_->addAction(QString());
    last_trick_->setShortcut(QKeySequence(Qt::Key_L));
    connect(last_trick_, &QAction::triggered, this, &TableWindow::last_trick_requested);
    draw_for_me_ = options_menu_->addAction(QString());
    draw_for_me_->setCheckable(true);
    connect(draw_for_me_, &QAction::triggered, this, &TableWindow::draw_for_me_chosen);

    // Playing a person: through a server, or hosting one here.
    network_menu_ = bar->addMenu(QString());
    join_item_ = network_menu_->addAction(QString());
    connect(join_item_, &QAction::triggered, this, &TableWindow::join_requested);
    online_item_ = network_menu_->addAction(QString());
    connect(online_item_, &QAction::triggered, this, &TableWindow::online_requested);
    host_item_ = network_menu_->addAction(QString());
    connect(host_item_, &QAction::triggered, this, &TableWindow::host_requested);
    network_menu_->addSeparator();
    leave_item_ = network_menu_->addAction(QString());
    // Disabled from the start: there is no match to leave yet.
    leave_item_->setEnabled(false);
    connect(leave_item_, &QAction::triggered, this, &TableWindow::leave_requested);

    sounds_menu_ = bar->addMenu(QString());
    card_rustle_menu_ = sounds_menu_->addMenu(QString());
    add_choices(
        card_rustle_menu_, card_rustle_captions.size(), 0, [this](int v) { options_.choose_card_sound(v); },
        card_rustle_items_);
    music_menu_ = bar->addMenu(QString());
    add_choices(
        music_menu_, music_captions.size(), 0, [this](int v) { options_.choose_music(v); }, music_items_);

    // The rules' items name their languages and stay as they are.
    rules_menu_ = bar->addMenu(QString());
    english_rules_item_ = rules_menu_->addAction(QStringLiteral("English"));
    italian_rules_item_ = rules_menu_->addAction(QStringLiteral("Italiano"));
    rules_menu_->addSeparator();
    connect(english_rules_item_, &QAction::triggered, &panels_, &Panels::toggle_rules_english);
    connect(italian_rules_item_, &QAction::triggered, &panels_, &Panels::toggle_rules_italian);

    info_item_ = bar->addAction(QString());
    connect(info_item_, &QAction::triggered, &panels_, &Panels::toggle_info);
    statistics_ = bar->addAction(QString());
    connect(statistics_, &QAction::triggered, this, &TableWindow::statistics_requested);
    quit_item_ = bar->addAction(QString());
    // Ctrl+Q in either window; each window's Quit answers only while it is active.
    quit_item_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit_item_, &QAction::triggered, this, &TableWindow::quit_requested);
}

// Sets texts only and leaves ticks and enabled states alone, so it can run at any time after the
// panels and menus are built. The language names and the two rules texts are not touched.
void TableWindow::retranslate() {
    options_menu_->setTitle(tr("&Options"));
    play_rate_menu_->setTitle(tr("&Play rate"));
    language_menu_->setTitle(tr("&Language"));
    opponent_menu_->setTitle(tr("&Opponent"));
    opponent_items_[0]->setText(shown_opponent_level(false));
    opponent_items_[1]->setText(shown_opponent_level(true));
    engine_item_->setText(tr("&Engine..."));
    hint_->setText(tr("&Hint"));
    last_trick_->setText(tr("Last h&and"));
    draw_for_me_->setText(tr("&Draw for me"));
    network_menu_->setTitle(tr("&Network"));
    join_item_->setText(tr("&Join a match..."));
    online_item_->setText(tr("&Play online..."));
    host_item_->setText(tr("&Host a match..."));
    leave_item_->setText(tr("&Leave the match"));
    sounds_menu_->setTitle(tr("&Sounds"));
    card_rustle_menu_->setTitle(tr("&Card_rustle"));
    music_menu_->setTitle(tr("&Music"));
    rules_menu_->setTitle(tr("&Rules"));
    info_item_->setText(tr("&Info"));
    statistics_->setText(tr("S&tatistics"));
    quit_item_->setText(tr("&Quit"));
    // The captions are plain strings in tables, looked up at run time in this class's translation
    // context.
    const auto caption = [this](const char* text) { return tr(text); };
    for (std::size_t i = 0; i < play_rate_items_.size(); ++i)
        play_rate_items_[i]->setText(caption(play_rate_captions[i]));
    for (std::size_t i = 0; i < card_rustle_items_.size(); ++i)
        card_rustle_items_[i]->setText(caption(card_rustle_captions[i]));
    for (std::size_t i = 0; i < music_items_.size(); ++i) music_items_[i]->setText(caption(music_captions[i]));

    start_->setText(tr("Start"));
    start_->setAccessibleDescription(tr("Deals the cards and starts the match"));
    panel_texts_[Panels::info]->setPlainText(panels_.information());
}

// Disabling the view also disables its children, so the Start button and the panels stop answering
// with it. Of the menu bar's top-level entries Quit is skipped, so the player can still leave.
// play_enabled() reads the state back from the view, with no flag of its own.
void TableWindow::set_play_enabled(bool on) {
    view_->setEnabled(on);
    for (QAction* item : menuBar()->actions())
        if (item != quit_item_) item->setEnabled(on);
}

bool TableWindow::play_enabled() const { return view_->isEnabled(); }

void TableWindow::show_language(Language language) {
    for (Language l : {Language::english, Language::italian})
        language_items_[static_cast<int>(l)]->setChecked(l == language);
}

void TableWindow::build_panels() {
    // In the order of Panels::Panel, because panel_texts_ is filled by this index and later read
    // by the enum's value.
    const QString texts[3] = {rules_english_text(), rules_italian_text(), panels_.information()};
    for (int i = 0; i < 3; ++i) {
        auto* text = new QTextEdit(view_);
        text->setReadOnly(true);
        text->setPlainText(texts[i]);
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The information panel scrolls only when the file places do not fit.
        text->setVerticalScrollBarPolicy(i == Panels::info ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
        // Only the Italian rules have a border, a single line.
        if (i == Panels::rules_italian) {
            text->setFrameStyle(QFrame::Box | QFrame::Plain);
            text->setLineWidth(1);
        } else {
            text->setFrameStyle(QFrame::NoFrame);
        }
        QPalette pal = text->palette();
        pal.setColor(QPalette::Base, QColor(kPanelPaper));
        pal.setColor(QPalette::Text, Qt::black);
        text->setPalette(pal);
        if (i == Panels::info) {
            // The text set above was laid out before this option existed, so it is set again once
            // the centring is in place.
            QTextOption centred = text->document()->defaultTextOption();
            centred.setAlignment(Qt::AlignHCenter);
            text->document()->setDefaultTextOption(centred);
            text->setPlainText(texts[i]);
        }
        // A text edit receives its mouse presses on the viewport, so the filter goes there. The
        // scroll bar lies outside the viewport, so scrolling does not close the panel.
        text->viewport()->installEventFilter(this);
        text->hide();
        panel_texts_[i] = text;
    }
}

// Level 2 stands for the engine, which has an item of its own. A value other than 0, 1 or 2 leaves
// all three unticked.
void TableWindow::set_opponent_checked(int level) {
    for (int i = 0; i < 2; ++i) opponent_items_[i]->setChecked(i == level);
    engine_item_->setChecked(level == 2);
}

void TableWindow::sync_checks() {
    // Speeds count from 1 and items from 0: speed 2 ticks item 1. The loop limits are written out
    // in this method, so a choice added to a menu needs its limit raised here too.
    for (int i = 0; i < 3; ++i) play_rate_items_[i]->setChecked(options_.speed() == i + 1);
    for (int i = 0; i < 2; ++i) card_rustle_items_[i]->setChecked(options_.rustle_on() == i);
    for (int i = 0; i < 7; ++i) {
        music_items_[i]->setChecked(options_.music_track() == i);
        // A piece whose file is missing cannot be chosen (start-up said so).
        music_items_[i]->setEnabled(options_.music_playable(i));
    }
}

// A panel being shown is raised above its siblings in the view, such as the Start button, which
// may lie in the same place.
void TableWindow::panel_changed(Panels::Panel p, bool visible) {
    QTextEdit* text = panel_texts_[p];
    text->setVisible(visible);
    if (visible) text->raise();
}

void TableWindow::set_start_button_box(QRectF logical_box) {
    // Kept in logical units, so place_controls() can work out the widget box afresh at each new
    // size.
    start_box_ = logical_box;
    place_controls();
}

void TableWindow::show_start_button(bool on) {
    start_->setVisible(on);
    if (on) start_->raise();
}

// Computes places and fonts from the logical layout and the current scale, never from the previous
// geometry, so repeated resizes add up no rounding errors. It runs when the view's geometry
// changes, when the Start button gets a box and when a message is set.
void TableWindow::place_controls() {
    const double scale = view_->scale();
    start_->setGeometry(view_->to_widget(start_box_).toRect());
    start_->setFont(table_font(8, scale));

    // One size in points for each panel, in the order of panel_texts_.
    const double panel_points[3] = {9.6, 9.6, 7.8};
    for (int i = 0; i < 3; ++i) {
        QSizeF size = i == Panels::info ? Layout::info_panel_size() : Layout::rules_panel_size();
        // The places of the player's files make the information as tall as the rules.
        if (i == Panels::info && panels_.has_file_places()) size.setHeight(Layout::rules_panel_size().height());
        panel_texts_[i]->setGeometry(view_->to_widget(QRectF(Layout::panel_spot(), size)).toRect());
        panel_texts_[i]->setFont(table_font(panel_points[i], scale));
    }

    // Font first, then size, then place: the position depends on the label's final width and
    // height. A label of 200 by 30 with its bottom centre at (400, 500) goes to (300, 470).
    message_->setFont(table_font(10, scale));
    message_->adjustSize();
    const QPointF bottom = view_->to_widget(Layout::message_bottom_centre());
    message_->move(static_cast<int>(bottom.x() - message_->width() / 2.0),
                   static_cast<int>(bottom.y() - message_->height()));
}

void TableWindow::show_message(const QString& text) {
    message_->setText(text);
    // The new text changes the label's size, so it is placed again before it is shown.
    place_controls();
    message_->show();
    message_->raise();
    // Starting a running timer begins its time anew: a message that replaces another after 4
    // seconds still stays for its full 6.
    message_timer_->start(kMessageMs);
}

// A label counts as visible only while its window is, so this is empty for a hidden window even if
// a message is set.
QString TableWindow::message_shown() const { return message_->isVisible() ? message_->text() : QString(); }

void TableWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QMainWindow::changeEvent(event);
}

void TableWindow::closeEvent(QCloseEvent* event) {
    // A close request is Quit. The window goes: the application's own quit
    // also closes every window first, and one that refused would keep the
    // program running.
    // A match against a person is left only once the player says so.
    emit quit_requested();
    // With close_asks_ set the window stays open after the signal, and closing is left to whoever
    // handles quit_requested.
    if (close_asks_) event->ignore();
    else event->accept();
}

void TableWindow::keyPressEvent(QKeyEvent* event) {
    // Keys with Ctrl or Alt belong to the menus and the window's shortcuts;
    // the digits also come from the keypad.
    const auto chords = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    std::optional<TableKey> key;
    // Shift is dropped from the test, so Shift+D still draws.
    if (chords == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: key = TableKey::enter; break;
        case Qt::Key_Space: key = TableKey::space; break;
        case Qt::Key_1: key = TableKey::slot1; break;
        case Qt::Key_2: key = TableKey::slot2; break;
        case Qt::Key_3: key = TableKey::slot3; break;
        case Qt::Key_Left: key = TableKey::left; break;
        case Qt::Key_Right: key = TableKey::right; break;
        case Qt::Key_D: key = TableKey::draw; break;
        default: break;
        }
    }
    // Other keys, and the repeats of a key held down, go to the base class, so holding Enter sends
    // a single table_key.
    if (!key || event->isAutoRepeat()) return QMainWindow::keyPressEvent(event);
    // The table takes no key of play while a hand is collected.
    if (!play_enabled()) return event->accept();
    event->accept();
    emit table_key(*key);
}

bool TableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 3; ++i) {
            if (watched != panel_texts_[i]->viewport()) continue;
            // Only panels_ is told here; the widget itself is hidden in panel_changed(), when the
            // changed signal arrives.
            panels_.hide(static_cast<Panels::Panel>(i));
            // The press ends here, so the text edit does not start a selection with it.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace velvaro
