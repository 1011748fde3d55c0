/*
 * Rates the cards a side could have played at an earlier move by playing guessed rounds to the
 * end. view_before rebuilds what that side knew; guess_round then deals the unseen cards at
 * random, and each candidate is played and followed by a standard play-out. searched_values does
 * this for single cards with the rest of the hand drawn too, hand_values for one given hand. Both
 * return zeros once the deck is empty, and both need completions above 0, since they divide by it.
 */
#include "opponent/searched_odds.h"

#include <bit>

#include "opponent/search_play.h"
#include "rules/hand.h"
#include "rules/random.h"
#include "rules/round_state.h"

namespace velvaro {

namespace {

constexpr std::uint64_t bit(int card) { return std::uint64_t{1} << card; }
// Bits 1 to 40. Bit 0 is left out because card 0 stands for an empty place.
constexpr std::uint64_t kAllCards = ((std::uint64_t{1} << (kCards + 1)) - 1) & ~std::uint64_t{1};

}  // namespace

PlayerView view_before(const PlayerView& later, int move) {
    PlayerView v{};
    const PlayRecord played = later.plays[static_cast<std::size_t>(move)];
    v.me = played.side;
    v.trump_card = later.trump_card;
    v.plays_made = static_cast<std::int8_t>(move);
    // Two plays make a hand, so at move 5 two hands are complete and play 4 is the card on the
    // table.
    v.hands_played = static_cast<std::int8_t>(move / 2);
    v.deck_left = static_cast<std::int8_t>(std::max(0, RoundState::kDeckAfterDeal - 2 * (move / 2)));
    for (int j = 0; j < move; ++j) {
        v.plays[static_cast<std::size_t>(j)] = later.plays[static_cast<std::size_t>(j)];
        v.played |= bit(later.plays[static_cast<std::size_t>(j)].card);
    }
    if (move % 2 == 1) v.led = later.plays[static_cast<std::size_t>(move - 1)].card;
    Side leader = Side::human;
    // Only complete hands are scored: at move 5 the pairs are plays 0 and 1, then 2 and 3, and the
    // led card gives no points yet.
    for (int j = 0; j + 1 < move; j += 2) {
        const PlayRecord a = v.plays[static_cast<std::size_t>(j)], b = v.plays[static_cast<std::size_t>(j + 1)];
        leader = a.side;
        const int human_card = a.side == Side::human ? a.card : b.card;
        const int computer_card = a.side == Side::human ? b.card : a.card;
        verifica(human_card, computer_card, suit(v.trump_card), leader, v.points);
    }
    return v;
}

namespace {

// n cards drawn without repeats from the set pool (which holds at least n).
void draw_from(std::uint64_t pool, int n, std::int8_t* out, SmallRandom& rng) {
    for (int i = 0; i < n; ++i) {
        // Picks one set bit by its position: clearing the lowest set bit pick times leaves the
        // chosen card lowest. Drawing the whole pool this way yields a shuffle.
        int pick = static_cast<int>(rng.next_bits() % static_cast<std::uint64_t>(std::popcount(pool)));
        std::uint64_t rest = pool;
        while (pick-- > 0) rest &= rest - 1;
        const int card = std::countr_zero(rest);
        out[i] = static_cast<std::int8_t>(card);
        pool &= ~bit(card);
    }
}

// A guess of the round from view (its hand filled in): the cards its side
// has not seen, shuffled into the other hand (of other_holds cards) and
// the face-down deck.
RoundState guess_round(const PlayerView& view, int other_holds, SmallRandom& rng) {
    std::uint64_t unseen = kAllCards & ~view.played & ~bit(view.trump_card);
    // An empty place clears bit 0, which is not in the set anyway.
    for (const auto c : view.hand) unseen &= ~bit(c);
    const int count = std::popcount(unseen);
    std::array<std::int8_t, kCards> rest{};
    draw_from(unseen, count, rest.data(), rng);
    const std::array<std::int8_t, 3> other_hand{rest[0], rest[1], other_holds == 3 ? rest[2] : std::int8_t{0}};
    // The first other_holds cards of the shuffle became the other hand; the remainder goes to the
    // deck, so no card is dealt twice.
    return RoundState::from_view(view, other_hand, rest.data() + other_holds, count - other_holds);
}

}  // namespace

std::array<double, 3> hand_values(PlayerView v, const std::array<std::int8_t, 3>& hand, int completions,
                                  std::uint64_t seed, std::int64_t& nodes) {
    std::array<double, 3> sums{};
    if (v.deck_left == 0) return sums;
    SmallRandom rng(seed);
    const Side me = v.me;
    // After an odd number of plays the other side has already led, so one of its three cards is on
    // the table.
    const int other_holds = v.plays_made % 2 == 1 ? 2 : 3;
    v.hand = hand;
    for (int k = 0; k < completions; ++k) {
        const RoundState world = guess_round(v, other_holds, rng);
        for (int place = 0; place < 3; ++place) {
            if (hand[static_cast<std::size_t>(place)] == 0) continue;
            // Each place starts from a copy of the same guess, so the cards of the hand are
            // compared on equal deals.
            RoundState s = world;
            s.play(me, place);
            nodes += 1 + play_out(s, Policy::standard, rng);
            sums[static_cast<std::size_t>(place)] += s.points(me);
        }
    }
    for (auto& sum : sums) sum /= completions;
    return sums;
}

SearchedValues searched_values(const PlayerView& later, int move, int completions, std::uint64_t seed) {
    SearchedValues result;
    PlayerView v = view_before(later, move);
    if (v.deck_left == 0) return result;
    const Side me = v.me;
    const int other_holds = move % 2 == 1 ? 2 : 3;
    const std::uint64_t could_hold = kAllCards & ~v.played & ~bit(v.trump_card);
    for (std::uint64_t cards = could_hold; cards != 0; cards &= cards - 1) {
        const int card = std::countr_zero(cards);
        // The hand is completed with two more cards, so a candidate that leaves fewer than two to
        // draw keeps its 0.
        if (std::popcount(could_hold & ~bit(card)) < 2) continue;
        // Every card from the same stream, so that cards alike in their
        // guesses are compared on alike rounds.
        SmallRandom rng(seed);
        double sum = 0;
        for (int k = 0; k < completions; ++k) {
            // The candidate always sits at place 0, which is the place played below; the two drawn
            // cards fill the others.
            v.hand = {static_cast<std::int8_t>(card), 0, 0};
            draw_from(could_hold & ~bit(card), 2, v.hand.data() + 1, rng);
            RoundState s = guess_round(v, other_holds, rng);
            s.play(me, 0);
            result.nodes += 1 + play_out(s, Policy::standard, rng);
            sum += s.points(me);
        }
        result.points[static_cast<std::size_t>(card)] = sum / completions;
    }
    return result;
}

}  // namespace velvaro
