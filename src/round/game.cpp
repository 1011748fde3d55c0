#include "round/game.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <variant>

#include "match/match_texts.h"
#include "options/media_device.h"
#include "round/pauses.h"
#include "rules/card.h"
#include "rules/random.h"
#include "table/player_input.h"
#include "table/slide.h"

namespace velvaro {

namespace {

// Our one-line footer on the intro screen.
const char* const kFooter =
    QT_TRANSLATE_NOOP("velvaro::Game", "Velvaro - two-player Italian card game. Press Start to play.");

QString right_aligned_3(int n) { return QStringLiteral("%1").arg(n, 3); }

// The places of the table's texts, for print_table_text.
constexpr int kFooterText = 0;
constexpr int kLegendText = 1;
constexpr int kNameText = 2;        // + side 1..2
constexpr int kRoundListText = 10;  // + round 1..

}  // namespace

Game::Game(Services services, QObject* parent)
    : QObject(parent),
      s_(std::move(services)),
      observer_(s_.observer ? s_.observer : &null_observer_),
      account_(*observer_),
      session_(human_seat_, computer_seat_, &account_) {
    intro_timer_.setInterval(124);
    connect(&intro_timer_, &QTimer::timeout, this, &Game::next_intro_frame);
    connect(&thinking_, &QFutureWatcher<int>::finished, this, [this] {
        if (step_ == Step::think) end_step();
    });
    for (auto& spot : t_.carta) spot = Layout::parking_spot();
}

Game::~Game() = default;

QRectF Game::logo_box() const { return t_.layout.logo_box(); }
QRectF Game::intro_frame_box() const { return t_.layout.intro_frame_box(); }

void Game::choose_first_opener() {
    s_.rng.reseed();
    opener = s_.rng.below(2) == 1 ? Side::computer : Side::human;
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
    intro_timer_.stop();
    wake();
}

QCoro::Task<> Game::run_activation() {
    try {
        Surface& surface = s_.surface;
        surface.set_back_colour(kIntroBlue);
        forget_table_texts();
        table_up_ = false;
        logo_visible_ = true;
        surface.paint(logo(), logo_box());
        surface.set_font_size(8);
        print_table_text(kFooterText, t_.layout.intro_footer_spot(), tr(kFooter));

        // Online the referee deals: the last deal kept for a repeat stays as it was.
        if (!remote_) {
            const FileResult saved = Mescola(s_.match.deck, s_.match.replay_pending, s_.rng,
                                             s_.program_dir / kDeckFileName);
            if (!saved) emit message(QString::fromStdString(saved.message));
            remember_deal(s_.match, saved.ok);
        }

        co_await gioco();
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
    if (what == WaitFor::card) {
        // The referee's turn for the player comes before the table asks for the card.
        if (remote_) co_await arrival<to_seat::Turn>();
        show_next<to_seat::Turn>();
        if (replaying_first_plays()) {
            const int place = next_forced_place(Side::human, seen_.hand());
            if (place >= 0 && seen_.legal().contains(seen_.card_at(place))) {
                play_human(place + 1);
                co_return;
            }
        }
    }
    begin_step(what == WaitFor::start ? Step::start : what == WaitFor::card ? Step::card : Step::deck);
    // An observer (a bot) may answer from inside this call.
    observer().wait(what);
    co_await step_done();
    // Online the card is shown once the referee has taken it (or played it
    // for the player, out of time).
    if (remote_ && what == WaitFor::card) {
        co_await arrival<to_seat::Played>(Who::you);
        show_human_card();
    }
}

int Game::next_forced_place(Side side, const std::array<std::int8_t, 3>& hand) {
    if (!replaying_first_plays()) return -1;
    const PlayRecord next = forced_[forced_next_];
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

QCoro::Task<> Game::ritardo(double units) {
    // The first plays of a round played again go by without pauses.
    if (replaying_first_plays()) co_return;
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
        if (remote_)
            remote_->send_play(seen_.card_at(action.slot - 1));
        else
            play_human(action.slot);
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
    session_.play(Side::human, seen_.card_at(slot - 1));
    show_human_card();
}

void Game::show_human_card() {
    Surface& surface = s_.surface;
    const Layout& l = t_.layout;
    const int card = show_next<to_seat::Played>(Who::you).card;
    erase_box(surface, l.hand_slot_erase(human_spot()));
    show_face(surface, t_, card, l.human_table_spot());
    play_card_sound();
    account_.release(HeldAccount::Kind::play, Side::human);
}

void Game::next_intro_frame() {
    if (t_.intro_counter == 13) t_.intro_counter = 0;
    ++t_.intro_counter;
    s_.surface.paint(intro_frame(t_.intro_counter), intro_frame_box());
}

void Game::play_card_sound() {
    s_.card_sound.play();
    s_.card_sound.set_from(0);
}

void Game::set_table_enabled(bool enabled) {
    t_.table_enabled = enabled;
    emit table_enabled_changed(enabled);
}

// Where the side's last played card lay in its hand: its next card goes there.
QPointF Game::human_spot() const { return t_.layout.human_hand_spot(seen_.last_place() + 1); }
QPointF Game::computer_spot() const { return t_.layout.computer_hand_spot(computer_place_); }

// --- Painting the table's texts.

// Between hands the side to play is the one that leads.
void Game::print_names_for_turn() { print_names(seen_.leader() == Side::human ? 1 : 2); }

void Game::print_names(int turn) {
    Surface& surface = s_.surface;
    names_turn_ = turn;
    surface.set_font_size(12);
    for (int side = 1; side <= 2; ++side) {
        surface.set_fore_colour(turn == side ? kWhite : kOtherName);
        print_table_text(kNameText + side, t_.layout.name_spot(side),
                         shown_player_name(s_.match.player_names[side]));
    }
    surface.set_fore_colour(kWhite);
    print_table_text(kLegendText, t_.layout.turn_legend_spot(), tr("White is the turn"));
    surface.set_font_size(10);
}

void Game::print_table_text(int place, QPointF spot, const QString& text) {
    Surface& surface = s_.surface;
    if (const auto was = printed_.find(place); was != printed_.end() && !was->second.isEmpty()) {
        // A unit more all round: antialiased edges reach a pixel beyond the cells.
        const QRectF r = was->second.adjusted(-1, -1, 1, 1);
        surface.fill(r.topLeft(), r.bottomRight(), surface.back_colour());
    }
    surface.set_print_pos(spot);
    printed_[place] = surface.print(text);
}

void Game::retranslate_table() {
    if (!running_ && !table_up_) return;
    Surface& surface = s_.surface;
    const double font = surface.font_size();
    const QRgb fore = surface.fore_colour();
    const QPointF at = surface.print_pos();
    if (!table_up_) {
        surface.set_font_size(8);
        surface.set_fore_colour(kWhite);
        print_table_text(kFooterText, t_.layout.intro_footer_spot(), tr(kFooter));
    } else {
        // The names keep the colours they were printed in: the table shows
        // whose turn it was then, not a change it has not painted yet.
        surface.set_font_size(10);
        print_round_list();
        if (names_turn_ != 0) print_names(names_turn_);
    }
    surface.set_font_size(font);
    surface.set_fore_colour(fore);
    surface.set_print_pos(at);
}

void Game::print_round_list() {
    Surface& surface = s_.surface;
    const MatchState& m = s_.match;
    surface.set_fore_colour(kYellow);
    print_table_text(kRoundListText + m.round_no, t_.layout.round_list_spot(m.round_no),
                     shown_round_name(m.round_no));
    for (int k = 1; k < m.round_no; ++k)
        print_table_text(kRoundListText + k, t_.layout.round_list_spot(k), shown_round_list_line(m, k));
}

void Game::print_winner_points() {
    Surface& surface = s_.surface;
    const Side winner = seen_.leader();
    const int p = winner == Side::human ? 1 : 2;
    surface.set_font_size(10);
    surface.set_fore_colour(kWhite);
    surface.set_print_pos(t_.layout.points_spot(p));
    surface.print(QStringLiteral("      "));
    surface.set_print_pos(surface.print_pos() + Layout::points_figures_shift());
    surface.print(right_aligned_3(seen_.points(winner)));
}

// --- The round.

QCoro::Task<> Game::gioco() {
    Surface& surface = s_.surface;
    MatchState& m = s_.match;
    const Layout& l = t_.layout;

    // Round start.
    if (remote_)
        m.player_names = {"Parity", remote_->name_you(), remote_->name_other()};
    else
        m.player_names = {"Parity", "You", "Computer"};
    emit hide_panels();
    surface.set_font_size(10);

    if (at_match_start(m)) {
        intro_showing_ = true;
        surface.paint(intro_frame(t_.intro_counter == 0 ? 1 : t_.intro_counter), intro_frame_box());
        intro_timer_.start();
        emit intro_changed(true);
        // Online the round starts when both players are in and the referee deals.
        if (!remote_) co_await wait_for_player(WaitFor::start);
    }
    if (remote_) {
        co_await arrival<to_seat::Deal>();
        for (const ToSeat& message : inbox())
            if (const auto* deal = std::get_if<to_seat::Deal>(&message)) {
                m.round_no = deal->round;
                opener = side_of(deal->leader, Side::human);
                break;
            }
        // The names came with the match's start, before its first deal.
        m.player_names = {"Parity", remote_->name_you(), remote_->name_other()};
    }
    intro_timer_.stop();
    intro_showing_ = false;
    logo_visible_ = false;
    emit intro_changed(false);

    surface.set_back_colour(kTableGreen);
    t_.table_colour = surface.point({l.centre_x, l.centre_y});
    surface.clear();
    forget_table_texts();
    names_turn_ = 0;
    table_up_ = true;
    for (auto& spot : t_.carta) spot = Layout::parking_spot();
    print_round_list();
    surface.set_fore_colour(kWhite);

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
    show_face(surface, t_, seen_.trump_card(), l.trump_spot());
    emit hide_panels();
    for (int i = 1; i <= 3; ++i) {
        show_face(surface, t_, seen_.card_at(i - 1), l.human_hand_spot(i));
        show_back(surface, t_, l.computer_hand_spot(i - 1));
    }
    show_back(surface, t_, l.deck_spot());
    account_.release(HeldAccount::Kind::deal);
    emit table_changed();
    print_names_for_turn();

    // Twenty hands.
    for (;;) {
        const int hand = seen_.hands_played() + 1;
        if (seen_.leader() == Side::computer) co_await computer_turn();

        co_await wait_for_player(WaitFor::card);
        co_await ritardo(pauses::kAfterPlay);

        if (seen_.leader() == Side::human) {
            co_await ritardo(pauses::kBeforeAnswer);
            co_await computer_turn();
        }

        set_table_enabled(false);
        const int human_card = seen_.on_table(Side::human);
        const int computer_card = seen_.on_table(Side::computer);
        if (remote_) co_await arrival<to_seat::HandWon>();
        const Side winner = side_of(show_next<to_seat::HandWon>().winner, Side::human);
        account_.release(HeldAccount::Kind::hand_won);
        emit table_changed();
        co_await ritardo(pauses::kHandDecided);
        co_await slide_to_winner(human_card, computer_card);

        // Before the draw after hand 16 the deck shows its last cards fanned.
        if (hand == 16) {
            show_back(surface, t_, l.deck_fan_spot(1));
            show_back(surface, t_, l.deck_fan_spot(2));
        }
        print_winner_points();
        print_names_for_turn();
        co_await ritardo(pauses::kAfterCollection);

        // p: the human side's deck position of this draw.
        const int p = 4 + hand;
        if (p <= 20) {
            if (winner == Side::human)
                co_await draw_after_human_won(p);
            else
                co_await draw_after_computer_won(p);
        } else if (p == 21) {
            if (remote_) {
                co_await arrival<to_seat::Drawn>(Who::you);
                co_await arrival<to_seat::Drawn>(Who::other);
            }
            last_draw();
        }
        if (hand == RoundState::kHands) break;

        if (winner == Side::computer) co_await ritardo(pauses::kBeforeComputerLeads);
    }

    // Round end: a single hand-over to the score screen.
    if (remote_) co_await arrival<to_seat::RoundEnd>();
    show_next<to_seat::RoundEnd>();
    account_.release(HeldAccount::Kind::round_end);
    emit round_finished();
}

QCoro::Task<> Game::slide_to_winner(int human_card, int computer_card) {
    set_pile_rows(t_);
    begin_step(Step::slide);
    s_.ticker.start([this, human_card, computer_card](int steps) {
        for (int i = 0; i < steps && step_ == Step::slide; ++i) {
            if (slide_step(s_.surface, t_, human_card, computer_card)) {
                s_.ticker.stop();
                end_step();
            }
        }
    });
    co_await step_done();
    co_await ritardo(pauses::kAfterSlide);
    const Side winner = seen_.leader();
    finish_collection(s_.surface, t_, winner, seen_.tricks(winner) - 1);
    set_table_enabled(true);
}

}  // namespace velvaro
