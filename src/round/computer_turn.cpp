// The computer's turn: after its pause it answers the human's card, or leads
// when there is none, and its card is shown on its table spot.
#include <QtConcurrent/QtConcurrentRun>

#include "table/table_seats.h"
#include "round/game.h"
#include "round/pauses.h"

namespace velvaro {

QCoro::Task<int> Game::computer_choice(PlayerView view) {
    // The computer's player sees its own view of the round and nothing else.
    const std::shared_ptr<Opponent>& computer = computer_seat_.player;
    if (think_in_place_ || !computer->thinks_long()) co_return computer->choose(view);
    // A search runs on a worker thread while the window repaints and Quit
    // works. The worker holds its own copy of the view and a share of the
    // player: a round abandoned meanwhile frees nothing it uses.
    std::shared_ptr<Opponent> player = computer;
    thinking_.setFuture(QtConcurrent::run([player, view] { return player->choose(view); }));
    begin_step(Step::think);
    co_await step_done();
    co_return thinking_.result();
}

QCoro::Task<> Game::computer_turn() {
    if (remote_) {
        co_await remote_turn();
        co_return;
    }
    co_await pause_for(pauses::kComputerThinks);
    // The view the referee gave the computer's seat when its turn came.
    const PlayerView view = computer_seat_.view;
    int place = next_forced_place(TableSeats::across, view.hand);
    if (place < 0) place = co_await computer_choice(view);
    if (aborted_) throw RoundAborted{};
    // A player that names a place it may not play gets its first card played:
    // on its turn every card it holds may be played.
    if (place < 0 || place > 2 || !view.holds(place)) place = view.holds(0) ? 0 : view.holds(1) ? 1 : 2;
    session_.play(TableSeats::across, view.hand[static_cast<std::size_t>(place)]);
    painter_.computer_played(place, show_next<to_seat::Played>(Who::other).card);
    account_.release(HeldAccount::Kind::play, TableSeats::across);
    emit table_changed();
}

}  // namespace velvaro
