// The match without a window: who opens each round, when the match is
// decided, what each seat is told, and the seats' next, leave and ping.
#include <gtest/gtest.h>

#include <memory>
#include <variant>
#include <vector>

#include "play/match_rounds.h"
#include "play/match_session.h"
#include "play/opponent_player.h"

namespace velvaro {
namespace {

using namespace to_seat;

// A seat that plays its first legal card as soon as it hears its turn, and
// keeps what it heard.
class EagerPlayer : public Player {
public:
    explicit EagerPlayer(Seat me) : me_(me) {}
    void attach(MatchSession& match) { match_ = &match; }
    void receive(const ToSeat& m) override {
        heard.push_back(m);
        if (const auto* turn = std::get_if<Turn>(&m)) match_->receive(me_, from_seat::Play{turn->legal.cards[0]});
    }
    template <class M>
    std::vector<M> all() const {
        std::vector<M> out;
        for (const auto& m : heard)
            if (const auto* x = std::get_if<M>(&m)) out.push_back(*x);
        return out;
    }
    std::vector<ToSeat> heard;

private:
    Seat me_;
    MatchSession* match_ = nullptr;
};

struct Fixture {
    EagerPlayer human{Seat{0}}, computer{Seat{1}};
    SeededRandom rng;
    MatchSession match;

    explicit Fixture(std::uint64_t seed)
        : rng(seed), match(human, computer, shuffled_deals(rng), "m7", SeatNames{"Anna", "Computer"}) {
        human.attach(match);
        computer.attach(match);
    }
    // Both seats say next until the match is decided.
    void play_match() {
        for (int guard = 0; !match.match_over() && guard < 50; ++guard) {
            EXPECT_FALSE(match.receive(Seat{0}, from_seat::Next{}));
            EXPECT_FALSE(match.receive(Seat{1}, from_seat::Next{}));
        }
    }
};

TEST(MatchSession, RoundsGoOnUntilASideHasTakenTwoAndTheOpenerAlternates) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Fixture f(seed);
        const Seat first = seed % 2 ? Seat{0} : Seat{1};
        f.match.start(first);
        EXPECT_EQ(f.human.all<MatchStart>().front(), (MatchStart{"m7", "Anna", "Computer", who(first, Seat{0})}));
        EXPECT_EQ(f.computer.all<MatchStart>().front(), (MatchStart{"m7", "Computer", "Anna", who(first, Seat{1})}));
        ASSERT_TRUE(f.match.round().over());
        // Nothing goes on until both seats are ready.
        EXPECT_FALSE(f.match.receive(Seat{0}, from_seat::Next{}));
        EXPECT_EQ(f.human.all<Deal>().size(), 1U);
        f.play_match();
        ASSERT_TRUE(f.match.match_over());

        const auto deals = f.human.all<Deal>();
        const auto ends = f.human.all<RoundEnd>();
        ASSERT_EQ(deals.size(), ends.size());
        ASSERT_GE(ends.size(), 2U);
        Pair won;
        for (std::size_t k = 0; k < ends.size(); ++k) {
            EXPECT_EQ(deals[k].leader, who(k % 2 == 0 ? first : other(first), Seat{0}));
            EXPECT_EQ(ends[k].round, static_cast<int>(k) + 1);
            // Each round counts once, for its winner; a drawn round for no one.
            if (ends[k].result == Outcome::you) ++won.you;
            if (ends[k].result == Outcome::other) ++won.other;
            EXPECT_EQ(ends[k].rounds_won, won);
            EXPECT_EQ(std::max(won.you, won.other) == 2, k + 1 == ends.size());
        }
        const Who winner = won.you == 2 ? Who::you : Who::other;
        EXPECT_EQ(f.human.all<MatchEnd>(), std::vector<MatchEnd>{MatchEnd{winner}});
        EXPECT_EQ(f.computer.all<MatchEnd>(),
                  std::vector<MatchEnd>{MatchEnd{winner == Who::you ? Who::other : Who::you}});
        EXPECT_TRUE(std::holds_alternative<MatchEnd>(f.human.heard.back()));
        EXPECT_EQ(f.match.winner(), team_of(side_of(winner, Seat{0}), 2));
        // A seat coming back now is given every round as its end was told.
        for (const EagerPlayer* seat : {&f.human, &f.computer}) {
            std::vector<RoundSummary> told;
            for (const RoundEnd& end : seat->all<RoundEnd>()) told.push_back({end.round, end.points, end.result});
            EXPECT_EQ(f.match.state_for(seat == &f.human ? Seat{0} : Seat{1}).rounds, told);
        }
    }
}

// The table of a game started again mid-match keeps the rounds the state
// lists before the one being dealt; that one is the table's to record.
TEST(MatchSession, TheRoundsAStateListsFillTheMatchOfAGameStartedAgain) {
    Fixture f(5);
    f.match.start(Seat{0});
    f.play_match();
    const MatchState& referee = f.match.match();
    ASSERT_GE(referee.round_no, 2);
    MatchState kept;
    kept.round_no = referee.round_no;
    take_earlier_rounds(kept, f.match.state_for(Seat{0}).rounds, kept.round_no);
    PerTeam<int> won{};
    for (int k = 1; k < referee.round_no; ++k) {
        EXPECT_EQ(kept.result(k), referee.result(k)) << "round " << k;
        if (const auto winner = referee.result(k)->winner()) ++won[*winner];
    }
    EXPECT_FALSE(kept.result(referee.round_no));
    EXPECT_EQ(kept.rounds_won, won);
    EXPECT_EQ(history_text(kept) + "\r" + result_line(referee.result(referee.round_no)), history_text(referee));
}

TEST(MatchSession, BothSeatsSayNextForANewMatch) {
    Fixture f(3);
    f.match.start(Seat{0});
    f.play_match();
    ASSERT_TRUE(f.match.match_over());
    const Seat last_opener = f.match.opener();
    EXPECT_FALSE(f.match.receive(Seat{0}, from_seat::Next{}));
    EXPECT_TRUE(f.match.match_over());
    EXPECT_FALSE(f.match.receive(Seat{1}, from_seat::Next{}));
    EXPECT_FALSE(f.match.match_over());
    EXPECT_EQ(f.human.all<MatchStart>().size(), 2U);
    // Opened by the side that did not open the last round.
    EXPECT_EQ(f.human.all<MatchStart>().back().first, who(other(last_opener), Seat{0}));
    EXPECT_EQ(f.match.match().round_no, 1);
    const auto ends = f.human.all<RoundEnd>();
    const Pair first_round_won = ends.back().result == Outcome::you     ? Pair{1, 0}
                                 : ends.back().result == Outcome::other ? Pair{0, 1}
                                                                        : Pair{};
    EXPECT_EQ(ends.back().rounds_won, first_round_won);
}

TEST(MatchSession, LeavingGivesTheMatchToTheOtherSide) {
    // Seats that wait, so the round is still open when one leaves.
    Player human;
    EagerPlayer listener(Seat{1});
    SeededRandom rng(3);
    MatchSession match(human, listener, shuffled_deals(rng));
    listener.attach(match);
    match.start(Seat{0});
    ASSERT_FALSE(match.round().over());
    EXPECT_FALSE(match.receive(Seat{0}, from_seat::Leave{}));
    EXPECT_EQ(match.winner(), Team{1});
    EXPECT_EQ(listener.all<MatchEnd>(), std::vector<MatchEnd>{MatchEnd{Who::you}});
    // The round is gone with the match: a play is refused, and so is a second leave.
    const auto refused = match.receive(Seat{0}, from_seat::Play{match.round().state().card_at(Seat{0}, 0)});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, ErrorCode::not_your_turn);
    EXPECT_EQ(match.receive(Seat{1}, from_seat::Leave{})->code, ErrorCode::no_match);
}

TEST(MatchSession, RefusesWhatTheMatchDoesNotTakeNow) {
    Fixture f(8);
    EXPECT_EQ(f.match.receive(Seat{0}, from_seat::Next{})->code, ErrorCode::no_match);
    EXPECT_EQ(f.match.receive(Seat{0}, from_seat::Hello{})->code, ErrorCode::unknown_type);
    EXPECT_FALSE(f.match.receive(Seat{1}, from_seat::Ping{}));
    EXPECT_TRUE(std::holds_alternative<Pong>(f.computer.heard.back()));
    f.match.start(Seat{0});
    // Between rounds there is no card to play.
    const auto late = f.match.receive(Seat{0}, from_seat::Play{1});
    ASSERT_TRUE(late);
    EXPECT_EQ(late->code, ErrorCode::not_your_turn);
    EXPECT_TRUE(std::holds_alternative<Error>(f.human.heard.back()));
}

TEST(MatchSession, TwoComputerSeatsPlayTheMatchThrough) {
    auto human = make_opponent_player("standard", seeded(1));
    auto computer = make_opponent_player("random", seeded(2));
    ASSERT_TRUE(human && computer);
    SeededRandom rng(11);
    MatchSession match(*human, *computer, shuffled_deals(rng));
    match.start(Seat{1});
    ASSERT_TRUE(match.match_over());
    const auto taken = rounds_taken(match.match());
    EXPECT_EQ(std::max(taken[Team{0}], taken[Team{1}]), 2);
    EXPECT_EQ(*match.winner() == Team{0}, taken[Team{0}] == 2);
    EXPECT_EQ(match.opener(), match.match().round_no % 2 == 1 ? Seat{1} : Seat{0});
}

TEST(MatchSession, AResumingSeatIsToldWhatItsSideMayKnow) {
    Player human;
    EagerPlayer computer(Seat{1});
    SeededRandom rng(4);
    MatchSession match(human, computer, shuffled_deals(rng), "m9");
    computer.attach(match);
    match.start(Seat{1});
    // The computer led at once; the human's turn.
    const State st = match.state_for(Seat{0});
    const RoundState& r = match.round().state();
    EXPECT_EQ(st.match, "m9");
    EXPECT_EQ(st.turn, Who::you);
    EXPECT_EQ(st.led, r.on_table(Seat{1}));
    ASSERT_EQ(st.plays.size(), 1U);
    EXPECT_EQ(st.plays[0], (to_seat::ToldPlay{Who::other, r.on_table(Seat{1})}));
    for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(st.hand[p], r.card_at(Seat{0}, static_cast<int>(p)));
    EXPECT_EQ(st.deck, 34);
    EXPECT_EQ(match.state_for(Seat{1}).turn, Who::other);
}

// A seat that keeps what it hears and plays only when told to.
class ListeningSeat : public Player {
public:
    void receive(const ToSeat& m) override {
        if (const auto* p = std::get_if<Played>(&m)) played.push_back(*p);
    }
    std::vector<Played> played;
};

TEST(MatchSession, APlayMadeForASideIsToldAsAutomaticToBothSeatsAndNoOtherIs) {
    ListeningSeat human, computer;
    SeededRandom rng(6);
    MatchSession match(human, computer, shuffled_deals(rng), "m10");
    match.start(Seat{0});
    // Each play in turn, every other one made for its side; the first
    // legal card each time.
    for (int n = 0; n < 6; ++n) {
        const RoundState& r = match.round().state();
        const Seat mover = match.round().awaited_side();
        const int card = r.card_at(mover, r.legal_moves()[0].place);
        const bool made_for = n % 2 == 0;
        ASSERT_FALSE(match.receive(mover, from_seat::Play{card}, made_for));
        for (const ListeningSeat* s : {&human, &computer}) {
            ASSERT_EQ(s->played.size(), static_cast<std::size_t>(n + 1));
            EXPECT_EQ(s->played.back().card, card);
            EXPECT_EQ(s->played.back().automatic, made_for) << "play " << n;
        }
    }
}

}  // namespace
}  // namespace velvaro
