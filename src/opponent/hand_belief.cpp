#include "opponent/hand_belief.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "opponent/search_play.h"
#include "opponent/standard_odds.h"
#include "rules/card.h"
#include "rules/trick.h"

namespace velvaro {

namespace {

using Guess = HandBelief::Guess;

constexpr std::uint64_t bit(int card) { return std::uint64_t{1} << card; }
constexpr std::uint64_t kAllCards = ((std::uint64_t{1} << (kCards + 1)) - 1) & ~std::uint64_t{1};

// A hand of up to three cards as one number, for merging equal hands: the
// cards sorted, 6 bits each.
std::uint32_t key_of(const std::array<std::int8_t, 3>& cards) {
    return static_cast<std::uint32_t>(cards[0]) << 12 | static_cast<std::uint32_t>(cards[1]) << 6 |
           static_cast<std::uint32_t>(cards[2]);
}

std::array<std::int8_t, 3> sorted_hand(std::array<std::int8_t, 3> cards) {
    // Sorted with the empty places last.
    std::sort(cards.begin(), cards.end(), [](int a, int b) { return (a == 0 ? 99 : a) < (b == 0 ? 99 : b); });
    return cards;
}

// The winner of a hand from its two plays.
Seat trick_winner(PlayedCard first, PlayedCard second, int trump_suit) {
    Seat leader = first.side;
    const int human_card = first.side == Seat{0} ? first.card : second.card;
    const int computer_card = first.side == Seat{0} ? second.card : first.card;
    PerSeat<int> ignored{};
    decide_trick(human_card, computer_card, trump_suit, leader, ignored);
    return leader;
}

// A place for each hand by key_of, for merging equal hands: one table per
// thread, kept all -1 between uses.
std::vector<std::int32_t>& hand_slots() {
    thread_local std::vector<std::int32_t> slot_of(1 << 18, -1);
    return slot_of;
}

// Adds a hand to next, onto an equal hand already there when slot_of knows one.
void add_merged(std::vector<Guess>& next, std::vector<std::int32_t>& slot_of, const Guess& hand) {
    auto& slot = slot_of[key_of(hand.cards)];
    if (slot < 0) {
        slot = static_cast<std::int32_t>(next.size());
        next.push_back(hand);
    } else {
        next[static_cast<std::size_t>(slot)].weight += hand.weight;
    }
}

// Keeps each hand that holds the card played with the chance odds(hand,
// place) of that move from it, the card taken out. With merge, equal hands
// left become one (the standard reading keeps them apart, so that its
// guesses stay where they were).
template <typename Odds>
void read_move(const std::vector<Guess>& now, std::vector<Guess>& next, int card, bool merge, Odds odds) {
    auto& slot_of = hand_slots();
    next.clear();
    for (const Guess& g : now) {
        int place = -1;
        for (int p = 0; p < 3; ++p)
            if (g.cards[p] == card) place = p;
        if (place < 0) continue;
        const double chance = odds(g.cards, place);
        if (chance == 0) continue;
        Guess after = g;
        after.cards[place] = 0;
        after.cards = sorted_hand(after.cards);
        after.weight *= chance;
        if (merge) add_merged(next, slot_of, after);
        else next.push_back(after);
    }
    if (merge)
        for (const Guess& g : next) slot_of[key_of(g.cards)] = -1;
}

// Spreads each hand over the cards of pool it could have drawn (only the
// trump card when takes_trump), merging equal hands.
void read_draw(const std::vector<Guess>& now, std::vector<Guess>& next, std::uint64_t pool_all, bool takes_trump,
               int trump) {
    auto& slot_of = hand_slots();
    next.clear();
    for (const Guess& g : now) {
        std::uint64_t pool = pool_all;
        for (const auto card : g.cards)
            if (card != 0) pool &= ~bit(card);
        if (takes_trump) pool = bit(trump);
        while (pool != 0) {
            const int d = std::countr_zero(pool);
            pool &= pool - 1;
            Guess after = g;
            after.cards[2] = static_cast<std::int8_t>(d);
            after.cards = sorted_hand(after.cards);
            add_merged(next, slot_of, after);
        }
    }
    for (const Guess& g : next) slot_of[key_of(g.cards)] = -1;
}

// How likely a rational player is to play each card, up to a common factor:
// the better a card looks (greedy_score) the likelier, but every card has a
// chance. One table for the led card, as every hand is weighed against it.
std::array<double, kCards + 1> rational_likelihoods(int led, int trump_suit, double sharpness) {
    std::array<double, kCards + 1> likelihood{};
    for (int c = 1; c <= kCards; ++c)
        likelihood[c] = sharpness > 0 ? std::exp(sharpness * greedy_score(c, led, trump_suit))
                                      : std::exp(-sharpness * learned_strength(c, led, trump_suit));
    return likelihood;
}

}  // namespace

void HandBelief::read(const PlayerView& v, bool model, double rational, double standard_prior) {
    const Seat me = v.me;
    const int trump = v.trump_card;
    trump_ = trump;
    const int trump_suit = suit(trump);

    std::uint64_t mine = 0;
    for (const auto card : v.hand)
        if (card != 0) mine |= bit(card);
    std::uint64_t their_played = 0;
    for (int j = 0; j < v.plays_made; ++j) {
        if (v.plays[j].side == me) mine |= bit(v.plays[j].card);
        else their_played |= bit(v.plays[j].card);
    }
    // Cards the other side could ever have held, but for the trump card,
    // which it can only take at the last draw.
    const std::uint64_t possible = kAllCards & ~mine & ~bit(trump);
    std::uint64_t held_mine = 0;
    for (const auto card : v.hand)
        if (card != 0) held_mine |= bit(card);
    unseen_ = kAllCards & ~v.played & ~held_mine & ~bit(trump);
    // The moves are read only from a whole record of the round.
    if (v.plays_made != std::popcount(v.played)) model = false;
    int held = 0;
    for (const auto card : v.hand) held += card != 0;
    other_count_ = held - (v.led != 0 ? 1 : 0);
    other_has_trump_ = false;
    standard_ = model;
    weighed_ = false;
    guesses_.clear();

    // The deal: any three cards it could have held, alike.
    if (!model) {
        other_has_trump_ = v.deck_left == 0 && !(held_mine & bit(trump)) && !v.was_played(trump);
        return;
    }
    const bool rational_read = rational != 0;
    // Carry on from the last reading when this view follows on from it: the
    // cards this side has seen since only rule hands out, which gives what
    // a reading from the deal would (the same hands, in the same order, with
    // the same weights).
    const bool follows = reading_me_ == me && reading_trump_ == trump && reading_rational_ == rational &&
                         read_plays_ <= v.plays_made &&
                         std::equal(v.plays.begin(), v.plays.begin() + read_plays_, read_record_.begin());
    if (!follows) {
        // The deal: any three cards it could have held, alike.
        std::vector<int> cards;
        for (int c = 1; c <= kCards; ++c)
            if (possible & bit(c)) cards.push_back(c);
        const auto n = cards.size();
        reading_.clear();
        reading_.reserve(n * n * n / 6);
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = a + 1; b < n; ++b)
                for (std::size_t c = b + 1; c < n; ++c)
                    reading_.push_back({{static_cast<std::int8_t>(cards[a]), static_cast<std::int8_t>(cards[b]),
                                         static_cast<std::int8_t>(cards[c])},
                                        1.0});
        if (rational_read) rational_reading_ = reading_;
        else rational_reading_.clear();
        read_plays_ = 0;
        gone_ = 0;
        reading_standard_ = true;
        reading_me_ = me;
        reading_trump_ = trump;
        reading_rational_ = rational;
    } else {
        const auto seen = [mine](const Guess& g) {
            return (mine & (bit(g.cards[0]) | bit(g.cards[1]) | bit(g.cards[2])) & ~std::uint64_t{1}) != 0;
        };
        std::erase_if(reading_, seen);
        std::erase_if(rational_reading_, seen);
        // Every hand it could hold from the standard computer's moves holds a
        // card this side has seen since: its moves did not come from the
        // standard computer after all. Give up as on a move it could not
        // make, even when it has made no move since the last reading (this
        // side took the trick, drew and leads again).
        if (reading_.empty()) reading_standard_ = false;
    }

    std::vector<Guess> next;
    for (int j = read_plays_; j < v.plays_made && (reading_standard_ || rational_read); ++j) {
        const PlayedCard play = v.plays[j];
        if (play.side != me) {
            // Its move: keep each hand with the odds that the standard
            // computer (and a rational player) would have played this card from it.
            const int led = j % 2 == 1 ? v.plays[j - 1].card : 0;
            if (reading_standard_) {
                read_move(reading_, next, play.card, false, [&](const std::array<std::int8_t, 3>& hand, int place) {
                    return standard_play_odds(hand, led, trump_suit)[place];
                });
                reading_.swap(next);
                if (reading_.empty()) reading_standard_ = false;
            }
            if (rational_read) {
                const auto likelihood = rational_likelihoods(led, trump_suit, rational);
                read_move(rational_reading_, next, play.card, true,
                          [&](const std::array<std::int8_t, 3>& hand, int place) {
                              double total = 0;
                              for (const auto card : hand) total += likelihood[card];  // likelihood[0] is 0
                              return likelihood[hand[place]] / total;
                          });
                rational_reading_.swap(next);
            }
            gone_ |= bit(play.card);
        }
        // After a whole hand with cards left in the deck, the other side draws.
        const int trick_no = j / 2 + 1;
        if (j % 2 == 1 && trick_no <= 17 && trick_no <= v.tricks_played) {
            const bool takes_trump = trick_no == 17 && trick_winner(v.plays[j - 1], play, trump_suit) == me;
            if (reading_standard_) {
                read_draw(reading_, next, possible & ~gone_, takes_trump, trump);
                reading_.swap(next);
            }
            if (rational_read) {
                read_draw(rational_reading_, next, possible & ~gone_, takes_trump, trump);
                rational_reading_.swap(next);
            }
        }
    }
    read_plays_ = v.plays_made;
    read_record_ = v.plays;
    standard_ = reading_standard_;
    if (standard_ && rational_read && standard_prior < 1) {
        // Either player, each with its prior: a hand's weight is the chance
        // of the moves seen from it under each, mixed. The standard reading's
        // hands are all among the rational one's, which rules none out.
        guesses_ = rational_reading_;
        auto& slot_of = hand_slots();
        for (std::size_t i = 0; i < guesses_.size(); ++i) {
            guesses_[i].weight *= 1 - standard_prior;
            slot_of[key_of(guesses_[i].cards)] = static_cast<std::int32_t>(i);
        }
        for (const Guess& g : reading_)
            guesses_[static_cast<std::size_t>(slot_of[key_of(g.cards)])].weight += standard_prior * g.weight;
        for (const Guess& g : guesses_) slot_of[key_of(g.cards)] = -1;
    } else {
        guesses_ = standard_ ? reading_ : rational_reading_;
    }
    weighed_ = !guesses_.empty();
    if (weighed_) {
        // The weights as chances, summing to one.
        double total = 0;
        for (const Guess& g : guesses_) total += g.weight;
        cumulative_.clear();
        double sum = 0;
        for (Guess& g : guesses_) {
            g.weight /= total;
            sum += g.weight;
            cumulative_.push_back(sum);
        }
        for (const auto card : guesses_.front().cards) other_has_trump_ |= card == trump;
    } else {
        // Card counting alone: the trump card is the other side's once the
        // deck is empty and it is neither played nor ours.
        other_has_trump_ = v.deck_left == 0 && !(held_mine & bit(trump)) && !v.was_played(trump);
    }
}

double HandBelief::chance_of(int card) const {
    if (!weighed_) {
        if (card == trump_) return other_has_trump_ ? 1 : 0;
        const int free_places = other_count_ - (other_has_trump_ ? 1 : 0);
        const int pool = std::popcount(unseen_);
        return (unseen_ & bit(card)) && pool > 0 ? static_cast<double>(free_places) / pool : 0;
    }
    double p = 0;
    for (const Guess& g : guesses_)
        for (const auto c : g.cards)
            if (c == card) p += g.weight;
    return p;
}

double HandBelief::chance_of_hand(std::array<int, 3> cards) const {
    std::uint64_t hand = 0;
    int count = 0;
    for (const int card : cards)
        if (card != 0) {
            hand |= bit(card);
            ++count;
        }
    if (count != other_count_ || std::popcount(hand) != count) return 0;
    if (!weighed_) {
        // Every hand of unseen cards alike, the trump card in it when it must be.
        if (other_has_trump_ != ((hand & bit(trump_)) != 0)) return 0;
        const std::uint64_t rest = hand & ~bit(trump_);
        if ((rest & ~unseen_) != 0) return 0;
        const int free_places = count - (other_has_trump_ ? 1 : 0);
        double hands = 1;
        const int pool = std::popcount(unseen_);
        for (int i = 0; i < free_places; ++i) hands = hands * (pool - i) / (i + 1);
        return 1 / hands;
    }
    for (const Guess& g : guesses_) {
        std::uint64_t guess = 0;
        for (const auto card : g.cards)
            if (card != 0) guess |= bit(card);
        if (guess == hand) return g.weight;
    }
    return 0;
}

RoundState HandBelief::sample_world(const PlayerView& v, SmallRandom& rng) const {
    std::array<std::int8_t, kCards> pool{};
    int pool_size = 0;
    std::uint64_t rest = unseen_;
    std::array<std::int8_t, 3> hand{};
    int k = 0;
    if (weighed_) {
        const double x = rng.next();
        const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), x);
        const auto& g =
            guesses_[std::min<std::size_t>(static_cast<std::size_t>(it - cumulative_.begin()), guesses_.size() - 1)];
        for (const auto card : g.cards)
            if (card != 0) {
                hand[k++] = card;
                rest &= ~bit(card);
            }
    } else {
        if (other_has_trump_) hand[k++] = v.trump_card;
    }
    while (rest != 0) {
        pool[pool_size++] = static_cast<std::int8_t>(std::countr_zero(rest));
        rest &= rest - 1;
    }
    // Partial shuffle: the other hand first (when not read), then the deck.
    for (int i = 0; i < pool_size; ++i) {
        const int j = i + static_cast<int>(rng.next_bits() % static_cast<std::uint64_t>(pool_size - i));
        std::swap(pool[i], pool[j]);
    }
    int used = 0;
    while (k < other_count_) hand[k++] = pool[used++];
    // Its places in random order; when it has led, the empty place is the one it played from.
    for (int i = 2; i > 0; --i) std::swap(hand[i], hand[rng.next_bits() % static_cast<std::uint64_t>(i + 1)]);
    return RoundState::from_view(v, hand, pool.data() + used, pool_size - used);
}

}  // namespace velvaro
