// The model of a round: whole random rounds keep every card and every point,
// the draws go where and when the table draws them, and a side's view holds
// no hidden card.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "rules/play_to_end.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {
namespace {

Deck ordered_deck() {
    Deck d{};
    for (int p = 1; p <= kCards; ++p) d[p] = static_cast<std::int16_t>(p);
    return d;
}

// Plays the model to its end with random legal places, checking at every
// step that each card is in exactly one place: a hand, the table, the
// played cards or the deck still to draw.
void play_random_round(RoundState r, Random& rng, int* plays_seen = nullptr) {
    int plays = 0;
    while (!r.over()) {
        std::array<int, kCards + 1> seen{};
        for (const Seat s : {Seat{0}, Seat{1}})
            for (int place = 0; place < 3; ++place) ++seen[r.card_at(s, place)];
        for (int c = 1; c <= kCards; ++c)
            if ((r.played() >> c) & 1U) ++seen[c];
        ASSERT_EQ(std::accumulate(seen.begin() + 1, seen.end(), 0) + r.deck_left(), kCards);
        for (int c = 1; c <= kCards; ++c) ASSERT_LE(seen[c], 1) << "card " << c;

        if (r.trick_complete()) {
            r.resolve();
        } else if (r.draw_due()) {
            r.draw(r.next_to_draw());
        } else {
            const unsigned legal = r.legal_places();
            ASSERT_NE(legal, 0U);
            int place;
            do place = rng.below(3);
            while (!(legal >> place & 1U));
            ASSERT_TRUE(r.is_legal(r.turn(), place));
            ASSERT_FALSE(r.is_legal(other(r.turn()), place));
            r.play(r.turn(), place);
            ++plays;
        }
    }
    EXPECT_EQ(r.points(Seat{0}) + r.points(Seat{1}), 120);
    EXPECT_EQ(r.tricks_won(Seat{0}) + r.tricks_won(Seat{1}), RoundState::kTricks);
    EXPECT_EQ(r.deck_left(), 0);
    EXPECT_EQ(r.played(), ((std::uint64_t{1} << (kCards + 1)) - 2));
    EXPECT_EQ(r.hand(Seat{0}), (std::array<int, 3>{}));
    EXPECT_EQ(r.hand(Seat{1}), (std::array<int, 3>{}));
    if (plays_seen) *plays_seen = plays;
}

TEST(RoundState, RandomRoundsKeepEveryCardAndAllPoints) {
    SeededRandom rng(7);
    for (int round = 0; round < 500; ++round) {
        Deck deck{};
        shuffle_deck(deck, rng);
        int plays = 0;
        play_random_round(RoundState::deal(deck, round % 2 ? Seat{0} : Seat{1}), rng, &plays);
        ASSERT_EQ(plays, kCards);
        if (HasFatalFailure()) return;
    }
}

TEST(RoundState, DealsAsTheTableDoes) {
    const RoundState r = RoundState::deal(ordered_deck(), Seat{1});
    EXPECT_EQ(r.hand(Seat{0}), (std::array<int, 3>{2, 3, 4}));
    EXPECT_EQ(r.hand(Seat{1}), (std::array<int, 3>{21, 22, 23}));
    EXPECT_EQ(r.trump_card(), 1);
    EXPECT_EQ(r.turn(), Seat{1});
    EXPECT_EQ(r.deck_left(), 34);
    EXPECT_EQ(r.legal_places(), 0b111U);
    EXPECT_FALSE(r.is_legal(Seat{0}, 0));
}

// One hand in which the leader plays its leftmost card and the other side
// its rightmost; returns the hand's winner.
Seat lead_and_answer(RoundState& r) {
    const Seat leader = r.turn();
    const unsigned lead = r.legal_places();
    r.play(leader, lead & 1U ? 0 : lead & 2U ? 1 : 2);
    const unsigned answer = r.legal_places();
    r.play(other(leader), answer & 4U ? 2 : answer & 2U ? 1 : 0);
    return r.resolve();
}

TEST(RoundState, DrawsGoToThePlacePlayedWinnerFirstAndTheTrumpLast) {
    RoundState r = RoundState::deal(ordered_deck(), Seat{0});
    for (int hand = 1; hand <= RoundState::kTricks; ++hand) {
        const Seat winner = lead_and_answer(r);
        if (hand <= 16) {
            // Hand h draws deck position h + 4 for the human, h + 23 for the computer.
            ASSERT_TRUE(r.draw_due(Seat{0}) && r.draw_due(Seat{1})) << hand;
            EXPECT_EQ(r.next_to_draw(), winner);
            const Seat first = r.next_to_draw();
            const int first_card = r.draw(first);
            EXPECT_EQ(r.next_to_draw(), other(winner));
            const int second_card = r.draw(other(first));
            const int human_card = first == Seat{0} ? first_card : second_card;
            const int computer_card = first == Seat{0} ? second_card : first_card;
            EXPECT_EQ(human_card, hand + 4) << hand;
            EXPECT_EQ(computer_card, hand + 23) << hand;
            EXPECT_EQ(r.card_at(Seat{0}, r.last_place(Seat{0})), human_card);
            EXPECT_EQ(r.card_at(Seat{1}, r.last_place(Seat{1})), computer_card);
            EXPECT_EQ(r.deck_left(), 34 - 2 * hand);
        } else if (hand == 17) {
            // The winner takes the last face-down card, the loser the trump;
            // the table draws the computer's card first.
            EXPECT_EQ(r.draw(Seat{1}), winner == Seat{1} ? 40 : 1);
            EXPECT_EQ(r.draw(Seat{0}), winner == Seat{0} ? 40 : 1);
            EXPECT_EQ(r.deck_left(), 0);
        } else {
            EXPECT_FALSE(r.draw_due()) << hand;
        }
        EXPECT_EQ(r.tricks_played(), hand);
    }
    EXPECT_TRUE(r.over());
    EXPECT_EQ(r.result().points[Team{0}] + r.result().points[Team{1}], 120);
}

TEST(RoundState, ResultNamesTheWinnerOrADraw) {
    EXPECT_EQ((RoundResult{72, 48}.winner()), Team{0});
    EXPECT_EQ((RoundResult{59, 61}.winner()), Team{1});
    EXPECT_FALSE((RoundResult{60, 60}.winner()).has_value());
}

// Two decks that differ only in cards the human cannot see: one card of the
// computer's hand swapped with one deep in the deck.
TEST(PlayerView, HoldsNoHiddenCard) {
    const Deck a = ordered_deck();
    Deck b = a;
    std::swap(b[22], b[35]);  // the computer's place 1 and a card it draws late
    Deck c = a;
    std::swap(c[10], c[15]);  // two cards the human side draws later
    for (const Deck& other_deck : {b, c}) {
        RoundState x = RoundState::deal(a, Seat{0});
        RoundState y = RoundState::deal(other_deck, Seat{0});
        EXPECT_EQ(x.view(Seat{0}), y.view(Seat{0}));
        x.play(Seat{0}, 1);
        y.play(Seat{0}, 1);
        EXPECT_EQ(x.view(Seat{0}), y.view(Seat{0}));
        // The computer now answers; it sees the led card in its view.
        EXPECT_EQ(x.view(Seat{1}).led, 3);
        x.play(Seat{1}, 0);
        y.play(Seat{1}, 0);
        x.resolve();
        y.resolve();
        EXPECT_EQ(x.view(Seat{0}), y.view(Seat{0}));
    }
    EXPECT_NE(RoundState::deal(a, Seat{0}).view(Seat{1}), RoundState::deal(b, Seat{0}).view(Seat{1}));
}

TEST(PlayerView, ShowsTheLedCardOnlyToTheSideAnswering) {
    RoundState r = RoundState::deal(ordered_deck(), Seat{1});
    r.play(Seat{1}, 2);
    EXPECT_EQ(r.view(Seat{0}).led, 23);
    EXPECT_EQ(r.view(Seat{1}).led, 0);
    EXPECT_TRUE(r.view(Seat{0}).was_played(23));
    EXPECT_EQ(r.view(Seat{0}).plays_made, 1);
    EXPECT_EQ(r.view(Seat{0}).plays[0], (PlayedCard{23, Seat{1}}));
}

// A round rebuilt from one side's view and the true hidden cards plays on
// exactly as the round itself: the same views, the same draws, the same end.
TEST(RoundState, FromViewWithTheTrueHiddenCardsIsTheSameRound) {
    SeededRandom rng(11);
    for (int round = 0; round < 200; ++round) {
        Deck deck{};
        shuffle_deck(deck, rng);
        RoundState r = RoundState::deal(deck, round % 2 ? Seat{0} : Seat{1});
        // Play to a random choice of either side.
        const int stop = rng.below(40);
        for (int plays = 0;;) {
            if (r.trick_complete()) r.resolve();
            else if (r.draw_due()) r.draw(r.next_to_draw());
            else if (plays++ < stop) {
                int place;
                do place = rng.below(3);
                while (!r.is_legal(r.turn(), place));
                r.play(r.turn(), place);
            } else break;
        }
        const Seat me = r.turn();
        const PlayerView v = r.view(me);
        std::array<std::int8_t, 3> other_hand{};
        for (int place = 0; place < 3; ++place)
            other_hand[place] = static_cast<std::int8_t>(r.card_at(other(me), place));
        // The face-down cards in the order the draws take them.
        std::vector<std::int8_t> face_down;
        const int first_pair = (RoundState::kDeckAfterDeal - r.deck_left()) / 2;
        for (int pair = first_pair; pair < 16; ++pair) {
            face_down.push_back(static_cast<std::int8_t>(deck[5 + pair]));
            face_down.push_back(static_cast<std::int8_t>(deck[24 + pair]));
        }
        if (r.deck_left() > 0) face_down.push_back(static_cast<std::int8_t>(deck[40]));
        RoundState copy = RoundState::from_view(v, other_hand, face_down.data(), static_cast<int>(face_down.size()));
        ASSERT_EQ(copy.view(me), v) << round;
        ASSERT_EQ(copy.view(other(me)), r.view(other(me))) << round;
        ASSERT_EQ(copy.tricks_won(Seat{0}), r.tricks_won(Seat{0})) << round;
        while (!r.over()) {
            if (r.trick_complete()) {
                ASSERT_EQ(copy.resolve(), r.resolve());
            } else if (r.draw_due()) {
                const Seat s = r.next_to_draw();
                ASSERT_EQ(copy.next_to_draw(), s);
                ASSERT_EQ(copy.draw(s), r.draw(s)) << round;
            } else {
                const unsigned legal = r.legal_places();
                ASSERT_EQ(copy.legal_places(), legal);
                const int place = std::countr_zero(legal);
                const Seat t = r.turn();
                ASSERT_EQ(copy.play(t, place), r.play(t, place));
            }
        }
        EXPECT_TRUE(copy.over());
        EXPECT_EQ(copy.points(), r.points());
    }
}

// The moves open are the places of the side to play that hold a card, and
// none while a hand waits to be decided or a draw is due.
TEST(RoundState, LegalMovesFollowTheStepTheRoundIsAt) {
    SeededRandom rng(12);
    Deck deck{};
    shuffle_deck(deck, rng);
    RoundState r = RoundState::deal(deck, Seat{1});
    int steps = 0;
    while (r.next_step() != RoundState::Step::over) {
        ++steps;
        const MoveList moves = r.legal_moves();
        if (r.next_step() != RoundState::Step::play) {
            EXPECT_TRUE(moves.empty());
            if (r.next_step() == RoundState::Step::resolve) r.resolve();
            else r.draw(r.next_to_draw());
            continue;
        }
        int held = 0;
        for (int place = 0; place < 3; ++place) held += r.card_at(r.turn(), place) != 0;
        ASSERT_EQ(moves.size(), held);
        for (const Move m : moves) {
            EXPECT_EQ(m.side, r.turn());
            EXPECT_EQ(r.place_of(m.side, r.card_at(m.side, m.place)), m.place);
        }
        EXPECT_FALSE(r.is_legal(Move{other(r.turn()), moves[0].place}));
        const Move m = moves[rng.below(moves.size())];
        const int card = r.card_at(m.side, m.place);
        EXPECT_EQ(r.apply(m), card);
        EXPECT_EQ(r.place_of(m.side, card), -1);
    }
    EXPECT_TRUE(r.over());
    EXPECT_EQ(steps, 40 + 20 + 34);
}

// play_to_end is the same round as stepping by hand, and stops at a
// chooser's illegal place without playing it.
TEST(RoundState, PlayToEndPlaysTheRoundTheStepsPlay) {
    SeededRandom deal_rng(3);
    for (int k = 0; k < 50; ++k) {
        Deck deck{};
        shuffle_deck(deck, deal_rng);
        RoundState by_hand = RoundState::deal(deck, k % 2 ? Seat{0} : Seat{1});
        RoundState looped = by_hand;
        // Each side plays its first card.
        const auto first = [](const RoundState& r) { return r.legal_moves()[0].place; };
        while (!by_hand.over()) {
            if (by_hand.trick_complete()) by_hand.resolve();
            else if (by_hand.draw_due()) by_hand.draw(by_hand.next_to_draw());
            else by_hand.play(by_hand.turn(), first(by_hand));
        }
        struct Count {
            int plays = 0, hands = 0, draws = 0;
            void played(Seat, int, int) { ++plays; }
            void trick_won(Seat) { ++hands; }
            void drawn(Seat, int) { ++draws; }
        } count;
        EXPECT_EQ(play_to_end(looped, first, first, count), by_hand.result());
        EXPECT_EQ(looped, by_hand);
        EXPECT_EQ(std::tie(count.plays, count.hands, count.draws), std::make_tuple(40, 20, 34));
    }
    Deck deck = ordered_deck();
    RoundState r = RoundState::deal(deck, Seat{0});
    const RoundState before = r;
    EXPECT_THROW(play_to_end(
                     r, [](const RoundState&) { return 5; }, [](const RoundState&) { return 0; }),
                 std::logic_error);
    EXPECT_EQ(r, before);
}

// The round keeps counts of the cards down and the draws due, so that a
// table of more seats asks no more: at every step they must agree with what
// the seats' own cards and draws say, read here one seat at a time.
TEST(RoundState, TheTrickAndTheDrawsAgreeWithEverySeatsCards) {
    SeededRandom rng(41);
    for (int round = 0; round < 200; ++round) {
        Deck deck = ordered_deck();
        shuffle_deck(deck, rng);
        RoundState r = RoundState::deal(deck, Seat{round % 2});
        ASSERT_EQ(r.seat_count(), 2);
        while (!r.over()) {
            const Seat leader = r.leader(), follower = other(leader);
            const int led = r.on_table(leader), answered = r.on_table(follower);
            ASSERT_EQ(r.trick_complete(), led != 0 && answered != 0) << round;
            ASSERT_EQ(r.draw_due(), r.draw_due(leader) || r.draw_due(follower)) << round;
            ASSERT_EQ(r.led(), led) << round;
            if (r.draw_due()) {
                ASSERT_EQ(r.next_to_draw(), r.draw_due(leader) ? leader : follower) << round;
            }
            if (!r.trick_complete() && !r.draw_due()) {
                // The seat to play answers the card down, or leads when none is.
                ASSERT_EQ(r.turn(), led == 0 ? leader : follower) << round;
                ASSERT_EQ(r.view(r.turn()).led, led) << round;
            }
            switch (r.next_step()) {
            case RoundState::Step::resolve: r.resolve(); break;
            case RoundState::Step::draw: r.draw(r.next_to_draw()); break;
            case RoundState::Step::play: {
                const unsigned legal = r.legal_places();
                int place;
                do place = rng.below(3);
                while (!(legal >> place & 1U));
                r.play(r.turn(), place);
                break;
            }
            case RoundState::Step::over: break;
            }
        }
    }
}

}  // namespace
}  // namespace velvaro
