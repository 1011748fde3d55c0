#pragma once
// One round of Velvaro on the table, from the intro to the hand-over to the
// score screen, as a coroutine: every wait of play (Start, the player's card,
// the deck, each pause, the slide) is a co_await while Qt's own event loop
// runs, so a game waiting for the player uses no CPU. A referee decides the
// round, in this process against the computer or across the network; the
// table takes its seat's messages in the order they came, shows each in
// turn with its pauses, slide and paint, folding it once into what it has
// seen, and turns the player's actions into that seat's moves. What the
// table shows holds no hidden card.
// Game only paces the round: the intro (IntroScreen) and the round's
// pictures (RoundPainter) paint themselves when it tells them, and views
// and sounds listen to what it shows.
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <coroutine>
#include <cstdint>
#include <filesystem>
#include <array>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <string>

#include "match/match.h"
#include "opponent/opponent.h"
#include "play/finished_round.h"
#include "play/round_observer.h"
#include "play/seen_round.h"
#include "round/intro_screen.h"
#include "round/local_referee.h"
#include "round/pacing.h"
#include "round/remote_side.h"
#include "round/round_painter.h"
#include "round/round_source.h"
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
    // After the score screen: ready for the next round (or match).
    void say_next() { source().next(); }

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
    const std::string& computer_opponent() const { return local_.computer(); }
    // The computer's player seated for the round in play (or the last
    // one); empty before the first round. A new choice waits for the next.
    const std::string& computer_in_play() const { return local_.computer_in_play(); }
    // A searching computer's budget in cards played a move, from the next
    // round on; 0, as in the game, thinks for its time budget instead.
    void set_computer_node_budget(std::int64_t nodes) { local_.set_node_budget(nodes); }
    // The window's game searches on a worker thread so that the window stays
    // alive; the simulator, which plays a whole round in one call with its
    // instant clocks, has the computer search on the round's own thread.
    void set_computer_thinks_in_place(bool in_place) { local_.set_thinks_in_place(in_place); }

    // The next round's first plays, made for both sides without pauses, so
    // that the round is played on from there: the review's "Play it again
    // from here". A play the round does not allow ends them.
    void replay_first_plays(std::vector<PlayedCard> plays) {
        forced_ = std::move(plays);
        forced_next_ = 0;
        forced_shown_ = 0;
        forced_until_ = forced_.size();
    }
    // Until the last of them is shown.
    bool replaying_first_plays() const { return forced_shown_ < forced_until_; }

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
    bool thinking() const { return running_ && source().thinking(); }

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
    enum class Step : std::uint8_t { none, start, card, deck, pause, slide, message };

    RoundSource& source() { return remote_ ? static_cast<RoundSource&>(*remote_) : local_; }
    const RoundSource& source() const { return remote_ ? static_cast<const RoundSource&>(*remote_) : local_; }

    QCoro::Task<> run_activation();
    QCoro::Task<> play_round();
    // What is due before the next message, from the round as shown so far:
    // the pauses before the other side's card or draw, the player's press on
    // the deck for their draw.
    QCoro::Task<> before_next();
    // Shows one message, with the pauses, slide and paint that follow it.
    QCoro::Task<> present(ToSeat message);
    QCoro::Task<> player_turn();
    QCoro::Task<> last_draws(ToSeat first);
    QCoro::Task<> pause_for(double units);
    QCoro::Task<> slide_to_winner(int human_card, int computer_card);
    QCoro::Task<> step_done();
    QCoro::Task<> wait_for_player(WaitFor what);
    // The next message of the inbox, taken out; waits (an empty wait, on
    // the event loop) while there is none.
    QCoro::Task<ToSeat> next_message();
    void message_arrived();
    // A card of the player's, played already, waits among the referee's messages.
    bool player_card_waiting();

    // The message is shown: the table's view folds it in, and whoever hears
    // the round hears it.
    void show(const ToSeat& message);
    // The player's card, shown as soon as the referee has taken it.
    void show_own_card(const ToSeat& played);
    void show_own_card_if_taken();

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
    void set_table_enabled(bool enabled);
    RoundObserver& observer() { return *observer_; }

    Services s_;
    TableState t_;
    TableTexts texts_;
    IntroScreen intro_;
    RoundPainter painter_;
    RoundObserver null_observer_;
    RoundObserver* observer_;
    LocalReferee local_;
    RemoteSide* remote_ = nullptr;
    SeenRound seen_;
    std::optional<FinishedRound> finished_;
    std::vector<PlayedCard> forced_;
    // The first plays chosen, shown, and how many are played again (fewer
    // when one the round does not allow ends them).
    std::size_t forced_next_ = 0;
    std::size_t forced_shown_ = 0;
    std::size_t forced_until_ = 0;
    // The place in hand of the next of the first plays for side, when it is
    // that side's; -1 (and no more of them) otherwise.
    int next_forced_place(Seat side, const std::array<std::int8_t, 3>& hand);
    // The round as shown when the pauses before the next message were last
    // made: they are made once however many messages of no account come.
    int prepared_at_ = -1;
    bool own_card_shown_ = false;
    Step step_ = Step::none;
    std::coroutine_handle<> suspended_;
    bool resume_posted_ = false;
    bool draw_for_me_ = false;
    bool running_ = false;
    bool aborted_ = false;
};

}  // namespace velvaro
