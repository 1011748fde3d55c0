#pragma once
// A development helper for trying the game out (VELVARO_AUTOPLAY=N): a bot
// presses Start after a moment and plays N of the player's cards at a quick
// pace, then leaves the table to the player. Not part of the game: main()
// wires it in through the program's injected pacer and observer.
#include <memory>

#include "round/bot.h"
#include "round/pacing.h"
#include "play/round_observer.h"

namespace velvaro {

class Game;

// The try-out's pace: pauses at a fraction of the chosen rate.
class QuickPacer : public Pacer {
public:
    void start(double units, int speed, std::function<void()> done) override;
    void cancel() override;

private:
    TimerPacer inner_;
};

// Each answer comes a moment after the table asks for it, so the intro and
// the table can be seen.
class AutoPlayer : public RoundObserver {
public:
    explicit AutoPlayer(int cards) : cards_(cards) {}
    // The game to play in; before any round starts.
    void attach(Game& game);
    Pacer& pacer() { return pacer_; }
    // Cards are left for the bot to play.
    bool still_playing() const { return cards_ > 0; }

    void deal(int round, const Deck& deck, Seat opener) override;
    // A round dealt by a server: only the player's side is known.
    void seat_deal(int round, std::array<int, 3> hand, int trump, Seat opener) override {
        if (bot_) bot_->seat_deal(round, hand, trump, opener);
    }
    void wait(WaitFor what) override;

private:
    Game* game_ = nullptr;
    std::unique_ptr<Bot> bot_;
    QuickPacer pacer_;
    int cards_;
};

}  // namespace velvaro
