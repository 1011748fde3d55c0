#pragma once
// Plays the human's side of the table: a player of the human's seat chooses
// the slot from the human's view of the round, and the bot hands the round
// that action, Start and the draws, through the same entry as the mouse.
#include <memory>

#include "opponent/opponent.h"
#include "play/round_observer.h"

namespace velvaro {

class Game;

class Bot : public RoundObserver {
public:
    Bot(Game& game, std::unique_ptr<Opponent> player) : game_(game), player_(std::move(player)) {}

    void deal(int, const Deck&, Seat) override { player_->new_round(); }
    void seat_deal(int, std::array<int, 3>, int, Seat) override { player_->new_round(); }
    void wait(WaitFor what) override;

    // The human's slot (1..3) the bot plays now.
    int choose_slot();

private:
    Game& game_;
    std::unique_ptr<Opponent> player_;
};

}  // namespace velvaro
