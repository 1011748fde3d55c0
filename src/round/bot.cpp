/*
 * Answers each thing the game waits for with the matching action.
 */
#include "round/bot.h"

#include "round/game.h"

namespace velvaro {

// The player's places 0..2 become slots 1..3.
int Bot::choose_slot() { return player_->choose(game_.seen().view()) + 1; }

void Bot::wait(WaitFor what) {
    switch (what) {
    case WaitFor::start: game_.act(Action::start()); break;
    case WaitFor::card: game_.act(Action::play(choose_slot())); break;
    case WaitFor::deck: game_.act(Action::draw()); break;
    }
}

}  // namespace velvaro
