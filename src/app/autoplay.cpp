/*
 * Shortens the pauses of play and hands deals and waits to a bot, which answers until its cards
 * run out.
 */
#include "app/autoplay.h"

#include <QTimer>
#include <random>

#include "round/game.h"

namespace velvaro {

void QuickPacer::start(double units, int speed, std::function<void()> done) {
    inner_.start(units * 0.15, speed, std::move(done));
}

void QuickPacer::cancel() { inner_.cancel(); }

void AutoPlayer::attach(Game& game) {
    game_ = &game;
    bot_ = std::make_unique<Bot>(game, make_opponent("standard", seeded(std::random_device{}())));
}

void AutoPlayer::deal(int round, const Deck& deck, Seat opener) {
    if (bot_) bot_->deal(round, deck, opener);
}

void AutoPlayer::wait(WaitFor what) {
    if (!bot_) return;
    // With 2 cards, two requests are answered and the third takes the count to -1, which silences
    // later waits of every kind.
    if (what == WaitFor::card && cards_-- <= 0) return;
    if (cards_ < 0) return;
    const int delay = what == WaitFor::start ? 1500 : 150;
    QTimer::singleShot(delay, game_, [this, what] { bot_->wait(what); });
}

}  // namespace velvaro
