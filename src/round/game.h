#pragma once
// One round of Velvaro on the table, from the intro to the hand-over to the
// score screen, as a coroutine: every wait of play (Start, the player's card,
// the deck, each pause, the slide) is a co_await while Qt's own event loop
// runs, so a game waiting for the player uses no CPU. The referee (a
// RoundSession) decides the round; the table follows the human side's
// messages alone, showing each at its pace, and turns the player's actions
// into that seat's input. What the table shows holds no hidden card.
// Game only paces the round: the intro (IntroScreen) and the round's
// pictures (RoundPainter) paint themselves when it tells them, and views
// and sounds listen to what it shows.
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QFutureWatcher>
#include <coroutine>
#include <cstdint>
#include <filesystem>
#include <array>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <string>

#include "table/table_seats.h"
#include "match/match.h"
#include "opponent/opponent.h"
#include "play/finished_round.h"
#include "play/round_observer.h"
#include "play/round_session.h"
#include "play/seen_round.h"
#include "round/held_account.h"
#include "round/intro_screen.h"
#include "round/pacing.h"
#include "round/remote_side.h"
#include "round/round_painter.h"
#include "round/table_players.h"
#include "round/table_texts.h"
#include "rules/action.h"
#include "rules/round_state.h"
#include <optional>
#include "table/surface.h"
#include "table/table_state.h"

namespace velvaro {

class Random;

namespace testing {
struct RefereeProbe;
}

class Game : public QObject {
    Q_OBJECT
    // Tests look at the referee's whole round through this; the program never does.
    friend struct testing::RefereeProbe;

public:
    // Online: the table shows messages made again for a seat that came
    // back: the round is shown as it stands at once, without pauses, slides
    // or presses on the deck for hands long played.
    bool catching_up() const;
    struct Services {
        Surface& surface;
        MatchState& match;
        Random& rng;  // the shuffle and who opens the first round
        Pacer& pacer;
        Ticker& ticker;
        std::filesystem::path program_dir;  // where the deck file lives
        std::function<int()> speed;         // the play rate in force
        RoundObserver* observer = nullptr;
        // The seed of the computer player's own chance, kept apart from the
        // shuffle's so that the player never shifts a deal.
        std::uint64_t computer_seed = 0;
    };

    explicit Game(Services services, QObject* parent = nullptr);
    ~Game() override;

    TableState& table() { return t_; }
    const TableState& table() const { return t_; }
    // The round as the table shows it: the human side's messages shown so far.
    const SeenRound& seen() const { return seen_; }
    // The round this table's referee last finished, in full, once the table
    // has shown its end (for the review and "play it again"); nothing while
    // a round is in play, and nothing for a round refereed remotely.
    const std::optional<FinishedRound>& finished_round() const { return finished_; }
    // What the round waits for from the player now.
    Awaiting awaiting() const;
    // The round's points as they ended: the referee's, or online the ones
    // the remote referee told this side.
    RoundResult round_result() const;

    // Plays the next rounds against the other side of a network match (or
    // against the computer again, with null): the table then shows the
    // remote referee's messages and sends the player's cards to it.
    void set_remote(RemoteSide* remote);
    bool online() const { return remote_ != nullptr; }
    bool plays_through(const RemoteSide* remote) const { return remote_ == remote; }
    // Online, after the score screen: ready for the next round (or match).
    void say_next() {
        if (remote_) remote_->send_next();
    }

    // The one entry for the player's moves, whatever they come from: the
    // mouse, the keyboard, a screen reader or a bot. An action the round does
    // not await now is ignored, exactly as a click at that moment would be.
    void act(Action action);

    // A press on the table at a logical position: the mouse's way in. The
    // pixel test and the boxes turn it into an action.
    void press(QPointF p);

    // The computer's player by its registered name; it plays from the next
    // round on. False (and nothing changes) for a name not registered.
    bool set_computer_opponent(const std::string& name);
    const std::string& computer_opponent() const { return computer_name_; }
    // The computer's player seated for the round in play (or the last
    // one); empty before the first round. A new choice waits for the next.
    const std::string& computer_in_play() const { return computer_in_play_; }
    // A searching computer's budget in cards played a move, from the next
    // round on; 0, as in the game, thinks for its time budget instead.
    void set_computer_node_budget(std::int64_t nodes) {
        computer_nodes_ = nodes;
        computer_in_play_.clear();
    }
    // The window's game searches on a worker thread so that the window stays
    // alive; the simulator, which plays a whole round in one call with its
    // instant clocks, has the computer search on the round's own thread.
    void set_computer_thinks_in_place(bool in_place) { think_in_place_ = in_place; }

    // The next round's first plays, made for both sides without pauses, so
    // that the round is played on from there: the review's "Play it again
    // from here". A play the round does not allow ends them.
    void replay_first_plays(std::vector<PlayedCard> plays) {
        forced_ = std::move(plays);
        forced_next_ = 0;
    }
    bool replaying_first_plays() const { return forced_next_ < forced_.size(); }

    // Draw for me: the player's draws are made as soon as they are due, with
    // the same pauses around them; one due now is made at once.
    void set_draw_for_me(bool on);
    bool draw_for_me() const { return draw_for_me_; }

    // Who opens the round: leads the first hand.
    Seat opener = TableSeats::you;

    // Once at start-up: who opens the first round, at random.
    void choose_first_opener();

    // Starts a round: the intro screen, the shuffle, then play. A second start
    // while a round is being played starts nothing (returns false).
    bool activate();
    bool round_running() const { return running_; }
    // The computer's player is searching on its worker thread.
    bool thinking() const { return step_ == Step::think; }

    // Ends the round in whatever wait it is: its coroutine unwinds cleanly on
    // the next turn of the event loop. Nothing of the round is kept.
    void abort();

    // One step of the intro animation (every 124 ms while the intro shows).
    void next_intro_frame() { intro_.next_frame(); }

    // The language changed: every text printed on the table (the intro's
    // footer, the names, the turn legend, the round list) is printed again
    // in it at once, over what the old language left.
    void retranslate_table();

    bool intro_showing() const { return intro_.showing(); }
    bool logo_visible() const { return intro_.logo_visible(); }
    QRectF logo_box() const { return intro_.logo_box(); }
    QRectF intro_frame_box() const { return intro_.frame_box(); }

signals:
    // The table shows the human side's next message: what views that tell
    // the round (the narrator) learn it from.
    void shown(const velvaro::ToSeat& message);
    // The round or what it awaits changed: a card played or drawn, a hand
    // decided, a new deal, a new wait. Views that describe the table listen.
    void table_changed();
    void round_finished();  // the round is over: show the score screen
    void table_enabled_changed(bool enabled);
    void intro_changed(bool showing);  // the Start button and the intro animation
    void hide_panels();
    void message(const QString& text);  // a problem the player should know of

private:
    // Thrown through the round's waits when the round is abandoned (quitting),
    // so that every coroutine frame unwinds and is freed.
    struct RoundAborted {};

    // What the round's coroutine is waiting on now; one value for every wait.
    enum class Step : std::uint8_t { none, start, card, deck, pause, slide, think, message };

    QCoro::Task<> run_activation();
    QCoro::Task<> play_round();
    QCoro::Task<> computer_turn();
    QCoro::Task<int> computer_choice(PlayerView view);
    QCoro::Task<> pause_for(double units);
    QCoro::Task<> slide_to_winner(int human_card, int computer_card);
    QCoro::Task<> step_done();
    QCoro::Task<> wait_for_player(WaitFor what);
    QCoro::Task<> draw_after_human_won(int p);
    QCoro::Task<> draw_after_computer_won(int p);
    void last_draw();

    // Online: waits until the inbox holds a message of this kind (by that
    // side, when given); at once when it is there already.
    QCoro::Task<> arrival(std::size_t kind, std::optional<Who> by = std::nullopt);
    template <class M>
    QCoro::Task<> arrival(std::optional<Who> by = std::nullopt) {
        return arrival(ToSeat{M{}}.index(), by);
    }
    void remote_arrived();
    // A card of the player's, played already, waits among the referee's messages.
    bool player_card_waiting();
    // Online: the other player's card, shown after the computer's pause.
    QCoro::Task<> remote_turn();
    // The round's events told to the observer (the trace) from the messages
    // shown, as this side knows them, when the referee is remote.
    void tell_shown(const ToSeat& message, const SeenRound& before);
    std::deque<ToSeat>& inbox() { return remote_ ? remote_->inbox() : human_seat_.inbox; }
    void show_human_card();

    // The next message of kind M in the human side's inbox (by that side,
    // when given), now shown: the table's view takes it in.
    template <class M>
    M show_next(std::optional<Who> by = std::nullopt);

    // The round's coroutine waits here while step_ is not none; end_step
    // resumes it on the next turn of the event loop, once however often it is
    // called before then.
    struct StepAwaiter {
        Game* game;
        bool await_ready() const noexcept { return game->step_ == Step::none || game->aborted_; }
        void await_suspend(std::coroutine_handle<> h) noexcept { game->suspended_ = h; }
        void await_resume() const noexcept {}
    };

    void begin_step(Step s);
    void end_step();
    void wake();
    void play_human(int slot);
    void set_table_enabled(bool enabled);
    void give_computer();
    void give_human();
    void prepare_computer_player();
    RoundObserver& observer() { return *observer_; }

    Services s_;
    TableState t_;
    TableTexts texts_;
    IntroScreen intro_;
    RoundPainter painter_;
    RemoteSide* remote_ = nullptr;
    // Online: the other player's places that hold a card, which its next
    // card is shown coming from.
    std::array<bool, 3> other_places_{};
    // Online: the place the other player's last card was shown coming from.
    int other_place_ = 0;
    RoundObserver null_observer_;
    RoundObserver* observer_;
    WindowPlayer human_seat_;
    PacedComputerPlayer computer_seat_;
    HeldAccount account_;
    RoundSession session_;
    SeenRound seen_;
    std::optional<FinishedRound> finished_;
    std::vector<PlayedCard> forced_;
    std::size_t forced_next_ = 0;
    // The place in hand of the next of the first plays for side, when it is
    // that side's; -1 (and no more of them) otherwise.
    int next_forced_place(Seat side, const std::array<std::int8_t, 3>& hand);
    Step step_ = Step::none;
    std::coroutine_handle<> suspended_;
    bool resume_posted_ = false;
    std::string computer_name_ = "standard";
    std::string computer_in_play_;
    QFutureWatcher<int> thinking_;
    std::uint64_t players_made_ = 0;
    std::int64_t computer_nodes_ = 0;
    bool think_in_place_ = false;
    bool draw_for_me_ = false;
    bool running_ = false;
    bool aborted_ = false;
};

}  // namespace velvaro
