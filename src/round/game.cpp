#include "round/game.h"

#include <qcoro/qcorosignal.h>

#include "options/media_device.h"
#include "rules/card.h"
#include "rules/random.h"
#include "table/player_input.h"
#include "table/slide.h"

namespace velvaro {

namespace {

// Thrown through the round's waits when the round is abandoned (quitting), so
// that every coroutine frame unwinds and is freed.
struct RoundAborted {};

// Our one-line footer on the intro screen.
const QString kFooter = QStringLiteral("Velvaro - two-player Italian card game. Press Start to play.");

// Intro pieces in logical units: the pictures' own pixels on the 1024 by
// 779.2 design client area.
constexpr double kUnitsPerPixelX = 800.0 / 1024.0;
constexpr double kUnitsPerPixelY = 600.0 / 779.2;

QString right_aligned_3(int n) { return QStringLiteral("%1").arg(n, 3); }


}  // namespace

Game::Game(Services services, QObject* parent)
    : QObject(parent), s_(std::move(services)), observer_(s_.observer ? s_.observer : &null_observer_) {
    timer2_.setInterval(124);
    connect(&timer2_, &QTimer::timeout, this, &Game::Timer2_Timer);
    for (auto& spot : t_.carta) spot = Layout::parking_spot();
}

Game::~Game() = default;

QSizeF Game::intro_frame_size() { return {97 * kUnitsPerPixelX, 202 * kUnitsPerPixelY}; }
QSizeF Game::logo_size() { return {294 * kUnitsPerPixelX, 136 * kUnitsPerPixelY}; }

QRectF Game::logo_box() const { return {t_.layout.logo_spot(logo_size()), logo_size()}; }
QRectF Game::intro_frame_box() const {
    return {t_.layout.intro_frame_spot(intro_frame_size()), intro_frame_size()};
}

void Game::choose_first_opener() {
    s_.rng.reseed();
    tag = s_.rng.below(2) == 1 ? QStringLiteral("server") : QStringLiteral("client");
}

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
    timer2_.stop();
    emit woken();
}

QCoro::Task<> Game::run_activation() {
    try {
        Surface& surface = s_.surface;
        t_.layout.centre_x = 400;
        t_.layout.centre_y = 300;
        t_.points = {};
        t_.tricks_won = {};

        surface.set_back_colour(kIntroBlue);
        logo_visible_ = true;
        surface.paint(logo(), logo_box());
        surface.set_font_size(8);
        surface.set_print_pos(t_.layout.intro_footer_spot());
        surface.print(kFooter);

        const FileResult saved = Mescola(s_.match.deck, s_.match.replay_pending, s_.rng,
                                         s_.program_dir / kDeckFileName);
        if (!saved) emit message(QString::fromStdString(saved.message));

        co_await gioco();
    } catch (const RoundAborted&) {
        // Quitting: nothing of the round is kept.
    }
    running_ = false;
}

QCoro::Task<> Game::wait_until(std::function<bool()> ready) {
    for (;;) {
        if (aborted_) throw RoundAborted{};
        if (ready()) co_return;
        co_await qCoro(this, &Game::woken);
    }
}

QCoro::Task<> Game::wait_for_player(WaitFor what, std::function<bool()> ready) {
    if (aborted_) throw RoundAborted{};
    observer().wait(what);
    co_await wait_until(std::move(ready));
}

QCoro::Task<> Game::ritardo(double units) {
    observer().pause(units);
    t_.pause_done = false;
    s_.pacer.start(units, s_.speed(), [this] {
        t_.pause_done = true;
        emit woken();
    });
    co_await wait_until([this] { return t_.pause_done; });
}

void Game::play_card_sound() {
    s_.card_sound.play();
    s_.card_sound.set_from(0);
}

void Game::set_table_enabled(bool enabled) {
    t_.table_enabled = enabled;
    emit table_enabled_changed(enabled);
}

void Game::press(QPointF p) {
    if (!t_.table_enabled) return;
    emit hide_panels();
    const auto before = t_.human_cards();
    switch (Form_MouseDown(s_.surface, t_, p)) {
    case PressOutcome::card_played:
        play_card_sound();
        observer().play(Side::human, t_.human_slot, t_.table_cards[1], before);
        emit woken();
        break;
    case PressOutcome::deck_clicked:
        emit woken();
        break;
    case PressOutcome::ignored:
        break;
    }
}

void Game::Start_Click() {
    t_.start_clicked = true;
    emit woken();
}

void Game::Timer2_Timer() {
    if (t_.intro_counter == 13) t_.intro_counter = 0;
    ++t_.intro_counter;
    s_.surface.paint(intro_frame(t_.intro_counter), intro_frame_box());
}

void Game::Posiziona_players() {
    Surface& surface = s_.surface;
    surface.set_font_size(12);
    for (int side = 1; side <= 2; ++side) {
        surface.set_fore_colour(t_.turn_player == side ? kWhite : kOtherName);
        surface.set_print_pos(t_.layout.name_spot(side));
        surface.print(QString::fromStdString(s_.match.player_names[side]));
    }
    surface.set_fore_colour(kWhite);
    surface.set_print_pos(t_.layout.turn_legend_spot());
    surface.print(QStringLiteral("White is the turn"));
    surface.set_font_size(10);
}

void Game::print_round_list() {
    Surface& surface = s_.surface;
    const MatchState& m = s_.match;
    surface.set_fore_colour(kYellow);
    surface.set_print_pos(t_.layout.round_list_spot(m.round_no));
    surface.print(QString::fromStdString(m.round_name(m.round_no)));
    for (int k = 1; k < m.round_no; ++k) {
        surface.set_print_pos(t_.layout.round_list_spot(k));
        surface.print(QString::fromStdString(round_list_line(m, k)));
    }
}

void Game::print_winner_points() {
    Surface& surface = s_.surface;
    const int p = t_.leader == Side::human ? 1 : 2;
    surface.set_font_size(10);
    surface.set_fore_colour(kWhite);
    surface.set_print_pos(t_.layout.points_spot(p));
    surface.print(QStringLiteral("      "));
    surface.set_print_pos(surface.print_pos() - QPointF(6, 0));
    surface.print(right_aligned_3(t_.points[p]));
}

QCoro::Task<> Game::gioco() {
    Surface& surface = s_.surface;
    MatchState& m = s_.match;
    const Layout& l = t_.layout;

    // Round start.
    m.player_names = {"Parity", "You", "Computer"};
    emit hide_panels();
    surface.set_font_size(10);

    if (at_match_start(m)) {
        t_.start_clicked = false;
        intro_showing_ = true;
        surface.paint(intro_frame(t_.intro_counter == 0 ? 1 : t_.intro_counter), intro_frame_box());
        timer2_.start();
        emit intro_changed(true);
        co_await wait_for_player(WaitFor::start, [this] { return t_.start_clicked; });
    }
    timer2_.stop();
    intro_showing_ = false;
    logo_visible_ = false;
    emit intro_changed(false);

    surface.set_back_colour(kTableGreen);
    t_.table_colour = surface.point({l.centre_x, l.centre_y});
    surface.clear();
    for (auto& spot : t_.carta) spot = Layout::parking_spot();
    print_round_list();
    surface.set_fore_colour(kWhite);

    // Deal.
    t_.deck_pos = 1;
    show_face(surface, t_, m.deck[1], l.trump_spot());
    emit hide_panels();
    for (int i = 1; i <= 3; ++i) {
        ++t_.deck_pos;
        t_.human_hand[i] = m.deck[t_.deck_pos];
        t_.human_slot_full[i] = true;
        show_face(surface, t_, t_.human_hand[i], l.human_hand_spot(i));
        show_back(surface, t_, l.computer_hand_spot(i - 1));
        t_.dorsov[i - 1] = {m.deck[t_.deck_pos + 19], l.computer_hand_spot(i - 1)};
    }
    show_back(surface, t_, l.deck_spot());
    t_.trump_suit = suit(m.deck[1]);
    t_.leader = tag == QStringLiteral("client") ? Side::human : Side::computer;
    t_.turn_player = t_.leader == Side::human ? 1 : 2;
    t_.table_cards[1] = 0;
    observer().deal(m.round_no, m.deck, t_.leader);
    Posiziona_players();

    // Twenty hands.
    hand_no_ = 0;
    for (;;) {
        ++hand_no_;
        if (t_.leader == Side::computer) co_await gioco2();

        t_.input_locked = false;
        t_.turn_player = 1;
        t_.table_cards[1] = 0;
        co_await wait_for_player(WaitFor::card, [this] { return t_.table_cards[1] != 0; });

        t_.input_locked = true;
        co_await ritardo(1);

        if (t_.leader == Side::human) {
            co_await ritardo(4);
            t_.turn_player = 2;
            co_await gioco2();
        }

        set_table_enabled(false);
        verifica(t_.table_cards[1], t_.table_cards[2], t_.trump_suit, t_.leader, t_.points);
        observer().hand_won(hand_no_, t_.leader, t_.points);
        co_await ritardo(1);
        co_await muovicarte();

        if (t_.deck_pos == 19) {
            show_back(surface, t_, l.deck_fan_spot(1));
            show_back(surface, t_, l.deck_fan_spot(2));
        }
        print_winner_points();
        t_.turn_player = t_.leader == Side::human ? 1 : 2;
        Posiziona_players();
        co_await ritardo(1);

        ++t_.deck_pos;
        const int p = t_.deck_pos;
        if (p >= 5 && p <= 20) {
            if (t_.leader == Side::human)
                co_await draw_after_human_won(p);
            else
                co_await draw_after_computer_won(p);
        } else if (p == 21) {
            last_draw();
        } else {
            t_.dorsov[t_.computer_slot].card = 0;
        }
        if (t_.deck_pos == 24) break;

        ++t_.tricks_won[t_.leader == Side::human ? 1 : 2];
        if (t_.leader == Side::computer) {
            t_.table_cards[1] = 0;
            co_await ritardo(1);
        }
    }

    // Round end: a single hand-over to the score screen.
    observer().round_end(t_.points);
    emit round_finished();
}

QCoro::Task<> Game::muovicarte() {
    set_pile_rows(t_);
    t_.slide_done = false;
    s_.ticker.start([this](int steps) {
        for (int i = 0; i < steps && !t_.slide_done; ++i) {
            if (slide_step(s_.surface, t_)) {
                t_.slide_done = true;
                s_.ticker.stop();
                emit woken();
            }
        }
    });
    co_await wait_until([this] { return t_.slide_done; });
    co_await ritardo(1);
    finish_collection(s_.surface, t_);
    set_table_enabled(true);
}

}  // namespace velvaro
