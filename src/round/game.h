#pragma once
// One round of Velvaro on the table, from the intro to the hand-over to the
// score screen, as a coroutine: every wait of play (Start, the player's card,
// the deck, each pause, the slide) is a co_await while Qt's own event loop
// runs, so a game waiting for the player uses no CPU.
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

#include "match/match.h"
#include "round/pacing.h"
#include "round/round_observer.h"
#include "table/surface.h"
#include "table/table_state.h"

namespace velvaro {

class MediaDevice;
class Random;

class Game : public QObject {
    Q_OBJECT
public:
    struct Services {
        Surface& surface;
        MatchState& match;
        Random& rng;
        Pacer& pacer;
        Ticker& ticker;
        MediaDevice& card_sound;            // the card-sound device
        std::filesystem::path program_dir;  // where the deck file lives
        std::function<int()> speed;         // the play rate in force
        RoundObserver* observer = nullptr;
    };

    explicit Game(Services services, QObject* parent = nullptr);
    ~Game() override;

    TableState& table() { return t_; }
    const TableState& table() const { return t_; }

    // Who opens the round: "client" the human, "server" the computer.
    QString tag;

    // Once at start-up: who opens the first round, at random.
    void choose_first_opener();

    // Starts a round: the intro screen, the shuffle, then play. A second start
    // while a round is being played starts nothing (returns false).
    bool activate();
    bool round_running() const { return running_; }

    // Ends the round in whatever wait it is: its coroutine unwinds cleanly on
    // the next turn of the event loop. Nothing of the round is kept.
    void abort();

    // A press on the table at a logical position, from the mouse or a bot.
    void press(QPointF p);
    void Start_Click();
    // One step of the intro animation (every 124 ms while the intro shows).
    void Timer2_Timer();

    bool intro_showing() const { return intro_showing_; }
    bool logo_visible() const { return logo_visible_; }
    QRectF logo_box() const;
    QRectF intro_frame_box() const;
    // The card faces' natural size etc. come from the pictures; these are the
    // intro pieces' sizes in logical units.
    static QSizeF intro_frame_size();
    static QSizeF logo_size();

signals:
    void woken();                       // something a wait may be waiting for changed
    void round_finished();              // the round is over: show the score screen
    void table_enabled_changed(bool enabled);
    void intro_changed(bool showing);   // the Start button and the intro animation
    void hide_panels();
    void message(const QString& text);  // a problem the player should know of

private:
    QCoro::Task<> run_activation();
    QCoro::Task<> gioco();
    QCoro::Task<> gioco2();
    QCoro::Task<> ritardo(double units);
    QCoro::Task<> muovicarte();
    QCoro::Task<> wait_until(std::function<bool()> ready);
    QCoro::Task<> wait_for_player(WaitFor what, std::function<bool()> ready);
    QCoro::Task<> draw_after_human_won(int p);
    QCoro::Task<> draw_after_computer_won(int p);
    void last_draw();

    void Posiziona_players();
    void print_round_list();
    void print_winner_points();
    void play_card_sound();
    void set_table_enabled(bool enabled);
    void give_computer(int card);
    void give_human(int card);
    RoundObserver& observer() { return *observer_; }

    Services s_;
    TableState t_;
    RoundObserver null_observer_;
    RoundObserver* observer_;
    QTimer timer2_;  // the intro animation
    bool running_ = false;
    bool aborted_ = false;
    bool intro_showing_ = false;
    bool logo_visible_ = false;
    int hand_no_ = 0;
};

}  // namespace velvaro
