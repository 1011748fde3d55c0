#include "table/table_seats.h"
#include "app/program.h"
#include "server/embedded_server.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <random>

#include "access/keyboard_play.h"
#include "match/match_texts.h"
#include "access/table_accessible.h"
#include "app/table_port.h"
#include "engine/command_words.h"
#include "engine/engine_opponent.h"
#include "options/midi_device.h"
#include "options/wave_device.h"
#include "ui/full_screen_keys.h"
#include "play/model_round.h"
#include "play/told_round.h"
#include "round/card_sound.h"
#include "rules/deck.h"
#include "ui/statistics_window.h"
#include "ui/table_view.h"

namespace velvaro {

namespace {

// An engine's time for a move at the table.
constexpr std::chrono::milliseconds kEngineMoveTime{2000};

MediaDevice* or_make(MediaDevice* given, std::unique_ptr<MediaDevice>& own, auto make) {
    if (given) return given;
    own = make();
    return own.get();
}

}  // namespace

Program::Program(ProgramConfig config)
    : config_(std::move(config)), paths_(config_.paths ? *config_.paths : paths_in_one_folder(config_.program_dir)),
      music_device_(*or_make(config_.music, own_music_, [] { return std::make_unique<MidiDevice>(); })),
      card_sound_device_(*or_make(config_.card_sound, own_card_sound_, [] { return std::make_unique<WaveDevice>(); })),
      surface_(artwork_, 1.0) {
    if (!config_.rng) own_rng_ = std::make_unique<ClockRandom>();
    if (!config_.pacer) own_pacer_ = std::make_unique<TimerPacer>();
    if (!config_.ticker) own_ticker_ = std::make_unique<FrameTicker>();
    if (!config_.moments) own_moments_ = std::make_unique<TimerPacer>();
    Random& rng = config_.rng ? *config_.rng : *own_rng_;
    Pacer& pacer = config_.pacer ? *config_.pacer : *own_pacer_;
    Ticker& ticker = config_.ticker ? *config_.ticker : *own_ticker_;

    translation_ = std::make_unique<Translation>(config_.translations_dir.isEmpty() ? paths_.translations_dir()
                                                                                    : config_.translations_dir);
    if (!translation_->set(config_.language.value_or(system_language()))) start_problems_ << translation_->why();
    options_ = std::make_unique<Options>(paths_, &music_device_, &card_sound_device_);
    preferences_ = std::make_unique<Preferences>(paths_.preferences_file());
    statistics_ = std::make_unique<StatisticsKeeper>(paths_.statistics_file(), [this] {
        if (game_ && game_->online()) return Level::people;
        // The round counts for the level that played it, not one chosen
        // during it, which plays from the next round.
        const std::string& in_play = game_ ? game_->computer_in_play() : std::string();
        if (in_play == "expert") return Level::expert;
        if (in_play == "standard") return Level::standard;
        return preferences_->opponent() == OpponentLevel::expert ? Level::expert : Level::standard;
    });
    open_trace();
    if (config_.observer) observers_.add(*config_.observer);
    observers_.add(narrator_);
    ChanceBudget hint_budget;
    if (config_.hint_nodes > 0) hint_budget.node_budget = config_.hint_nodes;
    hint_ = std::make_unique<HintAdvisor>(hint_budget);
    observers_.add(*hint_);
    game_ = std::make_unique<Game>(Game::Services{surface_, match_, rng, pacer, ticker, paths_.data_dir.toStdString(),
                                                  [this] { return options_->speed(); }, &observers_,
                                                  // the real game's computer plays by chance unseen;
                                                  // a test's injected chance fixes it too
                                                  config_.rng ? 0 : std::random_device{}()});
    // The narrator hears the table's waits with the observers, and the
    // round itself only as the player's side's messages.
    // A round shown again after taking a seat back is said from its last
    // message on, as it stands.
    connect(game_.get(), &Game::shown, &narrator_, [this](const ToSeat& message) {
        narrator_.show(message);
        if (game_->catching_up()) narrator_.forget_pending();
    });
    new CardSound(*game_, card_sound_device_);
    flow_ = std::make_unique<MatchFlow>(*game_, match_, paths_.deck_file().toStdString());
    panels_.set_file_places(paths_.config_dir, paths_.data_dir);
    window_ = std::make_unique<TableWindow>(surface_, *options_, panels_, program_icon());

    TableWindow& w = *window_;
    w.set_start_button_box(game_->table().layout.start_button_box());
    connect(&w, &TableWindow::table_pressed, this, &Program::table_pressed);
    connect(&w, &TableWindow::start_requested, game_.get(), [this] { game_->act(Action::start()); });
    connect(&w, &TableWindow::quit_requested, this, &Program::quit_asked);
    connect(&w, &TableWindow::statistics_requested, this, &Program::show_statistics);
    connect(statistics_.get(), &StatisticsKeeper::message, &w, &TableWindow::show_message);
    connect(game_.get(), &Game::intro_changed, &w, &TableWindow::show_start_button);
    // While a hand is collected neither presses nor menus reach the table;
    // Quit still does.
    connect(game_.get(), &Game::table_enabled_changed, &w, &TableWindow::set_play_enabled);
    connect(game_.get(), &Game::hide_panels, &panels_, &Panels::hide_all);
    connect(game_.get(), &Game::message, &w, &TableWindow::show_message);
    // The keys of play and the table as a screen reader reads it. A key of
    // play closes an open panel, as a click on the table does.
    connect(&w, &TableWindow::table_key, &panels_, &Panels::hide_all);
    auto* table = new GameTable(*game_);
    keyboard_ = new KeyboardPlay(*table, std::make_unique<WindowRings>(w), &w);
    connect(&w, &TableWindow::table_key, keyboard_, &KeyboardPlay::key);
    connect(&w.view(), &TableView::pressed, keyboard_, &KeyboardPlay::mouse_used);
    new AccessibleTable(std::make_unique<WindowTableWidget>(w.view()), *table, narrator_, *keyboard_);
    connect(&w, &TableWindow::language_chosen, this, &Program::choose_language);
    new FullScreenKeys(w);
    connect(&w, &TableWindow::opponent_chosen, this, [this](int level) {
        if (!preferences_->engine().isEmpty()) preferences_->set_engine(QString());
        choose_opponent(level == 1 ? OpponentLevel::expert : OpponentLevel::standard);
        if (!preferences_->ok()) window_->show_message(preferences_->message());
        // Not at once: the round being played keeps its player.
        else if (game_->round_running() && !game_->intro_showing() && !game_->online() &&
                 game_->computer_in_play() != game_->computer_opponent())
            window_->show_message(
                tr("The %1 computer plays from the next round.").arg(shown_opponent_level(level == 1)));
    });
    connect(&w, &TableWindow::engine_requested, this, &Program::ask_engine);
    connect(&w, &TableWindow::join_requested, this, [this] { ask_network(NetworkDialog::Mode::join); });
    connect(&w, &TableWindow::online_requested, this, [this] { ask_network(NetworkDialog::Mode::online); });
    connect(&w, &TableWindow::host_requested, this, [this] { ask_network(NetworkDialog::Mode::host); });
    connect(&w, &TableWindow::leave_requested, this, [this] { ask_to_leave(false); });
    // An engine's seat is lost on the thread that waited for its card; the
    // window hears of it on its own.
    register_engine_opponent(kEngineMoveTime,
                             [program = QPointer<Program>(this)](const std::string& name, const std::string& why) {
                                 QMetaObject::invokeMethod(
                                     QCoreApplication::instance(),
                                     [program, name = QString::fromStdString(name), why = QString::fromStdString(why)] {
                                         if (program) program->engine_lost(name, why);
                                     },
                                     Qt::QueuedConnection);
                             });
    connect(&w, &TableWindow::hint_requested, this, &Program::show_hint);
    connect(hint_.get(), &HintAdvisor::advised, this, &Program::show_advice);
    guide_ = new TableGuide(*game_, narrator_, w.view(), config_.moments ? *config_.moments : *own_moments_, &w);
    connect(&w, &TableWindow::last_trick_requested, guide_, &TableGuide::show_last_trick);
    connect(&w, &TableWindow::draw_for_me_chosen, this, &Program::choose_draw_for_me);
    connect(this, &Program::hint_used, statistics_.get(), &StatisticsKeeper::hint_used);

    score_ = std::make_unique<ScoreScreen>();
    ScoreScreen& score = *score_;
    score.setWindowIcon(program_icon());
    connect(flow_.get(), &MatchFlow::show_scores, this, &Program::show_scores);
    connect(flow_.get(), &MatchFlow::show_table, this, &Program::show_table);
    // Only Repeat the last hand reports through the flow: a deck file that
    // cannot be read back, told on the score screen.
    connect(flow_.get(), &MatchFlow::message, &score, &ScoreScreen::show_message);
    connect(flow_.get(), &MatchFlow::round_scored, this, &Program::count_round);
    // A save that fails as a round ends is told where the player looks then.
    connect(statistics_.get(), &StatisticsKeeper::message, &score, &ScoreScreen::show_message);
    connect(&score, &ScoreScreen::continue_requested, this, [this] {
        hide_scores_with_table_ = false;
        if (online_ && game_->online() && !game_->round_running()) online_->wait_for_other();
        flow_->next_round();
    });
    connect(&score, &ScoreScreen::new_game_requested, this, [this] {
        if (game_->round_running()) return;
        hide_scores_with_table_ = true;
        score_->clear_match();
        flow_->new_match();
    });
    connect(&score, &ScoreScreen::repeat_requested, this, [this] {
        hide_scores_with_table_ = true;
        flow_->replay_last_deal();
    });
    connect(&score, &ScoreScreen::quit_requested, this, &Program::quit_asked);
    connect(&score, &ScoreScreen::review_requested, this, &Program::show_review);
    new FullScreenKeys(score);
    if (trace_)
        connect(flow_.get(), &MatchFlow::show_scores, this,
                [this](const RoundOutcome& outcome) { trace_->line(round_result_json(match_, outcome)); });
}

void Program::open_trace() {
    if (config_.trace_file.isEmpty()) return;
    trace_file_.open(QFile::encodeName(config_.trace_file).toStdString(), std::ios::out | std::ios::trunc);
    if (!trace_file_) {
        start_problems_ << tr("The trace cannot be written to %1.").arg(QDir::toNativeSeparators(config_.trace_file));
        return;
    }
    trace_ = std::make_unique<TraceWriter>(trace_file_, true);
    observers_.add(*trace_);
}

// The command line's language, else the one last chosen in the Options
// menu, else the system's. Until the preferences are read the program speaks
// the command line's or the system's, so that what is told of a damaged
// preferences file is told in it.
void Program::set_start_language() {
    const std::optional<Language> remembered = language_from_code(preferences_->language());
    if (!config_.language && remembered && *remembered != system_language() && !translation_->set(*remembered))
        start_problems_ << translation_->why();
    window_->show_language(translation_->current());
}

void Program::choose_language(Language language) {
    QStringList problems;
    if (!translation_->set(language)) problems << translation_->why();
    window_->show_language(translation_->current());
    // The table's printed texts stay until printed over: they are printed
    // again now, not at the next hand.
    game_->retranslate_table();
    narrator_.retranslate();
    // The statistics window words itself when made: a hidden one is made
    // again, in the new language, the next time it is asked for.
    if (statistics_window_ && !statistics_window_->isVisible()) statistics_window_.reset();
    if (!preferences_->set_language(language_code(language))) problems << preferences_->message();
    // What the table tells is worded again in the new language.
    narrator_.retranslate();
    guide_->refresh();
    if (!problems.isEmpty()) window_->show_message(problems.join(QLatin1Char('\n')));
}

void Program::show_scores(const RoundOutcome& outcome) {
    // A review belongs to the round it was made for.
    review_window_.reset();
    review_counted_ = false;
    ScoreScreen& score = *score_;
    score.set_other_name(online_ && game_->online() ? online_->other_name() : QString());
    score.show_round(match_.round_no, game_->seen().points(TableSeats::across), outcome, flow_->winner_line_shown());
    const PerTeam<int> taken = rounds_taken(match_);
    score.set_match_score(taken[TableSeats::your_team], taken[TableSeats::across_team]);
    // Against a person the referee deals, and neither side may see the
    // other's cards: no repeat, no review.
    score.repeat_action()->setEnabled(!game_->online());
    // Against a person the round is reviewed as this side was told it.
    told_round_.reset();
    if (online_ && game_->online()) told_round_ = told_round(online_->seat().round_told());
    score.review_action()->setEnabled(!game_->online() || told_round_);
    // The last round of a match against a person: the match is over, and
    // the next one is the computer's.
    if (online_ && game_->online() && outcome.match_over) {
        end_online();
        game_->set_remote(nullptr);
    }
    score.showMaximized();
    score.raise();
    score.activateWindow();
}

void Program::count_round(const RoundScore& score) {
    if (!online_ || !game_->online()) return statistics_->round_ended(score);
    if (online_->counted(match_.round_no)) return;
    // Counted, then marked with the seat: a game killed between the two
    // saves (a moment) counts the round again rather than not at all.
    statistics_->round_ended(score);
    online_->note_counted(match_.round_no);
}

void Program::show_statistics() {
    if (!statistics_window_) {
        statistics_window_ = std::make_unique<StatisticsWindow>(*statistics_);
        statistics_window_->setWindowIcon(program_icon());
        statistics_window_->resize(statistics_window_->sizeHint().expandedTo({560, 620}));
    }
    statistics_window_->show();
    statistics_window_->raise();
    statistics_window_->activateWindow();
}

void Program::show_review() {
    const std::optional<FinishedRound>& played = told_round_ ? told_round_ : game_->finished_round();
    if (game_->round_running() || !played) return;
    if (!review_window_) {
        RoundRecord record;
        record.round = match_.round_no;
        record.deck = played->deck;
        record.opener = played->opener;
        record.plays = played->plays;
        // The hint's budget, so that the review gives each card the very
        // chance the hint gave it.
        const ReviewSettings settings;
        review_window_ = std::make_unique<ReviewWindow>(std::move(record), settings);
        ReviewWindow& w = *review_window_;
        w.setWindowIcon(program_icon());
        w.resize(1280, 800);
        // Each round's review counts once in the player's statistics.
        // A round against a person counts its review nowhere: the figures
        // follow the computer's levels.
        review_counted_ = told_round_.has_value();
        connect(&w, &ReviewWindow::reviewed, this, [this] {
            if (review_counted_ || !review_window_ || !review_window_->review()) return;
            review_counted_ = true;
            const RoundReview& review = *review_window_->review();
            const auto marks = review.mark_counts();
            double loss = 0;
            for (const ReviewedDecision& d : review.decisions) loss += d.loss;
            statistics_->round_reviewed(
                {static_cast<int>(review.decisions.size()), loss, marks[static_cast<int>(Mark::doubtful)],
                 marks[static_cast<int>(Mark::mistake)], marks[static_cast<int>(Mark::blunder)]});
        });
        connect(&w, &ReviewWindow::replay_requested, this, [this](int hand) {
            if (game_->round_running() || !review_window_) return;
            const std::optional<FinishedRound>& last = game_->finished_round();
            if (!last) return;
            const auto plays = std::min(static_cast<std::size_t>(2 * (hand - 1)), last->plays.size());
            std::vector<PlayedCard> first(last->plays.begin(),
                                          last->plays.begin() + static_cast<std::ptrdiff_t>(plays));
            review_window_->hide();
            game_->replay_first_plays(std::move(first));
            hide_scores_with_table_ = true;
            flow_->replay_last_deal();
        });
        w.start();
    }
    review_window_->show();
    review_window_->raise();
    review_window_->activateWindow();
}

void Program::show_table() {
    if (hide_scores_with_table_) score_->hide();
    TableWindow& w = *window_;
    w.showMaximized();
    w.raise();
    w.activateWindow();
}

Program::~Program() {
    // A round still waiting unwinds before anything it uses goes, and
    // nothing waiting for it to stop starts another.
    quitting_ = true;
    game_->abort();
    for (int turn = 0; turn < 10 && game_->round_running(); ++turn) QCoreApplication::processEvents();
}

void Program::load() {
    game_->choose_first_opener();
    // The names display printed once here is wiped by the activation's
    // clear; what stays is its white text at size 10, in which the intro's
    // footer line is printed.
    surface_.set_fore_colour(kWhite);
    surface_.set_font_size(10);
    // Folders that cannot be made are told; the settings' own message follows
    // at their first save.
    if (const QString problem = paths_.make_folders(); !problem.isEmpty()) start_problems_ << problem;
    // The saved track plays, the card sound opens when on; a damaged
    // settings file and missing music are told.
    start_problems_ << options_->load();
    preferences_->load();
    if (!preferences_->ok()) start_problems_ << preferences_->message();
    set_start_language();
    statistics_->load();
    choose_opponent(preferences_->opponent());
    if (!preferences_->engine().isEmpty()) choose_engine(preferences_->engine());
    game_->set_draw_for_me(preferences_->draw_for_me());
    window_->draw_for_me_item()->setChecked(preferences_->draw_for_me());
    match_.round_no = 1;
}

void Program::start() {
    load();
    window_->showMaximized();
    // What was told while loading (a damaged statistics file) stays beside
    // the start's own problems.
    QStringList problems = start_problems_;
    if (const QString told = window_->message_shown(); !told.isEmpty()) problems.prepend(told);
    if (!problems.isEmpty()) window_->show_message(problems.join(QLatin1Char('\n')));
    start_online();
    // The round starts once the table is up, not on the window manager's say.
    QTimer::singleShot(0, game_.get(), [this] {
        if (!quitting_) game_->activate();
    });
}

void Program::choose_opponent(OpponentLevel level) {
    if (level != preferences_->opponent()) preferences_->set_opponent(level);
    // The game takes the new player from its next round on.
    game_->set_computer_opponent(opponent_key(level).toStdString());
    window_->set_opponent_checked(level == OpponentLevel::expert ? 1 : 0);
}

void Program::ask_engine() {
    auto* dialog = new QInputDialog(window_.get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Engine"));
    dialog->setLabelText(tr("The engine's program and its arguments, as in a terminal:"));
    dialog->setTextValue(preferences_->engine().isEmpty() ? last_engine_ : preferences_->engine());
    connect(dialog, &QInputDialog::textValueSelected, this, &Program::choose_engine);
    // Cancelled: the tick goes back to the opponent that plays.
    connect(dialog, &QInputDialog::rejected, this, [this] {
        window_->set_opponent_checked(!preferences_->engine().isEmpty()                   ? 2
                                      : preferences_->opponent() == OpponentLevel::expert ? 1
                                                                                          : 0);
    });
    dialog->open();
}

void Program::choose_engine(const QString& command) {
    const CommandWords words = command_words(command.toStdString());
    if (words.words.empty()) {
        window_->show_message(
            tr("The engine's command \"%1\" cannot be read: %2.").arg(command, QString::fromStdString(words.error)));
        choose_opponent(preferences_->opponent());
        return;
    }
    last_engine_ = command;
    if (command != preferences_->engine() && !preferences_->set_engine(command))
        window_->show_message(preferences_->message());
    // The game takes the engine from its next round on.
    game_->set_computer_opponent("engine:" + command.toStdString());
    window_->set_opponent_checked(2);
}

void Program::engine_lost(const QString& name, const QString& why) {
    window_->show_message(
        tr("The engine %1 has stopped playing (%2): the standard computer plays in its place.").arg(name, why));
}

bool Program::show_hint() {
    if (game_->awaiting() != Awaiting::card) return false;
    // Asked again in the same position, the hint shows again but counts once.
    if (hint_->ask(game_->seen().view())) emit hint_used();
    return true;
}

void Program::show_advice(const HintAdvice& advice) {
    // The player may have played while the Expert searched.
    if (game_->awaiting() != Awaiting::card || advice.plays_made != game_->seen().plays_made()) return;
    // The focus goes to the hinted card, so that Return plays it.
    keyboard_->show_hint(table_slot(TableSeats::you, advice.place));
    guide_->set_hint_reason([advice] { return HintAdvisor::words(advice); });
}

void Program::choose_draw_for_me(bool on) {
    game_->set_draw_for_me(on);
    window_->draw_for_me_item()->setChecked(on);
    if (!preferences_->set_draw_for_me(on)) window_->show_message(preferences_->message());
}

void Program::table_pressed(QPointF p) {
    if (game_->logo_visible() && game_->logo_box().contains(p)) {
        panels_.hide_rules();
        return;
    }
    // A press on a pile of taken cards shows the last hand.
    guide_->pressed(p);
    game_->press(p);
}

void Program::quit_game() {
    if (quitting_) return;
    quitting_ = true;
    options_->close_music();
    // An engine thinking on a worker thread answers at once; the standard
    // computer's card ends its wait.
    interrupt_engine_opponents();
    game_->abort();  // the round's coroutine unwinds on the next turn of the loop
    options_->close_devices();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

}  // namespace velvaro
