// The round as a side sees it, folded from that side's messages alone, is
// the referee's round as far as that side may know it: after every message
// of thousands of rounds of random play, its view is the one the referee
// gives that side's player, and its counts (cards held, cards down, points,
// hands taken, who leads) are the referee's.
#include <gtest/gtest.h>

#include "play/round_session.h"
#include "play/seen_round.h"
#include "rules/random.h"

namespace velvaro {
namespace {

class FoldingPlayer : public Player {
public:
    FoldingPlayer(Seat me, std::uint64_t seed) : seen(me), me_(me), rng_(seed) {}
    void attach(const RoundSession& session) { session_ = &session; }

    void receive(const ToSeat& message) override {
        seen.apply(message);
        const RoundState& r = session_->state();
        ASSERT_EQ(seen.view(), r.view(me_)) << "after message " << message.index();
        for (const Seat s : {Seat{0}, Seat{1}}) {
            const auto hand = r.hand(s);
            EXPECT_EQ(seen.held(s), (hand[0] != 0) + (hand[1] != 0) + (hand[2] != 0));
            EXPECT_EQ(seen.on_table(s), r.on_table(s));
            EXPECT_EQ(seen.points(s), r.points(s));
            EXPECT_EQ(seen.tricks_won(s), r.tricks_won(s));
        }
        EXPECT_EQ(seen.leader(), r.leader());
        EXPECT_EQ(seen.last_place(), r.last_place(me_));
        EXPECT_EQ(seen.over(), r.over());
    }
    std::optional<int> choose_now(const PlayerView& view) override {
        EXPECT_EQ(view, seen.view());
        for (;;) {
            const int place = static_cast<int>(rng_.below(3));
            if (view.holds(place)) return place;
        }
    }

    SeenRound seen;

private:
    Seat me_;
    SmallRandom rng_;
    const RoundSession* session_ = nullptr;
};

TEST(SeenRound, FoldsToTheRefereesRoundAsTheSideMayKnowIt) {
    SmallRandom rng(19);
    for (int round = 0; round < 2000; ++round) {
        Deck deck{};
        shuffle_deck(deck, rng);
        const auto seed = static_cast<std::uint64_t>(rng.below(1000000));
        FoldingPlayer human(Seat{0}, seed), computer(Seat{1}, seed + 1);
        RoundSession session(human, computer);
        human.attach(session);
        computer.attach(session);
        session.start(deck, rng.below(2) == 0 ? Seat{0} : Seat{1}, 1 + round % 3);
        ASSERT_TRUE(session.over());
        EXPECT_TRUE(human.seen.over());
        EXPECT_EQ(human.seen.points(Seat{0}) + human.seen.points(Seat{1}), 120);
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace velvaro
