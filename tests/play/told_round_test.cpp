// A round as one side was told it, made into a record for the review: its
// deck deals that side exactly what it was dealt and drew, the round dealt
// from it plays every card as it was played, and its points are the real
// ones. Tried on rounds of random play from random deals; and a round not
// told whole is no record.
#include <gtest/gtest.h>

#include "play/told_round.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {
namespace {

// What the human side is told of a round of random play on deck: the deal,
// every card played, its own draws with their cards (the other's without,
// but the face-up trump's), and the end.
std::vector<ToSeat> told_of(const Deck& deck, Seat opener, SeededRandom& rng) {
    RoundState r = RoundState::deal(deck, opener);
    std::vector<ToSeat> out;
    to_seat::Deal deal;
    deal.round = 2;
    const auto hand = r.hand(Seat{0});
    for (std::size_t p = 0; p < 3; ++p) deal.hand[p] = static_cast<std::int8_t>(hand[p]);
    deal.trump = r.trump_card();
    deal.deck = 34;
    deal.leader = opener == Seat{0} ? Who::you : Who::other;
    out.emplace_back(deal);
    for (;;) {
        const RoundState::Step step = r.next_step();
        if (step == RoundState::Step::over) break;
        if (step == RoundState::Step::resolve) {
            r.resolve();
        } else if (step == RoundState::Step::draw) {
            const Seat side = r.next_to_draw();
            const int card = r.draw(side);
            const bool known = side == Seat{0} || card == deck[1];
            out.emplace_back(to_seat::Drawn{side == Seat{0} ? Who::you : Who::other, known ? card : 0});
        } else {
            const MoveList moves = r.legal_moves();
            const Move m = moves.moves[static_cast<std::size_t>(rng.below(moves.count))];
            const int card = r.card_at(m.side, m.place);
            r.apply(m);
            out.emplace_back(to_seat::Played{m.side == Seat{0} ? Who::you : Who::other, card, false});
        }
    }
    to_seat::RoundEnd end;
    end.round = 2;
    end.points = {r.points(Seat{0}), r.points(Seat{1})};
    out.emplace_back(end);
    return out;
}

TEST(ToldRound, DealsThisSideWhatItWasToldAndPlaysTheRoundAgain) {
    SeededRandom rng(91);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Deck deck{};
        shuffle_deck(deck, rng);
        const Seat opener = round % 2 == 0 ? Seat{0} : Seat{1};
        const std::vector<ToSeat> told = told_of(deck, opener, rng);
        const std::optional<FinishedRound> record = told_round(told);
        ASSERT_TRUE(record);
        EXPECT_TRUE(is_permutation_of_cards(record->deck));
        EXPECT_EQ(record->round_no, 2);
        EXPECT_EQ(record->opener, opener);
        // The trump, this side's deal and its draws are the real deck's.
        for (int k = 1; k <= 20; ++k) EXPECT_EQ(record->deck[k], deck[k]) << "place " << k;
        // Every card played as it was played, and the points as they were.
        std::vector<PlayedCard> plays;
        for (const ToSeat& m : told)
            if (const auto* p = std::get_if<to_seat::Played>(&m))
                plays.push_back({static_cast<std::int8_t>(p->card), p->by == Who::you ? Seat{0} : Seat{1}});
        EXPECT_EQ(record->plays, plays);
        const auto* end = std::get_if<to_seat::RoundEnd>(&told.back());
        ASSERT_TRUE(end);
        EXPECT_EQ(record->result.points[Team{0}], end->points.you);
        EXPECT_EQ(record->result.points[Team{1}], end->points.other);
    }
}

TEST(ToldRound, ARoundNotToldWholeIsNoRecord) {
    SeededRandom rng(5);
    Deck deck{};
    shuffle_deck(deck, rng);
    const std::vector<ToSeat> told = told_of(deck, Seat{0}, rng);
    EXPECT_FALSE(told_round({}));
    EXPECT_FALSE(told_round(std::vector<ToSeat>(told.begin(), told.end() - 1))) << "no end";
    EXPECT_FALSE(told_round(std::vector<ToSeat>(told.begin() + 1, told.end()))) << "no deal";
    // A card of the other side's first hand played by this side.
    std::vector<ToSeat> wrong = told;
    for (ToSeat& m : wrong)
        if (auto* p = std::get_if<to_seat::Played>(&m); p && p->by == Who::you) {
            p->card = deck[21];
            break;
        }
    EXPECT_FALSE(told_round(wrong));
}

}  // namespace
}  // namespace velvaro
