// The computer's turn: after its pause it answers the human's card, or leads
// when there is none, lays the card on its table spot and rustles it.
#include <QtConcurrent/QtConcurrentRun>
#include <bit>

#include "round/game.h"
#include "round/pauses.h"

namespace velvaro {

QCoro::Task<int> Game::computer_choice(PlayerView view) {
    // The computer's player sees its own view of the round and nothing else.
    if (think_in_place_ || !computer_->thinks_long()) co_return computer_->choose(view);
    // A search runs on a worker thread while the window repaints and Quit
    // works. The worker holds its own copy of the view and a share of the
    // player: a round abandoned meanwhile frees nothing it uses.
    std::shared_ptr<Opponent> player = computer_;
    thinking_.setFuture(QtConcurrent::run([player, view] { return player->choose(view); }));
    begin_step(Step::think);
    co_await step_done();
    co_return thinking_.result();
}

QCoro::Task<> Game::computer_turn() {
    Surface& surface = s_.surface;
    const Layout& l = t_.layout;
    co_await ritardo(pauses::kComputerThinks);
    const auto hand = r_.hand(Side::computer);
    int place = next_forced_place(Side::computer);
    if (place < 0) place = co_await computer_choice(r_.view(Side::computer));
    if (aborted_) throw RoundAborted{};
    // A player that names a place it may not play gets its first card played.
    if (!r_.is_legal(Side::computer, place)) place = std::countr_zero(r_.legal_places());
    const int card = r_.play(Side::computer, place);
    erase_box(surface, l.hand_slot_erase(l.computer_hand_spot(place)));
    show_face(surface, t_, card, l.computer_table_spot());
    play_card_sound();
    observer().play(Side::computer, place, card, hand);
    emit table_changed();
}

}  // namespace velvaro
