#include "files/deck_file.h"
#include "table/table_seats.h"
#include "round/game.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <variant>

#include "play/match_rounds.h"
#include "round/pauses.h"
#include "rules/card.h"
#include "rules/random.h"
#include "table/player_input.h"

namespace velvaro {

Game::Game(Services services, QObject* parent)
    : QObject(parent), s_(std::move(services)), texts_(s_.surface), intro_(s_.surface, t_, texts_),
      painter_(s_.surface, t_, s_.match, texts_), observer_(s_.observer ? s_.observer : &null_observer_),
      account_(*observer_), session_(human_seat_, computer_seat_, &account_) {
    connect(&thinking_, &QFutureWatcher<int>::finished, this, [this] {
        if (step_ == Step::think) end_step();
    });
    for (auto& spot : t_.card_spot) spot = Layout::parking_spot();
}

Game::~Game() = default;

void Game::choose_first_opener() {
    s_.rng.reseed();
    opener = s_.rng.below(2) == 1 ? TableSeats::across : TableSeats::you;
}

bool Game::set_computer_opponent(const std::string& name) {
    const auto names = opponent_names();
    // A registered name, or one with its options after a colon ("engine:COMMAND").
    const std::string base = name.substr(0, name.find(':'));
    if (std::find(names.begin(), names.end(), base) == names.end()) return false;
    computer_name_ = name;
    return true;
}

void Game::prepare_computer_player() {
    if (!computer_seat_.player || computer_in_play_ != computer_name_) {
        OpponentSettings settings;
        // The first player made plays on the seed itself, so that a round on
        // the model with the same seed plays the same; a later one on another.
        settings.seed = s_.computer_seed + players_made_++;
        settings.node_budget = computer_nodes_;
        computer_seat_.player = make_opponent(computer_name_, settings);
        computer_in_play_ = computer_name_;
    }
}

template <class M>
M Game::show_next(std::optional<Who> by) {
    auto& inbox = this->inbox();
    for (auto it = inbox.begin(); it != inbox.end(); ++it) {
        const M* m = std::get_if<M>(&*it);
        if (!m) continue;
        if constexpr (requires { m->by; }) {
            if (by && m->by != *by) continue;
        }
        const M shown = *m;
        inbox.erase(it);
        const SeenRound before = seen_;
        seen_.apply(shown);
        if (remote_) tell_shown(ToSeat{shown}, before);
        emit this->shown(ToSeat{shown});
        return shown;
    }
    // The referee sends every message the table shows before the table
    // shows it; a round that lost one cannot go on.
    throw std::logic_error("the table's round lost a message of its side");
}

// The draws and the computer's turn show theirs from their own files.
template to_seat::Drawn Game::show_next<to_seat::Drawn>(std::optional<Who>);
template to_seat::Played Game::show_next<to_seat::Played>(std::optional<Who>);

bool Game::activate() {
    if (running_) return false;
    running_ = true;
    aborted_ = false;
    // The task frees itself when the round ends; abort() makes sure it does.
    auto task = run_activation();
    return true;
}

void Game::abort() {
    if (!running_) return;
    aborted_ = true;
    s_.pacer.cancel();
    s_.ticker.stop();
    intro_.stop();
    wake();
}

QCoro::Task<> Game::run_activation() {
    try {
        painter_.intro_shows();
        intro_.paint();

        // Online the referee deals: the last deal kept for a repeat stays as it was.
        if (!remote_) {
            const FileResult saved = shuffle_and_save(s_.match.deck, s_.match.replay_pending, s_.rng,
                                                      s_.program_dir / kDeckFileName);
            if (!saved) emit message(QString::fromStdString(saved.message));
            remember_deal(s_.match, saved.ok);
        }

        co_await play_round();
    } catch (const RoundAborted&) {
        // Quitting: nothing of the round is kept.
    }
    step_ = Step::none;
    running_ = false;
}

// --- Waits: the coroutine names what it waits on in step_, and whatever
// ends the wait (an action, the pause's timer, the slide's last step) sets it
// back to none.

Awaiting Game::awaiting() const {
    if (!t_.table_enabled) return Awaiting::nothing;
    switch (step_) {
    case Step::start: return Awaiting::start;
    case Step::card: return Awaiting::card;
    case Step::deck: return Awaiting::deck;
    default: return Awaiting::nothing;
    }
}

void Game::begin_step(Step s) {
    step_ = s;
    if (s == Step::start || s == Step::card || s == Step::deck) emit table_changed();
}

void Game::end_step() {
    const bool player_step = step_ == Step::start || step_ == Step::card || step_ == Step::deck;
    step_ = Step::none;
    if (player_step) emit table_changed();
    wake();
}

void Game::wake() {
    if (!suspended_ || resume_posted_) return;
    resume_posted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            resume_posted_ = false;
            if (auto h = std::exchange(suspended_, {})) h.resume();
        },
        Qt::QueuedConnection);
}

QCoro::Task<> Game::step_done() {
    for (;;) {
        if (aborted_) throw RoundAborted{};
        if (step_ == Step::none) co_return;
        co_await StepAwaiter{this};
    }
}

QCoro::Task<> Game::wait_for_player(WaitFor what) {
    if (aborted_) throw RoundAborted{};
    // The draw is made for the player: nothing to wait for, and nothing to
    // ask of them.
    if (what == WaitFor::deck && (draw_for_me_ || replaying_first_plays())) co_return;
    // Nor when the player has played a later card already: a round made
    // again from the referee's state when the game came back.
    if (what == WaitFor::deck && remote_ && (player_card_waiting() || catching_up())) co_return;
    if (what == WaitFor::card) {
        // The referee's turn for the player comes before the table asks for the card.
        if (remote_) co_await arrival<to_seat::Turn>();
        show_next<to_seat::Turn>();
        if (replaying_first_plays()) {
            const int place = next_forced_place(TableSeats::you, seen_.hand());
            if (place >= 0 && seen_.legal().contains(seen_.card_at(place))) {
                play_human(place + 1);
                co_return;
            }
        }
    }
    // The referee has this card already (a round made again from its state
    // when the game came back, or a card it played for the player): shown,
    // never asked for. A click now would send the referee a card for the
    // turn it is at, which may be a later one.
    if (what != WaitFor::card || !remote_ || !player_card_waiting()) {
        begin_step(what == WaitFor::start ? Step::start : what == WaitFor::card ? Step::card : Step::deck);
        // An observer (a bot) may answer from inside this call.
        observer().wait(what);
        co_await step_done();
    }
    // Online the card is shown once the referee has taken it (or played it
    // for the player, out of time).
    if (remote_ && what == WaitFor::card) {
        co_await arrival<to_seat::Played>(Who::you);
        show_human_card();
    }
}

int Game::next_forced_place(Seat side, const std::array<std::int8_t, 3>& hand) {
    if (!replaying_first_plays()) return -1;
    const PlayedCard next = forced_[forced_next_];
    int place = -1;
    if (next.side == side)
        for (int p = 0; p < 3; ++p)
            if (hand[static_cast<std::size_t>(p)] == next.card) place = p;
    if (place < 0) {
        forced_.clear();
        forced_next_ = 0;
        return -1;
    }
    ++forced_next_;
    return place;
}

QCoro::Task<> Game::pause_for(double units) {
    // The first plays of a round played again go by without pauses, and so
    // does a round shown again as it stands.
    if (replaying_first_plays() || catching_up()) co_return;
    observer().pause(units);
    begin_step(Step::pause);
    s_.pacer.start(units, s_.speed(), [this] {
        if (step_ == Step::pause) end_step();
    });
    co_await step_done();
}

// --- The player's actions.

void Game::act(Action action) {
    if (aborted_ || !t_.table_enabled) return;
    switch (action.kind) {
    case Action::Kind::start:
        if (step_ != Step::start) return;
        break;
    case Action::Kind::draw:
        if (step_ != Step::deck) return;
        break;
    case Action::Kind::play:
        // Only while the round waits for the player's card, and only a slot
        // that still holds one: a second card in one hand is not taken.
        if (step_ != Step::card || action.slot < 1 || action.slot > 3 ||
            !seen_.legal().contains(seen_.card_at(action.slot - 1)))
            return;
        if (remote_) remote_->send_play(seen_.card_at(action.slot - 1));
        else play_human(action.slot);
        break;
    }
    end_step();
}

void Game::set_draw_for_me(bool on) {
    draw_for_me_ = on;
    if (on && step_ == Step::deck) act(Action::draw());
}

void Game::press(QPointF p) {
    if (!t_.table_enabled) return;
    emit hide_panels();
    if (const auto action = action_at(s_.surface, t_, p)) act(*action);
}

void Game::play_human(int slot) {
    session_.play(TableSeats::you, seen_.card_at(slot - 1));
    show_human_card();
}

void Game::show_human_card() {
    painter_.human_played(seen_, show_next<to_seat::Played>(Who::you).card);
    account_.release(HeldAccount::Kind::play, TableSeats::you);
}

void Game::set_table_enabled(bool enabled) {
    t_.table_enabled = enabled;
    emit table_enabled_changed(enabled);
}

void Game::retranslate_table() {
    if (!running_ && !painter_.table_up()) return;
    Surface& surface = s_.surface;
    const double font = surface.font_size();
    const QRgb fore = surface.fore_colour();
    const QPointF at = surface.print_pos();
    if (!painter_.table_up()) intro_.print_footer();
    else painter_.print_texts_again();
    surface.set_font_size(font);
    surface.set_fore_colour(fore);
    surface.set_print_pos(at);
}

// --- The round.

QCoro::Task<> Game::play_round() {
    Surface& surface = s_.surface;
    MatchState& m = s_.match;

    // Round start.
    finished_.reset();
    if (remote_) m.player_names = {remote_->name_you(), remote_->name_other()};
    else m.player_names = {"You", "Computer"};
    emit hide_panels();
    surface.set_font_size(10);

    if (at_match_start(m)) {
        intro_.animate();
        emit intro_changed(true);
        // Online the round starts when both players are in and the referee deals.
        if (!remote_) co_await wait_for_player(WaitFor::start);
    }
    if (remote_) {
        co_await arrival<to_seat::Deal>();
        for (const ToSeat& message : inbox())
            if (const auto* deal = std::get_if<to_seat::Deal>(&message)) {
                m.round_no = deal->round;
                opener = side_of(deal->leader, TableSeats::you);
                // A game started again mid-match learns the rounds before
                // this one from the referee: its score screen lists them all.
                take_earlier_rounds(m, remote_->finished_rounds(), deal->round);
                break;
            }
        // The names came with the match's start, before its first deal.
        m.player_names = {remote_->name_you(), remote_->name_other()};
    }
    intro_.close();
    emit intro_changed(false);

    painter_.set_up_table();

    // Deal: the referee deals and goes on to the first answer it needs; the
    // table shows its side's messages from here at its own pace.
    if (!remote_) {
        prepare_computer_player();
        human_seat_.inbox.clear();
        account_.clear();
        session_.start(m.deck, opener, m.round_no);
    }
    other_places_ = {true, true, true};
    show_next<to_seat::Deal>();
    painter_.deal_trump(seen_);
    emit hide_panels();
    painter_.deal_hands(seen_);
    account_.release(HeldAccount::Kind::deal);
    emit table_changed();
    painter_.names_for_turn(seen_);

    // Twenty hands.
    for (;;) {
        const int hand = seen_.tricks_played() + 1;
        if (seen_.leader() == TableSeats::across) {
            co_await computer_turn();
            // White is the turn: the player answers now.
            painter_.names(1);
        }

        co_await wait_for_player(WaitFor::card);
        co_await pause_for(pauses::kAfterPlay);

        if (seen_.leader() == TableSeats::you) {
            painter_.names(2);
            co_await pause_for(pauses::kBeforeAnswer);
            co_await computer_turn();
        }

        set_table_enabled(false);
        const int human_card = seen_.on_table(TableSeats::you);
        const int computer_card = seen_.on_table(TableSeats::across);
        if (remote_) co_await arrival<to_seat::TrickWon>();
        const Seat winner = side_of(show_next<to_seat::TrickWon>().winner, TableSeats::you);
        account_.release(HeldAccount::Kind::trick_won);
        emit table_changed();
        co_await pause_for(pauses::kTrickDecided);
        co_await slide_to_winner(human_card, computer_card);

        // Before the draw after trick 16 the deck shows its last cards fanned.
        if (hand == 16) painter_.fan_deck();
        painter_.winner_points(seen_);
        painter_.names_for_turn(seen_);
        co_await pause_for(pauses::kAfterCollection);

        // p: the human side's deck position of this draw.
        const int p = 4 + hand;
        if (p <= 20) {
            if (winner == TableSeats::you) co_await draw_after_human_won(p);
            else co_await draw_after_computer_won(p);
        } else if (p == 21) {
            if (remote_) {
                co_await arrival<to_seat::Drawn>(Who::you);
                co_await arrival<to_seat::Drawn>(Who::other);
            }
            last_draw();
        }
        if (hand == RoundState::kTricks) break;

        if (winner == TableSeats::across) co_await pause_for(pauses::kBeforeComputerLeads);
    }

    // Round end: a single hand-over to the score screen.
    if (remote_) co_await arrival<to_seat::RoundEnd>();
    show_next<to_seat::RoundEnd>();
    if (!remote_) finished_ = session_.finished();
    account_.release(HeldAccount::Kind::round_end);
    emit round_finished();
}

QCoro::Task<> Game::slide_to_winner(int human_card, int computer_card) {
    painter_.start_slide();
    if (catching_up()) {
        // Collected at once: the slide's steps without their frames.
        for (int step = 0; step < 10000 && !painter_.slide_step(human_card, computer_card); ++step) {
        }
        painter_.finish_collection(seen_);
        set_table_enabled(true);
        co_return;
    }
    begin_step(Step::slide);
    s_.ticker.start([this, human_card, computer_card](int steps) {
        for (int i = 0; i < steps && step_ == Step::slide; ++i) {
            if (painter_.slide_step(human_card, computer_card)) {
                s_.ticker.stop();
                end_step();
            }
        }
    });
    co_await step_done();
    co_await pause_for(pauses::kAfterSlide);
    painter_.finish_collection(seen_);
    set_table_enabled(true);
}

}  // namespace velvaro
