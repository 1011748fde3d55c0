// A seat whose connection drops misses messages; when it comes back the
// referee gives it `state` and then only what follows (its turn again when
// it is its move). Whatever it missed is made again from that state: folded
// in, the round is the one it would have seen had it missed nothing, and
// the match's finished rounds are the ones it was told, even by a seat
// that knew nothing before its state (a game started again). Tried
// on whole matches of random play, the drop starting and the return coming
// at many points of every round, and across the rounds' ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "play/match_session.h"
#include "play/received_match.h"
#include "rules/random.h"

namespace velvaro {
namespace {

// A moment a seat could come back at: it had received `count` messages,
// and the referee would answer its hello with `state` (and `turn`).
struct Return {
    std::size_t count = 0;
    to_seat::State state;
    std::optional<to_seat::Turn> turn;
};

class RecordingPlayer : public Player {
public:
    RecordingPlayer(Seat me, std::uint64_t seed) : me_(me), rng_(seed) {}
    void attach(MatchSession& match, RecordingPlayer& other) {
        match_ = &match;
        other_ = &other;
    }
    void receive(const ToSeat& message) override { messages.push_back(message); }
    // The match waits for a play: both seats could come back here.
    std::optional<int> choose_now(const PlayerView& view) override {
        note_return();
        other_->note_return();
        for (;;) {
            const int place = static_cast<int>(rng_.below(3));
            if (view.holds(place)) return place;
        }
    }
    void note_return() {
        Return r{messages.size(), match_->state_for(me_), std::nullopt};
        if (r.state.turn == Who::you) r.turn = std::get<to_seat::Turn>(messages.back());
        returns.push_back(r);
    }

    std::vector<ToSeat> messages;
    std::vector<Return> returns;

private:
    Seat me_;
    SmallRandom rng_;
    MatchSession* match_ = nullptr;
    RecordingPlayer* other_ = nullptr;
};

ReceivedMatch fold(const std::vector<ToSeat>& messages, std::size_t count) {
    ReceivedMatch r;
    for (std::size_t i = 0; i < count; ++i) r.apply(messages[i]);
    return r;
}

TEST(ReceivedMatch, MessagesMissedWhileAwayAreMadeAgainFromTheState) {
    SmallRandom rng(21);
    int checked = 0;
    for (int game = 0; game < 40; ++game) {
        const std::uint64_t seed = rng.below(1'000'000);
        RecordingPlayer human(Seat{0}, seed), computer(Seat{1}, seed + 1);
        SmallRandom deals(seed + 2);
        MatchSession match(human, computer, shuffled_deals(deals), "m", SeatNames{"Ann", "Bob"});
        human.attach(match, computer);
        computer.attach(match, human);
        match.start(seed % 2 ? Seat{0} : Seat{1});
        while (!match.match_over()) {
            // Between rounds both could come back too.
            human.note_return();
            computer.note_return();
            match.receive(Seat{0}, from_seat::Next{});
            match.receive(Seat{1}, from_seat::Next{});
        }
        for (RecordingPlayer* seat : {&human, &computer}) {
            for (const Return& back : seat->returns) {
                const ReceivedMatch whole = fold(seat->messages, back.count);
                // A game started again knows nothing of the match: the
                // state alone gives the rounds before, as they were told.
                ReceivedMatch fresh;
                for (const ToSeat& m : fresh.missed(back.state)) fresh.apply(m);
                fresh.apply(back.state);
                ASSERT_EQ(fresh.finished_rounds(), whole.finished_rounds());
                // Away for one message, a few, a hand, and since the round's deal.
                for (const std::size_t away :
                     {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{9}, std::size_t{60}}) {
                    if (away > back.count || back.count - away < 3) continue;
                    ReceivedMatch r = fold(seat->messages, back.count - away);
                    const std::size_t seen_before = back.count - away;
                    bool own_play_missed = false, round_ended = false, next_said = false;
                    for (std::size_t i = seen_before; i < back.count; ++i) {
                        const ToSeat& m = seat->messages[i];
                        if (const auto* p = std::get_if<to_seat::Played>(&m); p && p->by == Who::you)
                            own_play_missed = true;
                        if (std::holds_alternative<to_seat::RoundEnd>(m)) round_ended = true;
                        if (std::holds_alternative<to_seat::Deal>(m) && round_ended) next_said = true;
                    }
                    // A seat says next only after it has heard the round's end.
                    if (next_said) continue;
                    for (const ToSeat& m : r.missed(back.state)) r.apply(m);
                    r.apply(back.state);
                    if (back.turn && !r.turn_pending()) r.apply(*back.turn);
                    const SeenRound& got = r.round();
                    const SeenRound& want = whole.round();
                    SCOPED_TRACE("game " + std::to_string(game) + ", back after " + std::to_string(back.count) +
                                 " messages, away for " + std::to_string(away));
                    ASSERT_EQ(r.round_ended(), whole.round_ended());
                    ASSERT_EQ(r.finished_rounds(), whole.finished_rounds());
                    if (!own_play_missed) {
                        ASSERT_EQ(got, want);
                    } else {
                        // The seat's own cards played for it while away (out of
                        // time): which place each came from is not told, so the
                        // cards it drew meanwhile may be seen in other places.
                        ASSERT_EQ(got.points(Seat{0}), want.points(Seat{0}));
                        ASSERT_EQ(got.points(Seat{1}), want.points(Seat{1}));
                        ASSERT_EQ(got.plays_made(), want.plays_made());
                        ASSERT_EQ(got.deck_left(), want.deck_left());
                        ASSERT_EQ(got.legal().count, want.legal().count);
                        ASSERT_EQ(got.held(Seat{0}), want.held(Seat{0}));
                        ASSERT_EQ(got.held(Seat{1}), want.held(Seat{1}));
                    }
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(ReceivedMatch, ATurnToldAgainIsTakenOnce) {
    ReceivedMatch r;
    r.apply(to_seat::Deal{1, {1, 2, 3}, 35, 34, Who::you});
    EXPECT_FALSE(r.turn_pending());
    to_seat::Turn turn;
    turn.legal.add(1);
    turn.legal.add(2);
    turn.legal.add(3);
    r.apply(turn);
    EXPECT_TRUE(r.turn_pending());
    r.apply(to_seat::Played{Who::you, 2, false});
    EXPECT_FALSE(r.turn_pending());
}

}  // namespace
}  // namespace velvaro
