#pragma once
// The program: owns every part of the game and wires them together, loads
// once at start-up, shows the table window and starts the round, and quits.
// Tests build it with clocks that go on at once and silent devices.
#include <QObject>
#include <QPointF>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <fstream>
#include <memory>
#include <optional>

#include "access/table_narrator.h"
#include "match/match.h"
#include "ui/score_screen.h"
#include "ui/review_window.h"
#include "options/game_paths.h"
#include "options/language.h"
#include "options/media_device.h"
#include "options/options.h"
#include "options/panels.h"
#include "options/preferences.h"
#include "round/game.h"
#include "round/hint_advisor.h"
#include "app/online_play.h"
#include "app/table_guide.h"
#include "round/match_flow.h"
#include "round/observer_list.h"
#include "round/pacing.h"
#include "play/trace_writer.h"
#include "rules/random.h"
#include "statistics/statistics_keeper.h"
#include "table/art/artwork.h"
#include "table/surface.h"
#include "ui/network_dialog.h"
#include "ui/table_window.h"

namespace velvaro {

class KeyboardPlay;
class StatisticsWindow;
namespace server {
class EmbeddedServer;
}

struct ProgramConfig {
    // The program's folder: the deck file, the settings file, the card sound
    // and the music live there, unless paths says otherwise.
    QString program_dir;
    // Where the data is found and the files are kept; left empty, all of
    // them are in program_dir.
    std::optional<GamePaths> paths;
    // Left empty, the real ones are made: pauses on a timer, the slide paced
    // by frames, FluidSynth music, the Qt card sound, chance from the clock.
    Pacer* pacer = nullptr;
    Ticker* ticker = nullptr;
    MediaDevice* music = nullptr;
    MediaDevice* card_sound = nullptr;
    Random* rng = nullptr;
    RoundObserver* observer = nullptr;
    // The language asked for on the command line; without one, the language
    // last chosen in the Options menu, else the system's locale.
    std::optional<Language> language;
    // Where the compiled catalogues are; empty: the paths' translations/.
    QString translations_dir;
    // Not empty: every event of play goes to this file as JSON Lines, each
    // line as it happens.
    QString trace_file;
    // The clock of the table's moments (the last hand shown); left empty, a
    // timer.
    Pacer* moments = nullptr;
    // The hint's search budget in cards played; 0: the review's own, so
    // that the review gives the hinted card the hint's chance.
    std::int64_t hint_nodes = 0;
    // Set: the match is played against a person through this server.
    std::optional<OnlineConfig> online;
    // The seat of the online match the game was playing when it stopped is
    // taken back at once, without asking.
    bool resume = false;
};

class Program : public QObject {
    Q_OBJECT
public:
    explicit Program(ProgramConfig config);
    ~Program() override;

    // Loads once, shows the table window maximised and starts the round.
    void start();
    // "&Quit" and a close request: ends the program at once, in any wait.
    void quit_game();
    bool quitting() const { return quitting_; }

    TableWindow& window() { return *window_; }
    ScoreScreen& score_screen() { return *score_; }
    Game& game() { return *game_; }
    Options& options() { return *options_; }
    Preferences& preferences() { return *preferences_; }
    // The hint feature tells it each hint the player asks for (hint_used()).
    StatisticsKeeper& statistics() { return *statistics_; }
    // "S&tatistics": opens the window, made at its first showing.
    void show_statistics();
    StatisticsWindow* statistics_window() { return statistics_window_.get(); }
    // The score screen's Review: the review of the round just played, made
    // afresh for each round.
    void show_review();
    ReviewWindow* review_window() { return review_window_.get(); }
    const GamePaths& paths() const { return paths_; }
    Panels& panels() { return panels_; }
    MatchFlow& match_flow() { return *flow_; }
    Surface& surface() { return surface_; }
    MatchState& match() { return match_; }
    TableNarrator& narrator() { return narrator_; }
    KeyboardPlay& keyboard() { return *keyboard_; }
    Translation& translation() { return *translation_; }

    // Options, Language: speaks language at once and remembers it.
    void choose_language(Language language);

    // Options > Hint: while the round waits for the player's card, rings the
    // card of the player's hand that the Expert would play, once its search
    // on a worker thread answers, and says why beside it. False when the
    // round waits for no card.
    bool show_hint();
    HintAdvisor& hint_advisor() { return *hint_; }
    TableGuide& guide() { return *guide_; }
    OnlinePlay* online() { return online_.get(); }
    // The Network menu's window, while it shows.
    NetworkDialog* network_dialog() { return network_dialog_; }
    // Network menu: the window that asks for the server and the code.
    void ask_network(NetworkDialog::Mode mode);
    // The question asked before a match against a person is left (Network >
    // Leave the match, Quit, closing a window), or whether to take back the
    // seat of a match left unfinished when the game stopped; while it shows.
    QMessageBox* question() { return question_; }

signals:
    // A hint was shown: the statistics count them here.
    void hint_used();

private:
    void load();
    // Leaves the round against the computer and plays the match of config
    // (on the server hosted here, when one is).
    void play_online(OnlineConfig config);
    void network_chosen(const NetworkDialog::Choice& choice);
    // The match against a person is over or given up: the computer plays again.
    void back_to_computer(const QString& why);
    // What every match against a person is followed by, however it started.
    void watch_online();
    // The match against a person is over: its seat is let go, Quit and the
    // windows' close no longer ask, and the next match is the computer's.
    void end_online();
    // The match ended with the round unfinished: the other player left it
    // (won), or this seat was given up. Counted, told, and the score
    // screen shows it decided.
    void online_given_up(bool won);
    // Another window took the seat: said, and the player asked whether to
    // take it back here.
    void offer_take_back();
    // Quit or a window's close: online, asks first.
    void quit_asked();
    // Asks whether to leave the match against a person; yes leaves it (and
    // quits, with then_quit), no or Escape plays on.
    void ask_to_leave(bool then_quit);
    // One question at a time over the table, Yes or No, shown without a
    // loop of its own; answered(true) on Yes only.
    // A question that is not modal leaves the menus and Quit working while it waits.
    void ask(const QString& title, const QString& text, QMessageBox::StandardButton by_default,
             std::function<void(bool yes)> answered, bool modal = true);
    // At start-up: the match of the command line, the seat kept from a game
    // that stopped mid-match (taken back, or offered), or nothing.
    void start_online();
    void offer_resume(const SavedSeat& seat);
    // The Network menu's Leave and the windows' close requests follow
    // whether a match against a person is on.
    void set_online_controls(bool on);
    // then() once the round being played has unwound.
    void after_round_stops(std::function<void()> then);
    void choose_opponent(OpponentLevel level);
    // Options > Opponent > Engine...: asks for the engine's command, without
    // waiting for the answer (the dialog is not run in an event loop of its own).
    void ask_engine();
    // Seats the engine of that command from the next round on and remembers it.
    void choose_engine(const QString& command);
    // An engine lost its seat: the player is told, and the standard computer plays on.
    void engine_lost(const QString& name, const QString& why);
    void table_pressed(QPointF p);
    void show_scores(const RoundOutcome& outcome);
    // A round has ended: counted in the statistics, once, even when a game
    // stopped on the score screen of a network match is shown it again.
    void count_round(const RoundScore& score);
    void show_table();
    void open_trace();
    void set_start_language();
    void show_advice(const HintAdvice& advice);
    void choose_draw_for_me(bool on);

    ProgramConfig config_;
    GamePaths paths_;
    bool quitting_ = false;
    // Problems met while the program is put together, shown once the table is up.
    QStringList start_problems_;
    // The engine's command last chosen, offered again when asked.
    QString last_engine_;

    // Devices first, so they outlive everything that plays on them.
    std::unique_ptr<MediaDevice> own_music_, own_card_sound_;
    MediaDevice& music_device_;
    MediaDevice& card_sound_device_;

    Artwork artwork_;
    Surface surface_;
    MatchState match_;
    std::unique_ptr<Random> own_rng_;
    std::unique_ptr<Pacer> own_pacer_;
    std::unique_ptr<Ticker> own_ticker_;
    std::unique_ptr<Pacer> own_moments_;
    std::unique_ptr<Options> options_;
    std::unique_ptr<Preferences> preferences_;
    std::unique_ptr<StatisticsKeeper> statistics_;
    Panels panels_;
    std::unique_ptr<Translation> translation_;
    std::ofstream trace_file_;
    std::unique_ptr<TraceWriter> trace_;
    ObserverList observers_;
    // Tells the round in words for the table's status; the window's
    // accessible objects read it, so it outlives the window.
    TableNarrator narrator_;
    std::unique_ptr<HintAdvisor> hint_;
    // The game paints on the surface and plays on the devices: it goes before them.
    std::unique_ptr<Game> game_;
    std::unique_ptr<MatchFlow> flow_;
    // The windows show the surface and drive the options: they go first.
    std::unique_ptr<TableWindow> window_;
    std::unique_ptr<ScoreScreen> score_;
    KeyboardPlay* keyboard_ = nullptr;  // the window's child
    TableGuide* guide_ = nullptr;       // the window's child
    std::unique_ptr<StatisticsWindow> statistics_window_;
    std::unique_ptr<ReviewWindow> review_window_;
    // The match against a person, while one is played.
    std::unique_ptr<OnlinePlay> online_;
    // One just given up, deleted on the next turn of the event loop (it may
    // be the sender of the signal that gave it up), or with the program if
    // that comes first: before the game, which it lets go of.
    std::unique_ptr<OnlinePlay> online_left_;
    // The server hosted here (Network > Host a match...), on its own thread.
    std::unique_ptr<server::EmbeddedServer> hosted_;
    QPointer<NetworkDialog> network_dialog_;
    QPointer<QMessageBox> question_;
    // The offer of the seat kept when the game stopped, while it is open.
    QPointer<QMessageBox> resume_offer_;
    // The round the review window shows has been counted in the statistics.
    bool review_counted_ = false;
    // The round just played against a person, as this side was told it:
    // what its review replays. Nothing after a round against the computer.
    std::optional<FinishedRound> told_round_;
    // New game and Repeat the last hand hide the score screen; Continue
    // leaves it behind the table.
    bool hide_scores_with_table_ = false;
};

}  // namespace velvaro
