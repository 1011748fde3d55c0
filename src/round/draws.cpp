// The draws after each hand: the winner draws first, the human only by a
// press on the deck, the computer after its pauses; after trick 17 the last
// face-down card and the trump go out without a press. The referee has
// drawn for the computer already; the table shows it when its pauses are over.
#include "table/table_seats.h"
#include "round/game.h"
#include "round/pauses.h"

namespace velvaro {

void Game::give_human() {
    // The player's press (or Draw for me) is the seat's draw; the last card
    // the referee gives without one.
    if (session_.awaiting() == RoundSession::Awaiting::draw && session_.awaited_side() == TableSeats::you)
        session_.draw(TableSeats::you);
    show_next<to_seat::Drawn>(Who::you);
    account_.release(HeldAccount::Kind::draw, TableSeats::you);
    emit table_changed();
}

void Game::give_computer() {
    show_next<to_seat::Drawn>(Who::other);
    account_.release(HeldAccount::Kind::draw, TableSeats::across);
    emit table_changed();
}

QCoro::Task<> Game::draw_after_human_won(int p) {
    co_await wait_for_player(WaitFor::deck);
    if (remote_) co_await arrival<to_seat::Drawn>(Who::you);
    give_human();
    if (p == 20) painter_.fan_to_one();
    painter_.human_drew(seen_);
    co_await pause_for(pauses::kDrawShort);
    if (p == 20) painter_.fan_gone();
    co_await pause_for(pauses::kDrawLong);
    if (remote_) co_await arrival<to_seat::Drawn>(Who::other);
    give_computer();
    painter_.computer_drew();
}

QCoro::Task<> Game::draw_after_computer_won(int p) {
    co_await pause_for(pauses::kDrawShort);
    if (p == 20) painter_.fan_to_one();
    co_await pause_for(pauses::kDrawLong);
    if (remote_) co_await arrival<to_seat::Drawn>(Who::other);
    give_computer();
    painter_.computer_drew();
    // A press on the deck during the computer's draw does not count: the
    // round awaits it only from here.
    co_await wait_for_player(WaitFor::deck);
    if (remote_) co_await arrival<to_seat::Drawn>(Who::you);
    give_human();
    if (p == 20) painter_.fan_gone();
    painter_.human_drew(seen_);
    co_await pause_for(pauses::kDrawShort);
    if (p < 20) co_await pause_for(pauses::kDrawLong);
}

void Game::last_draw() {
    painter_.clear_deck_and_trump();
    // The winner of trick 17 takes the last face-down card, the loser the
    // trump; the referee gives the winner its card first, and the table
    // shows the computer's first.
    give_computer();
    give_human();
    painter_.human_drew(seen_);
    painter_.computer_drew();
}

}  // namespace velvaro
