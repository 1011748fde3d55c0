// An engine knows the round from the referee's messages alone: the view it
// keeps from them must be, at every turn of either seat, the very view the
// referee hands a computer player in that seat. The same holds for the
// messages that the desktop game tells again from its views alone.
#include <gtest/gtest.h>

#include <utility>

#include "engine/seat_view.h"
#include "engine/view_narrator.h"
#include "play/round_session.h"
#include "rules/random.h"

namespace velvaro {
namespace {

// The view as the side it belongs to would see it from the human's seat,
// which is where SeatView puts its engine.
PlayerView from_the_human_seat(PlayerView v) {
    if (v.me == Seat{0}) return v;
    v.me = Seat{0};
    std::swap(v.points[Seat{0}], v.points[Seat{1}]);
    for (auto& p : v.plays) p.side = other(p.side);
    // Plays not yet made hold the default record, whatever side that names.
    for (auto k = static_cast<std::size_t>(v.plays_made); k < v.plays.size(); ++k) v.plays[k] = {};
    return v;
}

class ViewCheckingPlayer final : public Player {
public:
    explicit ViewCheckingPlayer(std::uint64_t seed) : rng_(seed) {}
    void receive(const ToSeat& message) override { seat_.receive(message); }
    void round_starts() override { narrator_.new_round(); }
    std::optional<int> choose_now(const PlayerView& view) override {
        ++turns;
        EXPECT_EQ(seat_.view(), from_the_human_seat(view)) << "turn " << turns;
        const auto told = narrator_.tell(view);
        EXPECT_TRUE(!told.empty() && std::holds_alternative<to_seat::Turn>(told.back()));
        for (const auto& m : told) retold_.receive(m);
        EXPECT_EQ(retold_.view(), from_the_human_seat(view)) << "turn " << turns << " told from the views";
        int place = 0;
        do place = rng_.below(3);
        while (view.hand[place] == 0);
        EXPECT_EQ(seat_.card_at(place), view.hand[place]);
        return place;
    }
    int turns = 0;

private:
    SeatView seat_;
    ViewNarrator narrator_;
    SeatView retold_;
    SmallRandom rng_;
};

TEST(SeatView, KeepsTheRefereesViewFromTheMessagesOrFromViewsToldAgain) {
    SmallRandom deals(7);
    for (int round = 0; round < 200; ++round) {
        ViewCheckingPlayer human(2 * static_cast<std::uint64_t>(round) + 1),
            computer(2 * static_cast<std::uint64_t>(round) + 2);
        RoundSession session(human, computer);
        Deck deck{};
        shuffle_deck(deck, deals);
        session.start(deck, round % 2 ? Seat{1} : Seat{0}, round + 1);
        ASSERT_TRUE(session.over());
        EXPECT_EQ(human.turns + computer.turns, 40);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace velvaro
