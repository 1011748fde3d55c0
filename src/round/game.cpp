#include "round/game.h"

#include <algorithm>
#include <variant>

#include "files/deck_file.h"
#include "play/match_rounds.h"
#include "round/pauses.h"
#include "rules/card.h"
#include "rules/random.h"
#include "table/player_input.h"

namespace velvaro {

namespace {

bool played_by(const ToSeat& m, Who who) {
    const auto* p = std::get_if<to_seat::Played>(&m);
    return p && p->by == who;
}

}  // namespace

Game::Game(Services services, QObject* parent)
    : QObject(parent), s_(std::move(services)), texts_(s_.surface), intro_(s_.surface, t_, texts_),
      painter_(s_.surface, t_, s_.match, texts_), observer_(s_.observer ? s_.observer : &null_observer_),
      local_(s_.match, s_.rng, s_.program_dir / kDeckFileName, *observer_, s_.computer_seed,
             [this](Seat side, const std::array<std::int8_t, 3>& hand) { return next_forced_place(side, hand); }) {
    local_.arrived = [this] { message_arrived(); };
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
    local_.set_computer(name);
    return true;
}

void Game::set_remote(RemoteSide* remote) {
    if (remote_) {
        remote_->arrived = nullptr;
        remote_->tell_to(nullptr);
    }
    remote_ = remote;
    if (!remote_) return;
    remote_->arrived = [this] { message_arrived(); };
    remote_->tell_to(observer_);
}

RoundResult Game::round_result() const {
    if (finished_) return finished_->result;
    return RoundResult{seen_.points(TableSeats::you), seen_.points(TableSeats::across)};
}

bool Game::catching_up() const { return source().catching_up(); }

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
    source().abort();
    s_.pacer.cancel();
    s_.ticker.stop();
    intro_.stop();
    wake();
}

QCoro::Task<> Game::run_activation() {
    try {
        painter_.intro_shows();
        intro_.paint();
        if (const auto problem = source().prepare()) emit message(QString::fromStdString(*problem));
        co_await play_round();
    } catch (const RoundAborted&) {
        // Quitting: nothing of the round is kept.
    }
    step_ = Step::none;
    running_ = false;
}

// --- Waits: the coroutine names what it waits on in step_, and whatever
// ends the wait (an action, the pause's timer, the slide's last step, a
// message) sets it back to none.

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

bool Game::player_card_waiting() {
    const auto& in = source().inbox();
    return std::any_of(in.begin(), in.end(), [](const ToSeat& m) { return played_by(m, Who::you); });
}

void Game::message_arrived() {
    if (step_ == Step::message) {
        end_step();
        return;
    }
    // The referee played the player's card for them (their time ran out):
    // the wait for their card is over.
    if (step_ == Step::card && player_card_waiting()) end_step();
}

QCoro::Task<ToSeat> Game::next_message() {
    for (;;) {
        if (aborted_) throw RoundAborted{};
        auto& in = source().inbox();
        if (!in.empty()) {
            ToSeat m = std::move(in.front());
            in.pop_front();
            co_return m;
        }
        begin_step(Step::message);
        co_await step_done();
    }
}

QCoro::Task<> Game::wait_for_player(WaitFor what) {
    if (aborted_) throw RoundAborted{};
    begin_step(what == WaitFor::start ? Step::start : what == WaitFor::card ? Step::card : Step::deck);
    // An observer (a bot) may answer from inside this call.
    observer().wait(what);
    co_await step_done();
}

int Game::next_forced_place(Seat side, const std::array<std::int8_t, 3>& hand) {
    if (forced_next_ >= forced_until_) return -1;
    const PlayedCard next = forced_[forced_next_];
    int place = -1;
    if (next.side == side)
        for (int p = 0; p < 3; ++p)
            if (hand[static_cast<std::size_t>(p)] == next.card) place = p;
    if (place < 0) {
        // The computer's own card that follows still goes by as the first
        // plays do: its pause was due before it was asked.
        forced_until_ = side == TableSeats::across ? forced_next_ + 1 : forced_next_;
        forced_next_ = forced_.size();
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
        // that still holds one: a second card in one trick is not taken.
        if (step_ != Step::card || action.slot < 1 || action.slot > 3 ||
            !seen_.legal().contains(seen_.card_at(action.slot - 1)))
            return;
        source().play(seen_.card_at(action.slot - 1));
        show_own_card_if_taken();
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
    if (const auto action = action_at(t_, p)) act(*action);
}

void Game::show_own_card_if_taken() {
    // A referee here takes the card at once: it lands as it is pressed.
    auto& in = source().inbox();
    if (in.empty() || !played_by(in.front(), Who::you)) return;
    const ToSeat played = std::move(in.front());
    in.pop_front();
    show_own_card(played);
}

void Game::show(const ToSeat& message) {
    const SeenRound before = seen_;
    seen_.apply(message);
    source().shown(message, before, seen_);
    if (replaying_first_plays() && std::holds_alternative<to_seat::Played>(message)) ++forced_shown_;
    emit shown(message);
}

void Game::show_own_card(const ToSeat& played) {
    show(played);
    painter_.human_played(seen_, std::get<to_seat::Played>(played).card);
    own_card_shown_ = true;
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

// --- The round: its seat's messages, one after the other.

QCoro::Task<> Game::play_round() {
    Surface& surface = s_.surface;
    MatchState& m = s_.match;

    finished_.reset();
    prepared_at_ = -1;
    m.player_names = {source().name_you(), source().name_other()};
    emit hide_panels();
    surface.set_font_size(10);

    if (at_match_start(m)) {
        intro_.animate();
        emit intro_changed(true);
        if (source().starts_on_press()) co_await wait_for_player(WaitFor::start);
    }
    source().start_round(opener, m.round_no);

    // The round begins with its deal; whatever came before it belongs to
    // no round the table shows.
    ToSeat first = co_await next_message();
    while (!std::holds_alternative<to_seat::Deal>(first)) first = co_await next_message();
    const auto& deal = std::get<to_seat::Deal>(first);
    m.round_no = deal.round;
    opener = side_of(deal.leader, TableSeats::you);
    // A game started again mid-match learns the rounds before this one from
    // the referee: its score screen lists them all.
    take_earlier_rounds(m, source().finished_rounds(), deal.round);
    // The names came with the match's start, before its first deal.
    m.player_names = {source().name_you(), source().name_other()};
    intro_.close();
    emit intro_changed(false);

    painter_.set_up_table();
    show(first);
    painter_.deal_trump(seen_);
    emit hide_panels();
    painter_.deal_hands(seen_);
    emit table_changed();
    painter_.names_for_turn(seen_);

    for (;;) {
        co_await before_next();
        ToSeat message = co_await next_message();
        if (std::holds_alternative<to_seat::RoundEnd>(message)) {
            show(message);
            break;
        }
        co_await present(std::move(message));
    }
    // Round end: a single hand-over to the score screen.
    finished_ = source().finished();
    emit round_finished();
}

QCoro::Task<> Game::before_next() {
    const Seat me = TableSeats::you, other = TableSeats::across;
    // Once for each state of the round shown.
    const int at = (seen_.plays_made() * 64 + seen_.deck_left()) * 32 + seen_.tricks_played();
    if (at == prepared_at_ || !seen_.dealt() || seen_.over()) co_return;
    prepared_at_ = at;
    const bool trick_done = seen_.on_table(me) == 0 && seen_.on_table(other) == 0;
    const bool draws_due = trick_done && seen_.deck_left() > 0 && (seen_.held(me) < 3 || seen_.held(other) < 3);
    if (draws_due) {
        // The last face-down card and the trump go out without a press.
        if (seen_.deck_left() <= 2) co_return;
        const bool first_draw = seen_.held(me) == seen_.held(other);
        const Seat drawer = first_draw ? seen_.leader() : seen_.held(me) < seen_.held(other) ? me : other;
        if (drawer == other) {
            if (!first_draw) co_return;
            co_await pause_for(pauses::kDrawShort);
            if (seen_.deck_left() == 4) painter_.fan_to_one();
            co_await pause_for(pauses::kDrawLong);
            co_return;
        }
        // The player draws by a press on the deck, unless the draw is made
        // for them, or they have played a later card already (a round made
        // again from the referee's state when the game came back).
        // A press during the other's draw does not count: it is awaited
        // only from here.
        if (!draw_for_me_ && !replaying_first_plays() && !player_card_waiting() && !catching_up())
            co_await wait_for_player(WaitFor::deck);
        source().draw();
        co_return;
    }
    // The other side's card, after its pauses.
    const bool others_turn = seen_.on_table(other) == 0 &&
                             (seen_.leader() == other ? seen_.on_table(me) == 0 : seen_.on_table(me) != 0);
    if (!others_turn) co_return;
    if (seen_.leader() == other) {
        if (seen_.tricks_played() > 0) co_await pause_for(pauses::kBeforeComputerLeads);
    } else {
        painter_.names(2);
        co_await pause_for(pauses::kBeforeAnswer);
    }
    co_await pause_for(pauses::kComputerThinks);
}

QCoro::Task<> Game::player_turn() {
    own_card_shown_ = false;
    if (replaying_first_plays()) {
        const int place = next_forced_place(TableSeats::you, seen_.hand());
        if (place >= 0 && seen_.legal().contains(seen_.card_at(place))) {
            source().play(seen_.card_at(place));
            show_own_card_if_taken();
        }
    }
    // The referee has this card already (a round made again from its state
    // when the game came back, or a card it played for the player): shown,
    // never asked for. A click now would send the referee a card for the
    // turn it is at, which may be a later one.
    if (!own_card_shown_ && !player_card_waiting()) co_await wait_for_player(WaitFor::card);
    // Online the card is shown once the referee has taken it (or played it
    // for the player, out of time).
    while (!own_card_shown_) {
        ToSeat next = co_await next_message();
        if (played_by(next, Who::you)) show_own_card(next);
        else co_await present(std::move(next));
    }
}

QCoro::Task<> Game::present(ToSeat message) {
    const Seat me = TableSeats::you, other = TableSeats::across;
    if (std::holds_alternative<to_seat::Turn>(message)) {
        show(message);
        co_await player_turn();
        message = to_seat::Played{};  // what follows is the player's card's
    } else if (played_by(message, Who::you)) {
        show_own_card(message);
    } else if (played_by(message, Who::other)) {
        const int place = source().other_place(seen_);
        show(message);
        painter_.computer_played(place, std::get<to_seat::Played>(message).card);
        emit table_changed();
        // White is the turn: the player answers now.
        if (seen_.on_table(me) == 0) painter_.names(1);
        else set_table_enabled(false);
        co_return;
    }
    if (std::holds_alternative<to_seat::Played>(message)) {
        co_await pause_for(pauses::kAfterPlay);
        if (seen_.on_table(other) != 0) set_table_enabled(false);
        co_return;
    }
    if (std::holds_alternative<to_seat::TrickWon>(message)) {
        const int human_card = seen_.on_table(me);
        const int computer_card = seen_.on_table(other);
        show(message);
        emit table_changed();
        co_await pause_for(pauses::kTrickDecided);
        co_await slide_to_winner(human_card, computer_card);
        // Before the draws that leave the deck's last two cards, it shows them fanned.
        if (seen_.deck_left() == 4) painter_.fan_deck();
        painter_.winner_points(seen_);
        painter_.names_for_turn(seen_);
        co_await pause_for(pauses::kAfterCollection);
        co_return;
    }
    if (const auto* drawn = std::get_if<to_seat::Drawn>(&message)) {
        const bool first_draw = seen_.held(me) == seen_.held(other);
        if (first_draw && seen_.deck_left() == 2) {
            co_await last_draws(std::move(message));
            co_return;
        }
        // The deck as it was when this pair of draws began.
        const int pair_deck = seen_.deck_left() + (first_draw ? 0 : 1);
        const bool mine = drawn->by == Who::you;
        show(message);
        emit table_changed();
        if (!mine) {
            painter_.computer_drew();
            co_return;
        }
        if (pair_deck == 4) {
            if (first_draw) painter_.fan_to_one();
            else painter_.fan_gone();
        }
        painter_.human_drew(seen_);
        co_await pause_for(pauses::kDrawShort);
        if (first_draw) {
            if (pair_deck == 4) painter_.fan_gone();
            co_await pause_for(pauses::kDrawLong);
        } else if (pair_deck != 4) {
            co_await pause_for(pauses::kDrawLong);
        }
        co_return;
    }
    // Anything else changes nothing the table paints.
    show(message);
}

QCoro::Task<> Game::last_draws(ToSeat first) {
    // The winner of the trick takes the last face-down card, the loser the
    // trump; the referee gives the winner its card first, and the table
    // shows the other side's first.
    ToSeat second = co_await next_message();
    painter_.clear_deck_and_trump();
    if (!std::holds_alternative<to_seat::Drawn>(second)) {
        show(first);
        emit table_changed();
        co_await present(std::move(second));
        co_return;
    }
    const bool first_is_mine = std::get<to_seat::Drawn>(first).by == Who::you;
    for (const ToSeat* m : first_is_mine ? std::array{&second, &first} : std::array{&first, &second}) {
        show(*m);
        emit table_changed();
    }
    painter_.human_drew(seen_);
    painter_.computer_drew();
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
