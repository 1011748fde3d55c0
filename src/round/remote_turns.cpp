// The table against a remote referee: the messages wait in the remote side's
// inbox, the table waits for the next one it shows (an empty wait, on the
// event loop), the other player's card comes after the computer's pause,
// and the trace hears the round as this side knows it.
#include <algorithm>

#include "table/table_seats.h"
#include "round/game.h"
#include "round/pauses.h"

namespace velvaro {

void Game::set_remote(RemoteSide* remote) {
    if (remote_) remote_->arrived = nullptr;
    remote_ = remote;
    if (remote_) remote_->arrived = [this] { remote_arrived(); };
}

RoundResult Game::round_result() const {
    if (finished_) return finished_->result;
    return RoundResult{seen_.points(TableSeats::you), seen_.points(TableSeats::across)};
}

bool Game::player_card_waiting() {
    return std::any_of(inbox().begin(), inbox().end(), [](const ToSeat& m) {
        const auto* p = std::get_if<to_seat::Played>(&m);
        return p && p->by == Who::you;
    });
}

bool Game::catching_up() const { return remote_ && remote_->catching_up(); }

void Game::remote_arrived() {
    if (step_ == Step::message) {
        end_step();
        return;
    }
    // The referee played the player's card for them (their time ran out):
    // the wait for their card is over.
    if (step_ == Step::card && player_card_waiting()) end_step();
}

QCoro::Task<> Game::arrival(std::size_t kind, std::optional<Who> by) {
    for (;;) {
        if (aborted_) throw RoundAborted{};
        for (const ToSeat& m : inbox()) {
            if (m.index() != kind) continue;
            if (!by) co_return;
            const Who* from = nullptr;
            if (const auto* p = std::get_if<to_seat::Played>(&m)) from = &p->by;
            if (const auto* d = std::get_if<to_seat::Drawn>(&m)) from = &d->by;
            if (!from || *from == *by) co_return;
        }
        begin_step(Step::message);
        co_await step_done();
    }
}

QCoro::Task<> Game::remote_turn() {
    co_await pause_for(pauses::kComputerThinks);
    co_await arrival<to_seat::Played>(Who::other);
    // The other player's places are not told: the card comes from one that
    // holds one, a different one from hand to hand as a player's would.
    int place = seen_.tricks_played() % 3;
    for (int k = 0; k < 3 && !other_places_[static_cast<std::size_t>(place)]; ++k) place = (place + 1) % 3;
    other_place_ = place;
    other_places_[static_cast<std::size_t>(place)] = false;
    painter_.computer_played(place, show_next<to_seat::Played>(Who::other).card);
    emit table_changed();
}

void Game::tell_shown(const ToSeat& message, const SeenRound& before) {
    RoundObserver& o = observer();
    const auto hand_of = [](const std::array<std::int8_t, 3>& h) { return std::array<int, 3>{h[0], h[1], h[2]}; };
    if (const auto* deal = std::get_if<to_seat::Deal>(&message)) {
        o.seat_deal(deal->round, hand_of(deal->hand), deal->trump, side_of(deal->leader, TableSeats::you));
    } else if (const auto* p = std::get_if<to_seat::Played>(&message)) {
        if (p->by == Who::you) {
            o.play(TableSeats::you, table_slot(TableSeats::you, seen_.last_place()), p->card, hand_of(before.hand()));
        } else {
            // The other hand is not known here: its cards are 0.
            o.play(TableSeats::across, table_slot(TableSeats::across, other_place_), p->card, {0, 0, 0});
        }
    } else if (const auto* won = std::get_if<to_seat::TrickWon>(&message)) {
        o.trick_won(won->hand, side_of(won->winner, TableSeats::you), {won->points.you, won->points.other});
    } else if (const auto* d = std::get_if<to_seat::Drawn>(&message)) {
        if (d->by == Who::you) {
            o.draw(TableSeats::you, table_slot(TableSeats::you, seen_.last_place()), d->card);
        } else {
            other_places_[static_cast<std::size_t>(other_place_)] = true;
            o.draw(TableSeats::across, table_slot(TableSeats::across, other_place_), d->card);
        }
    } else if (const auto* end = std::get_if<to_seat::RoundEnd>(&message)) {
        o.round_end({end->points.you, end->points.other});
    }
}

}  // namespace velvaro
