#include "opponent/hand_belief.h"

#include <algorithm>
#include <bit>

#include "opponent/standard_odds.h"
#include "rules/card.h"
#include "rules/hand.h"

namespace velvaro {

namespace {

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
Side hand_winner(PlayRecord first, PlayRecord second, int trump_suit) {
    Side leader = first.side;
    const int human_card = first.side == Side::human ? first.card : second.card;
    const int computer_card = first.side == Side::human ? second.card : first.card;
    std::array<int, 3> ignored{};
    verifica(human_card, computer_card, trump_suit, leader, ignored);
    return leader;
}

}  // namespace

void HandBelief::read(const PlayerView& v, bool model) {
    const Side me = v.me;
    const int trump = v.trump_card;
    trump_ = trump;
    const int trump_suit = suit(trump);

    std::uint64_t mine = 0;
    for (const auto card : v.hand) if (card != 0) mine |= bit(card);
    std::uint64_t their_played = 0;
    for (int j = 0; j < v.plays_made; ++j) {
        if (v.plays[j].side == me) mine |= bit(v.plays[j].card);
        else their_played |= bit(v.plays[j].card);
    }
    // Cards the other side could ever have held, but for the trump card,
    // which it can only take at the last draw.
    const std::uint64_t possible = kAllCards & ~mine & ~bit(trump);
    std::uint64_t held_mine = 0;
    for (const auto card : v.hand) if (card != 0) held_mine |= bit(card);
    unseen_ = kAllCards & ~v.played & ~held_mine & ~bit(trump);
    // The moves are read only from a whole record of the round.
    if (v.plays_made != std::popcount(v.played)) model = false;
    int held = 0;
    for (const auto card : v.hand) held += card != 0;
    other_count_ = held - (v.led != 0 ? 1 : 0);
    other_has_trump_ = false;
    standard_ = model;
    guesses_.clear();

    // The deal: any three cards it could have held, alike.
    if (!model) {
        other_has_trump_ = v.deck_left == 0 && !(held_mine & bit(trump)) && !v.was_played(trump);
        return;
    }
    // Carry on from the last reading when this view follows on from it: the
    // cards this side has seen since only rule hands out, which gives what
    // a reading from the deal would (the same hands, in the same order, with
    // the same weights).
    const bool follows = reading_me_ == me && reading_trump_ == trump && read_plays_ <= v.plays_made &&
                         std::equal(v.plays.begin(), v.plays.begin() + read_plays_, read_record_.begin());
    if (!follows) {
        // The deal: any three cards it could have held, alike.
        std::vector<int> cards;
        for (int c = 1; c <= kCards; ++c) if (possible & bit(c)) cards.push_back(c);
        const auto n = cards.size();
        reading_.clear();
        reading_.reserve(n * n * n / 6);
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = a + 1; b < n; ++b)
                for (std::size_t c = b + 1; c < n; ++c)
                    reading_.push_back({{static_cast<std::int8_t>(cards[a]), static_cast<std::int8_t>(cards[b]),
                                         static_cast<std::int8_t>(cards[c])},
                                        1.0});
        read_plays_ = 0;
        gone_ = 0;
        reading_standard_ = true;
        reading_me_ = me;
        reading_trump_ = trump;
    } else {
        std::erase_if(reading_, [mine](const Guess& g) {
            return (mine & (bit(g.cards[0]) | bit(g.cards[1]) | bit(g.cards[2])) & ~std::uint64_t{1}) != 0;
        });
        // Every hand it could hold from the standard computer's moves holds a
        // card this side has seen since: its moves did not come from the
        // standard computer after all. Give up as on a move it could not
        // make, even when it has made no move since the last reading (this
        // side took the hand, drew and leads again).
        if (reading_.empty()) reading_standard_ = false;
    }

    std::vector<Guess>& now = reading_;
    std::vector<Guess> next;
    // Where each hand went in next, by key_of: one table per thread, kept
    // all -1 between uses.
    thread_local std::vector<std::int32_t> slot_of(1 << 18, -1);
    for (int j = read_plays_; j < v.plays_made && reading_standard_; ++j) {
        const PlayRecord play = v.plays[j];
        if (play.side != me) {
            // Its move: keep each hand with the odds that the standard
            // computer would have played this card from it.
            const int led = j % 2 == 1 ? v.plays[j - 1].card : 0;
            next.clear();
            for (const Guess& g : now) {
                int place = -1;
                for (int p = 0; p < 3; ++p) if (g.cards[p] == play.card) place = p;
                if (place < 0) continue;
                const double odds = standard_play_odds(g.cards, led, trump_suit)[place];
                if (odds == 0) continue;
                Guess after = g;
                after.cards[place] = 0;
                after.cards = sorted_hand(after.cards);
                after.weight *= odds;
                next.push_back(after);
            }
            now.swap(next);
            gone_ |= bit(play.card);
            if (now.empty()) reading_standard_ = false;
        }
        // After a whole hand with cards left in the deck, the other side draws.
        const int hand_no = j / 2 + 1;
        if (j % 2 == 1 && hand_no <= 17 && hand_no <= v.hands_played) {
            const bool takes_trump = hand_no == 17 && hand_winner(v.plays[j - 1], play, trump_suit) == me;
            next.clear();
            for (const Guess& g : now) {
                std::uint64_t pool = possible & ~gone_;
                for (const auto card : g.cards) if (card != 0) pool &= ~bit(card);
                if (takes_trump) pool = bit(trump);
                while (pool != 0) {
                    const int d = std::countr_zero(pool);
                    pool &= pool - 1;
                    Guess after = g;
                    after.cards[2] = static_cast<std::int8_t>(d);
                    after.cards = sorted_hand(after.cards);
                    auto& slot = slot_of[key_of(after.cards)];
                    if (slot < 0) {
                        slot = static_cast<std::int32_t>(next.size());
                        next.push_back(after);
                    } else {
                        next[static_cast<std::size_t>(slot)].weight += g.weight;
                    }
                }
            }
            for (const Guess& g : next) slot_of[key_of(g.cards)] = -1;
            now.swap(next);
        }
    }
    read_plays_ = v.plays_made;
    read_record_ = v.plays;
    standard_ = reading_standard_;
    if (standard_) {
        guesses_ = now;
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
    if (!standard_) {
        if (card == trump_) return other_has_trump_ ? 1 : 0;
        const int free_places = other_count_ - (other_has_trump_ ? 1 : 0);
        const int pool = std::popcount(unseen_);
        return (unseen_ & bit(card)) && pool > 0 ? static_cast<double>(free_places) / pool : 0;
    }
    double p = 0;
    for (const Guess& g : guesses_)
        for (const auto c : g.cards) if (c == card) p += g.weight;
    return p;
}

RoundState HandBelief::sample_world(const PlayerView& v, SmallRandom& rng) const {
    std::array<std::int8_t, kCards> pool{};
    int pool_size = 0;
    std::uint64_t rest = unseen_;
    std::array<std::int8_t, 3> hand{};
    int k = 0;
    if (standard_) {
        const double x = rng.next();
        const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), x);
        const auto& g = guesses_[std::min<std::size_t>(static_cast<std::size_t>(it - cumulative_.begin()),
                                                       guesses_.size() - 1)];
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
