// Quitting in every kind of wait ends the round's coroutine cleanly: it
// unwinds on the next turn of the event loop, and nothing is left behind
// (AddressSanitizer's leak check would find a frame that was not freed).
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "table/table_seats.h"
#include "support/bare_table.h"
#include "support/held_clocks.h"

namespace velvaro::testing {
namespace {

// Plays the human's side until a wait of the given kind comes, then stops
// answering, so that the round is left waiting there.
class StopAt : public RoundObserver {
public:
    StopAt(Bot& bot, std::string at) : bot_(bot), at_(std::move(at)) {}
    void wait(WaitFor w) override {
        static const char* const n[] = {"start", "card", "deck"};
        // Stop at the intro, or at the second card or deck wait.
        if (at_ == n[int(w)] && (w == WaitFor::start || ++seen_ == 2)) return;
        bot_.wait(w);
    }
    int seen_ = 0;

private:
    Bot& bot_;
    std::string at_;
};

void turn_event_loop() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class QuitIn : public ::testing::TestWithParam<const char*> {};

TEST_P(QuitIn, EndsTheRoundCleanly) {
    const std::string at = GetParam();
    HeldPacer pacer;
    HeldTicker ticker;
    // The bot answers through StopAt, which stops answering at the wait.
    Table table(7, "", &pacer, &ticker);
    Game& game = table.game;
    Bot bot(game, make_opponent("standard", seeded(8)));
    StopAt stop(bot, at == "pause" || at == "slide" ? "none" : at);
    table.observers.add(stop);
    game.opener = TableSeats::you;
    bool finished = false;
    QObject::connect(&game, &Game::round_finished, [&] { finished = true; });

    // Hold the clock once the round is under way, so it waits there.
    struct HoldLater : RoundObserver {
        HeldPacer& p;
        HeldTicker& t;
        std::string at;
        HoldLater(HeldPacer& p_, HeldTicker& t_, std::string a) : p(p_), t(t_), at(std::move(a)) {}
        void trick_won(int hand, Seat, PerSeat<int>) override {
            if (hand == 2) (at == "pause" ? p.hold : t.hold) = true;
        }
    } hold_later(pacer, ticker, at);
    if (at == "pause" || at == "slide") table.observers.add(hold_later);

    ASSERT_TRUE(game.activate());
    turn_event_loop();
    ASSERT_TRUE(game.round_running()) << "the round waits in: " << at;
    EXPECT_TRUE(at != "pause" || pacer.held);
    EXPECT_TRUE(at != "slide" || ticker.running);

    game.abort();
    turn_event_loop();
    EXPECT_FALSE(game.round_running());
    EXPECT_FALSE(finished) << "an abandoned round shows no score screen";

    // A new round can start after an abandoned one, and be abandoned too.
    pacer.hold = ticker.hold = false;
    EXPECT_TRUE(game.activate());
    game.abort();
    turn_event_loop();
    EXPECT_FALSE(game.round_running());
}

INSTANTIATE_TEST_SUITE_P(EveryWait, QuitIn, ::testing::Values("start", "card", "deck", "pause", "slide"));

TEST(SecondStart, StartsNothingWhileARoundIsPlayed) {
    HeldPacer pacer;
    pacer.hold = true;
    Table table(3, "standard", &pacer);
    table.game.opener = TableSeats::across;  // the computer leads: its first pause holds
    table.match.round_results[1] = RoundResult{70, 50};
    ASSERT_TRUE(table.game.activate());
    EXPECT_TRUE(table.game.round_running());
    EXPECT_FALSE(table.game.activate());
    table.game.abort();
    turn_event_loop();
    EXPECT_FALSE(table.game.round_running());
}

}  // namespace
}  // namespace velvaro::testing
