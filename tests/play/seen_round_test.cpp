// The round as a side sees it, folded from that side's messages alone, is
// the referee's round as far as that side may know it: after every message
// of thousands of rounds of random play, its view is the one the referee
// gives that side's player, and its counts (cards held, cards down, points,
// hands taken, who leads) are the referee's.
#include <gtest/gtest.h>

#include <utility>

#include "play/codec.h"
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

// The view as its seat sees it from seat 0, where an engine's program folds
// its lines whichever seat it has at the referee.
PlayerView from_seat_zero(PlayerView v) {
    if (v.me == Seat{0}) return v;
    v.me = Seat{0};
    std::swap(v.points[Seat{0}], v.points[Seat{1}]);
    for (auto& p : v.plays) p.side = other(p.side);
    // Plays not yet made hold the default record, whatever seat that names.
    for (auto k = static_cast<std::size_t>(v.plays_made); k < v.plays.size(); ++k) v.plays[k] = {};
    return v;
}

// Folds its messages as velvaro-engine does: each one written as a line,
// read back, and folded from seat 0.
class LineFoldingPlayer final : public Player {
public:
    explicit LineFoldingPlayer(std::uint64_t seed) : rng_(seed) {}
    void receive(const ToSeat& message) override {
        const auto decoded = decode_to_seat(encode(message));
        ASSERT_TRUE(decoded) << decoded.error.message;
        seen.apply(*decoded.message);
    }
    std::optional<int> choose_now(const PlayerView& view) override {
        ++turns;
        EXPECT_EQ(seen.view(), from_seat_zero(view)) << "turn " << turns;
        for (;;) {
            const int place = static_cast<int>(rng_.below(3));
            if (view.holds(place)) {
                EXPECT_EQ(seen.card_at(place), view.hand[static_cast<std::size_t>(place)]);
                return place;
            }
        }
    }
    SeenRound seen{Seat{0}};
    int turns = 0;

private:
    SmallRandom rng_;
};

TEST(SeenRound, FoldsAnEnginesLinesToTheRefereesViewFromEitherSeat) {
    SmallRandom deals(7);
    for (int round = 0; round < 400; ++round) {
        LineFoldingPlayer first(2 * static_cast<std::uint64_t>(round) + 1),
            second(2 * static_cast<std::uint64_t>(round) + 2);
        RoundSession session(first, second);
        Deck deck{};
        shuffle_deck(deck, deals);
        session.start(deck, round % 2 ? Seat{1} : Seat{0}, round + 1);
        ASSERT_TRUE(session.over());
        EXPECT_EQ(first.turns + second.turns, 40);
        EXPECT_TRUE(first.seen.over() && second.seen.over());
        if (::testing::Test::HasFailure()) return;
    }
}

// Lines from outside may tell more plays and draws than a round holds: the
// fold keeps no more than a round's cards and never counts the deck below
// empty.
TEST(SeenRound, KeepsWithinARoundWhateverLinesFromOutsideTell) {
    SeenRound seen(Seat{0});
    seen.apply(to_seat::Deal{1, {1, 2, 3}, 4, 1, Who::you});
    for (int k = 0; k < 50; ++k) {
        seen.apply(to_seat::Played{k % 2 ? Who::other : Who::you, 1 + k % 40, false});
        seen.apply(to_seat::Drawn{Who::you, 5});
    }
    seen.apply(to_seat::Played{Who::other, 41, false});
    seen.apply(to_seat::Played{Who::other, -3, false});
    EXPECT_EQ(seen.plays_made(), kCards);
    EXPECT_EQ(seen.deck_left(), 0);
    EXPECT_EQ(seen.view().played & 1u, 0u);
    EXPECT_EQ(seen.view().plays[0].card, 1);
    EXPECT_EQ(seen.view().plays[kCards - 1].card, 40);
}

}  // namespace
}  // namespace velvaro
