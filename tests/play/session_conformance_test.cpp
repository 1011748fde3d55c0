// The round session against the rules, in the manner of a game library's
// conformance tests: thousands of rounds of random play from both seats,
// with random bad input thrown in. Each seat checks that every message it
// gets holds only what its side may know, rebuilds its view from the
// messages alone, and checks that a whole round rebuilt from that view and
// a guess of the hidden cards agrees with what it was told. Every refused
// input must leave the round as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "play/opponent_player.h"
#include "play/round_session.h"
#include "rules/random.h"

namespace velvaro {
namespace {

using namespace to_seat;

std::uint64_t bit(int card) { return std::uint64_t{1} << card; }

// A seat that answers later, as a connection does, and checks each message
// as it comes against what its side may know at that moment.
class ProbePlayer : public Player {
public:
    ProbePlayer(Seat me, bool draws_itself) : me_(me), draws_itself_(draws_itself) {}
    // The seats are made before the session they sit at.
    void attach(const RoundSession& session) { session_ = &session; }

    bool draws_itself() const override { return draws_itself_; }
    void receive(const ToSeat& message) override {
        received.push_back(message);
        std::visit([this](const auto& m) { check(m); }, message);
    }

    std::vector<ToSeat> received;
    std::optional<Turn> last_turn;
    int hand_wins[2] = {0, 0};
    std::vector<Who> winners;

private:
    const RoundState& r() const { return session_->state(); }

    // Cards this side may know now: its hand, the face-up trump, and every
    // card played.
    bool may_know(int card) const {
        if (card == r().trump_card() || (r().played() & bit(card))) return true;
        const auto hand = r().hand(me_);
        return std::find(hand.begin(), hand.end(), card) != hand.end();
    }

    void check(const Deal& m) {
        for (const int c : m.hand) EXPECT_TRUE(may_know(c));
        EXPECT_EQ(m.trump, r().trump_card());
        EXPECT_EQ(m.deck, 34);
        v_ = PlayerView{};
        v_.me = me_;
        v_.hand = m.hand;
        v_.trump_card = static_cast<std::int8_t>(m.trump);
        v_.deck_left = static_cast<std::int8_t>(m.deck);
        winners.clear();
        last_turn.reset();
    }
    void check(const Turn& m) {
        for (const int c : m.legal) {
            EXPECT_TRUE(may_know(c)) << c;
        }
        if (m.led != 0) {
            EXPECT_TRUE(may_know(m.led));
        }
        last_turn = m;
        // The view rebuilt from the messages alone is the round's view.
        ASSERT_EQ(v_, r().view(me_));
        check_rebuilt_round(m);
    }
    void check(const Played& m) {
        EXPECT_TRUE(may_know(m.card));
        const Seat by = side_of(m.by, me_);
        v_.plays[static_cast<std::size_t>(v_.plays_made++)] = {static_cast<std::int8_t>(m.card), by};
        v_.played |= bit(m.card);
        if (by == me_) {
            for (auto& c : v_.hand)
                if (c == m.card) c = 0;
            v_.led = 0;
        } else {
            v_.led = v_.plays_made % 2 == 1 ? static_cast<std::int8_t>(m.card) : std::int8_t{0};
        }
    }
    void check(const TrickWon& m) {
        v_.tricks_played = static_cast<std::int8_t>(m.hand);
        v_.points[me_] = m.points.you;
        v_.points[other(me_)] = m.points.other;
        v_.led = 0;
        winners.push_back(m.winner);
    }
    void check(const Drawn& m) {
        const Seat by = side_of(m.by, me_);
        --v_.deck_left;
        if (by == me_) {
            EXPECT_EQ(m.card, r().card_at(me_, r().last_place(me_)));
            v_.hand[static_cast<std::size_t>(r().last_place(me_))] = static_cast<std::int8_t>(m.card);
        } else if (m.card != 0) {
            EXPECT_EQ(m.card, r().trump_card()) << "the other side's draw was shown";
        }
    }
    void check(const RoundEnd& m) {
        EXPECT_EQ(m.points.you + m.points.other, 120);
        EXPECT_EQ(m.points.you, r().points(me_));
    }
    template <class M>
    void check(const M&) {}

    // A whole round rebuilt from this side's view, the hidden cards guessed.
    void check_rebuilt_round(const Turn& turn) {
        SmallRandom rng(static_cast<std::uint64_t>(v_.plays_made) * 977 + static_cast<std::uint64_t>(v_.hand[0]));
        std::vector<std::int8_t> pool;
        for (int c = 1; c <= kCards; ++c)
            if (!may_know(c)) pool.push_back(static_cast<std::int8_t>(c));
        for (std::size_t i = pool.size(); i > 1; --i)
            std::swap(pool[i - 1], pool[static_cast<std::size_t>(rng.below(static_cast<int>(i)))]);
        // The other side's places: which are empty is no secret, their cards are.
        const auto real = r().hand(other(me_));
        std::array<std::int8_t, 3> guess{};
        std::size_t next = 0;
        const bool trump_with_them = v_.deck_left == 0 && !may_know_without_trump(r().trump_card());
        for (std::size_t p = 0; p < 3; ++p) {
            if (real[p] == 0) continue;
            if (trump_with_them && real[p] == r().trump_card()) guess[p] = static_cast<std::int8_t>(real[p]);
            else guess[p] = pool[next++];
        }
        const int face_down = v_.deck_left > 0 ? v_.deck_left - 1 : 0;
        ASSERT_EQ(pool.size() - next, static_cast<std::size_t>(face_down));
        const RoundState rebuilt = RoundState::from_view(v_, guess, pool.data() + next, face_down);
        EXPECT_EQ(rebuilt.view(me_), v_);
        EXPECT_EQ(rebuilt.next_step(), RoundState::Step::play);
        EXPECT_EQ(rebuilt.turn(), me_);
        EXPECT_EQ(rebuilt.leader(), turn.led == 0 ? me_ : other(me_));
        CardList legal;
        for (const Move m : rebuilt.legal_moves()) legal.add(rebuilt.card_at(me_, m.place));
        EXPECT_EQ(legal, turn.legal);
        // The hands it decides from the plays are the ones the messages named.
        int mine = 0;
        for (const Who w : winners) mine += w == Who::you;
        EXPECT_EQ(rebuilt.tricks_won(me_), mine);
        EXPECT_EQ(rebuilt.tricks_won(other(me_)), static_cast<int>(winners.size()) - mine);
        EXPECT_EQ(rebuilt.points(), r().points());
    }
    bool may_know_without_trump(int card) const {
        if (r().played() & bit(card)) return true;
        const auto hand = r().hand(me_);
        return std::find(hand.begin(), hand.end(), card) != hand.end();
    }

    Seat me_;
    const RoundSession* session_ = nullptr;
    bool draws_itself_;
    PlayerView v_;
};

struct Snapshot {
    RoundState state;
    RoundSession::Awaiting awaiting;
    std::size_t human_messages, computer_messages;
};

// Sends one input the round may not take now and checks the refusal.
void try_bad_input(RoundSession& session, ProbePlayer* seats[2], Random& rng) {
    const RoundState& r = session.state();
    const Snapshot before{r, session.awaiting(), seats[0]->received.size(), seats[1]->received.size()};
    const Seat awaited = session.awaited_side();
    Seat offender = awaited;
    std::optional<ProtocolError> error;
    ErrorCode expected = ErrorCode::not_your_turn;
    const int kind = rng.below(5);
    if (session.awaiting() == RoundSession::Awaiting::draw) {
        if (kind < 2) {
            offender = other(awaited);
            error = session.draw(offender);
        } else {
            offender = kind == 2 ? awaited : other(awaited);
            error = session.play(offender, r.card_at(offender, r.last_place(offender) == 0 ? 1 : 0));
        }
    } else if (kind == 0) {
        offender = other(awaited);
        const auto hand = r.hand(offender);
        error = session.play(offender, hand[0] != 0 ? hand[0] : hand[1] != 0 ? hand[1] : hand[2]);
    } else if (kind == 1) {
        error = session.draw(rng.below(2) ? Seat{0} : Seat{1});
        offender = error ? (session.awaited_side()) : offender;
    } else {
        expected = ErrorCode::illegal_card;
        static constexpr int kNoCards[] = {0, -1, 41, 1000};
        int card;
        if (kind == 2) {
            card = kNoCards[rng.below(4)];
        } else {
            // A real card this side does not hold: one of the other hand or one played.
            card = 0;
            for (const int c : r.hand(other(awaited))) card = c != 0 ? c : card;
            if (kind == 4 && r.plays_made() > 0) card = r.play_record(rng.below(r.plays_made())).card;
        }
        error = session.play(awaited, card);
    }
    ASSERT_TRUE(error);
    if (kind != 1) {
        EXPECT_EQ(error->code, expected) << error->message;
    }
    EXPECT_EQ(session.state(), before.state);
    EXPECT_EQ(session.awaiting(), before.awaiting);
    // The only word of it is an error to the sender.
    const std::size_t now[2] = {seats[0]->received.size(), seats[1]->received.size()};
    const std::size_t then[2] = {before.human_messages, before.computer_messages};
    for (int s = 0; s < 2; ++s) {
        if (kind == 1 && now[s] != then[s]) offender = s == 0 ? Seat{0} : Seat{1};
    }
    for (int s = 0; s < 2; ++s) {
        const bool sender = offender.index() == s;
        ASSERT_EQ(now[s], then[s] + (sender ? 1 : 0));
        if (sender) {
            const auto* e = std::get_if<Error>(&seats[s]->received.back());
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->code, error->code);
        }
    }
}

// A seat of either kind for one side: a probe that answers later, or a
// computer player that chooses at once (and reads nothing).
struct SideUnderTest {
    std::unique_ptr<ProbePlayer> probe;
    std::unique_ptr<OpponentPlayer> computer;
    Player& seat() { return probe ? static_cast<Player&>(*probe) : *computer; }
};

void play_random_rounds(int rounds, std::uint64_t seed, bool one_computer_seat) {
    SmallRandom rng(seed);
    for (int round = 0; round < rounds; ++round) {
        Deck deck{};
        shuffle_deck(deck, rng);
        const Seat opener = rng.below(2) ? Seat{0} : Seat{1};
        SideUnderTest sides[2];
        for (int s = 0; s < 2; ++s) {
            const Seat side = s == 0 ? Seat{0} : Seat{1};
            if (one_computer_seat && side == Seat{1})
                sides[s].computer = make_opponent_player("random", seeded(seed + static_cast<std::uint64_t>(round)));
            else
                // One seat in four draws by itself, as the desktop table's player does.
                sides[s].probe = std::make_unique<ProbePlayer>(side, rng.below(4) == 0);
        }
        RoundSession session(sides[0].seat(), sides[1].seat());
        for (auto& side : sides)
            if (side.probe) side.probe->attach(session);
        ProbePlayer* probes[2] = {sides[0].probe.get(), sides[1].probe.get()};
        session.start(deck, opener, round + 1);
        int steps = 0;
        while (!session.over()) {
            ASSERT_LT(++steps, 200) << "the round does not move on";
            const Seat s = session.awaited_side();
            ProbePlayer* probe = probes[s.index()];
            ASSERT_NE(probe, nullptr) << "the round waits for a seat that chooses at once";
            if (probes[0] && probes[1] && rng.below(3) == 0) {
                try_bad_input(session, probes, rng);
                if (::testing::Test::HasFatalFailure()) return;
            }
            if (session.awaiting() == RoundSession::Awaiting::draw) {
                ASSERT_FALSE(session.draw(s));
            } else {
                ASSERT_EQ(session.awaiting(), RoundSession::Awaiting::play);
                ASSERT_TRUE(probe->last_turn);
                const CardList legal = probe->last_turn->legal;
                ASSERT_GT(legal.count, 0);
                const auto error = session.play(s, legal.cards[static_cast<std::size_t>(rng.below(legal.count))]);
                ASSERT_FALSE(error) << error->message;
            }
            if (::testing::Test::HasFailure()) return;
        }
        ASSERT_EQ(session.state().points(Seat{0}) + session.state().points(Seat{1}), 120);
        for (ProbePlayer* probe : probes) {
            if (!probe) continue;
            ASSERT_TRUE(std::holds_alternative<RoundEnd>(probe->received.back()));
            ASSERT_EQ(probe->winners.size(), 20U);
        }
    }
}

TEST(SessionConformance, RandomPlayFromBothSeatsKeepsEverySecretAndRefusesWhatIsNotOpen) {
    play_random_rounds(3000, 20240601, false);
}

TEST(SessionConformance, ASeatThatChoosesAtOnceFacesOneThatAnswersLater) { play_random_rounds(1000, 77, true); }

// Both seats hear every message that concerns both, in the same order, and
// each round reads as the protocol says: deal, then for each hand a turn to
// each side around its play, the hand won, the two draws while the deck
// lasts; round_end last.
TEST(SessionConformance, BothSeatsHearTheRoundInTheProtocolsOrder) {
    SmallRandom rng(5);
    Deck deck{};
    shuffle_deck(deck, rng);
    ProbePlayer human(Seat{0}, false), computer(Seat{1}, false);
    RoundSession session(human, computer);
    human.attach(session);
    computer.attach(session);
    session.start(deck, Seat{1}, 1);
    while (!session.over()) {
        const Seat s = session.awaited_side();
        ProbePlayer& p = s == Seat{0} ? human : computer;
        ASSERT_FALSE(session.play(s, p.last_turn->legal.cards[0]));
    }
    const auto shared = [](const ProbePlayer& p) {
        std::vector<std::string> types;
        for (const auto& m : p.received)
            if (!std::holds_alternative<Turn>(m)) types.push_back(std::to_string(m.index()));
        return types;
    };
    EXPECT_EQ(shared(human), shared(computer));
    std::string order;
    for (const auto& m : human.received) {
        if (std::holds_alternative<Deal>(m)) order += 'D';
        else if (std::holds_alternative<Turn>(m)) order += 'T';
        else if (std::holds_alternative<Played>(m)) order += 'P';
        else if (std::holds_alternative<TrickWon>(m)) order += 'W';
        else if (std::holds_alternative<Drawn>(m)) order += 'd';
        else if (std::holds_alternative<RoundEnd>(m)) order += 'E';
    }
    EXPECT_EQ(order.front(), 'D');
    EXPECT_EQ(order.back(), 'E');
    EXPECT_EQ(std::count(order.begin(), order.end(), 'T'), 20);
    EXPECT_EQ(std::count(order.begin(), order.end(), 'P'), 40);
    EXPECT_EQ(std::count(order.begin(), order.end(), 'W'), 20);
    EXPECT_EQ(std::count(order.begin(), order.end(), 'd'), 34);
    // The first 17 hands won are each followed by the two draws, the last
    // three by the next hand's play or turn, and the last by the round's end.
    int drawn_after = 0;
    for (std::size_t at = order.find("Wdd"); at != std::string::npos; at = order.find("Wdd", at + 1)) ++drawn_after;
    EXPECT_EQ(drawn_after, 17);
    EXPECT_EQ(order.substr(order.size() - 2), "WE");
}

}  // namespace
}  // namespace velvaro
