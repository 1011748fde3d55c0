#include "review/round_review.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <stdexcept>

#include "opponent/hand_belief.h"
#include "opponent/search_play.h"
#include "opponent/world_search.h"
#include "rules/hand.h"

namespace velvaro {

namespace {

// Hands 1..17 are followed by a pair of draws.
constexpr int kHandsWithDraws = 17;

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A position's own stream of chance: the review's seed, the deal, the moment
// and the side, so that a position is worked out alike whatever came before.
std::uint64_t position_seed(std::uint64_t seed, const RoundRecord& r, Moment at, Side me) {
    std::uint64_t z = mix(seed ^ 0x9e3779b97f4a7c15ULL);
    for (int p = 1; p <= kCards; ++p) z = mix(z ^ static_cast<std::uint64_t>(r.deck[static_cast<std::size_t>(p)]) << (p % 7));
    z = mix(z ^ (static_cast<std::uint64_t>(r.opener == Side::human) << 1));
    return mix(z ^ static_cast<std::uint64_t>(at.plays) << 8 ^ static_cast<std::uint64_t>(at.settled) << 16 ^
               static_cast<std::uint64_t>(me == Side::human) << 20);
}

// Works out the chances of positions of one round from one side's view.
class PositionSearch {
public:
    PositionSearch(const RoundRecord& record, Side me, const ReviewSettings& settings, const ReviewControl& control)
        : record_(record), me_(me), settings_(settings), control_(control) {
        for (int p = 1; p <= kCards; ++p) position_of_[static_cast<std::size_t>(record.deck[static_cast<std::size_t>(p)])] = p;
        search_.horizon = 1;
        search_.other_standard = true;
        // From four cards in the deck each guess is searched to the end with
        // both sides at their best, so that with the deck empty the chance
        // is the exact one.
        search_.best_in_search_to_end = true;
        search_.exact_from_deck = 4;
        search_.rollout = Policy::standard;
        search_.other_rollout = Policy::standard;
        search_.margin_weight = 0;
    }

    // The chance of each place of the side (-1 where it holds no card) when
    // decide, else the chance of the position as it stands; nothing when
    // cancelled.
    std::optional<std::array<double, 3>> chances(Moment at, bool decide) {
        const RoundState truth = replay(record_, at);
        // A hand complete but not yet decided is read afresh: the reading
        // that carries on assumes the hands decided so far are all read.
        HandBelief fresh;
        HandBelief& belief = at.settled ? belief_ : fresh;
        belief.read(truth.view(me_), true);
        unsigned places = 0;
        if (decide)
            for (int place = 0; place < 3; ++place)
                if (truth.card_at(me_, place) != 0) places |= 1U << place;
        const int max_worlds = truth.deck_left() == 0 ? 1 : settings_.max_worlds;
        SmallRandom rng(position_seed(settings_.seed, record_, at, me_));
        std::array<double, 3> sums{};
        double sum = 0;
        int worlds = 0;
        std::int64_t nodes = 0;
        const auto start = std::chrono::steady_clock::now();
        const auto out_of_budget = [&] {
            if (worlds >= max_worlds) return true;
            if (worlds < settings_.min_worlds) return false;
            if (settings_.node_budget > 0) return nodes >= settings_.node_budget;
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            return took.count() >= settings_.time_budget_ms;
        };
        // A hand complete but not decided searches as far past it as a
        // position after its draws does: the chance before a chance event
        // and after it must look equally far ahead, or the luck of the draws
        // would be the difference of two horizons.
        const int from_hand = truth.hands_played() + (truth.hand_complete() ? 1 : 0);
        while (!out_of_budget()) {
            if (control_.cancelled()) return std::nullopt;
            const RoundState world = world_at(truth, at, belief.sample_world(truth.view(me_), rng));
            WorldSearch searcher(me_, search_, rng.next_bits());
            if (decide) {
                for (int place = 0; place < 3; ++place) {
                    if (!(places & (1U << place))) continue;
                    RoundState child = world;
                    child.play(me_, place);
                    sums[static_cast<std::size_t>(place)] += searcher.value(child, from_hand);
                }
            } else {
                sum += searcher.value(world, from_hand);
            }
            nodes += searcher.nodes();
            ++worlds;
        }
        std::array<double, 3> out{-1, -1, -1};
        if (!decide) {
            out[0] = sum / worlds;
            return out;
        }
        for (int place = 0; place < 3; ++place)
            if (places & (1U << place)) out[static_cast<std::size_t>(place)] = sums[static_cast<std::size_t>(place)] / worlds;
        return out;
    }

    // The chance before the cards are seen: the mean over deals of the
    // chance right after the deal, by the same search, so that the luck of
    // the deal is measured against what this search expects of any deal
    // (against a weak player more than half).
    std::optional<double> chance_before_deal() {
        SmallRandom rng(position_seed(settings_.seed ^ 0xdea1ULL, record_, Moment{0, false}, me_));
        double sum = 0;
        int deals = 0;
        std::int64_t nodes = 0;
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            if (deals >= settings_.max_worlds) break;
            if (deals >= settings_.min_worlds) {
                if (settings_.node_budget > 0 ? nodes >= settings_.node_budget
                                              : std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >= settings_.time_budget_ms)
                    break;
            }
            if (control_.cancelled()) return std::nullopt;
            Deck deck{};
            shuffle_deck(deck, rng);
            WorldSearch searcher(me_, search_, rng.next_bits());
            sum += searcher.value(RoundState::deal(deck, record_.opener), 0);
            nodes += searcher.nodes();
            ++deals;
        }
        return sum / deals;
    }

private:
    // The round at that moment as a guess of the hidden cards would have
    // had it: the guess's other hand and face-down cards put back into the
    // deal where the true ones lay, and the round replayed card by card.
    RoundState world_at(const RoundState& truth, Moment at, const RoundState& guess) const {
        // A guess holds no deck but its face-up card and the face-down cards
        // still to come, each where its draw will take it: the same places
        // as the true ones.
        Deck deck = record_.deck;
        for (int p = 2; p <= kCards; ++p)
            if (const int card = guess.deck()[static_cast<std::size_t>(p)]; card != 0) deck[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(card);
        const Side them = other(me_);
        const int trump = truth.trump_card();
        int g = 0;
        for (int place = 0; place < 3; ++place) {
            const int card = truth.card_at(them, place);
            if (card == 0 || card == trump) continue;
            int guessed = 0;
            while (g < 3 && ((guessed = guess.card_at(them, g++)) == 0 || guessed == trump)) guessed = 0;
            if (guessed == 0) throw std::logic_error("a guess of the other hand has too few cards");
            deck[static_cast<std::size_t>(position_of_[static_cast<std::size_t>(card)])] = static_cast<std::int16_t>(guessed);
        }
        if (!is_permutation_of_cards(deck)) throw std::logic_error("a guess of the hidden cards is not the deck's cards");
        return replay(record_, deck, at);
    }

    const RoundRecord& record_;
    Side me_;
    ReviewSettings settings_;
    const ReviewControl& control_;
    std::array<int, kCards + 1> position_of_{};
    WorldSearchSettings search_;
    HandBelief belief_;
};

double outcome_for(const RoundState& end, Side me) {
    const int mine = end.points(me), theirs = end.points(other(me));
    return mine > theirs ? 1.0 : mine == theirs ? 0.5 : 0.0;
}

}  // namespace

double ReviewedDecision::best() const {
    double b = 0;
    for (const CardChance& o : options) b = std::max(b, o.win);
    return b;
}

double RoundReview::total_luck() const {
    double sum = 0;
    for (const LuckEvent& e : luck) sum += e.luck();
    return sum;
}

double RoundReview::average_loss() const {
    if (decisions.empty()) return 0;
    double sum = 0;
    for (const ReviewedDecision& d : decisions) sum += d.loss;
    return sum / static_cast<double>(decisions.size());
}

std::array<int, kMarks> RoundReview::mark_counts() const {
    std::array<int, kMarks> counts{};
    for (const ReviewedDecision& d : decisions) ++counts[static_cast<std::size_t>(d.mark)];
    return counts;
}

std::optional<RoundReview> review_round(const RoundRecord& record, Side me, const ReviewSettings& settings,
                                        const ReviewControl& control) {
    if (!record.finished()) throw std::invalid_argument("only a finished round can be reviewed");
    RoundReview review;
    review.round = record.round;
    review.side = me;
    review.player = record.player(me);

    // What happened, hand by hand, and which of the side's plays were choices.
    std::vector<int> my_choices;  // indices of plays with more than one card to choose from
    for (int hand = 1; hand <= RoundState::kHands; ++hand) {
        const int first = 2 * (hand - 1);
        const RoundState start = replay(record, Moment{first, true});
        ReviewedHand h;
        h.hand = hand;
        h.leader = start.turn();
        h.deck = start.deck_left();
        for (int i = first; i < first + 2; ++i) {
            const PlayRecord p = record.plays[static_cast<std::size_t>(i)];
            (p.side == Side::human ? h.human_card : h.computer_card) = p.card;
            if (p.side == me && std::popcount(replay(record, Moment{i, true}).legal_places()) > 1) my_choices.push_back(i);
        }
        RoundState after = replay(record, Moment{first + 2, false});
        h.winner = after.resolve();
        h.points = after.points();
        review.hands.push_back(h);
    }
    const RoundState end = replay(record, Moment{kCards, true});
    review.outcome = outcome_for(end, me);

    // The positions to work out: the chance before the deal, each choice,
    // the start of each hand and each hand with draws after it, complete but
    // not yet decided. The curve and the luck compare positions worked out
    // alike: a choice's best card is a mean over guesses of one card, while
    // a position lets each guess pick its own, which is worth a little more.
    const auto is_choice = [&](int play) { return std::find(my_choices.begin(), my_choices.end(), play) != my_choices.end(); };
    const int total = static_cast<int>(my_choices.size()) + 1 + RoundState::kHands + kHandsWithDraws;
    int done = 0;
    const auto tick = [&] {
        ++done;
        if (control.progress) control.progress(done, total);
    };

    PositionSearch search(record, me, settings, control);
    const auto before_deal = search.chance_before_deal();
    if (!before_deal) return std::nullopt;
    tick();
    std::vector<double> before_draws(RoundState::kHands + 1, -1);
    review.curve.assign(RoundState::kHands + 1, 0);
    // In the order of the round, so that the side's reading carries on.
    for (int hand = 1; hand <= RoundState::kHands; ++hand) {
        const int first = 2 * (hand - 1);
        {
            const auto c = search.chances(Moment{first, true}, false);
            if (!c) return std::nullopt;
            review.curve[static_cast<std::size_t>(hand - 1)] = (*c)[0];
            tick();
        }
        for (int i = first; i < first + 2; ++i) {
            if (!is_choice(i)) continue;
            const RoundState before = replay(record, Moment{i, true});
            const auto c = search.chances(Moment{i, true}, true);
            if (!c) return std::nullopt;
            tick();
            ReviewedDecision d;
            d.hand = hand;
            d.deck = before.deck_left();
            d.play = i;
            d.led = before.on_table(other(me));
            d.exact = before.deck_left() == 0;
            d.played = record.plays[static_cast<std::size_t>(i)].card;
            double played_win = 0;
            for (int place = 0; place < 3; ++place) {
                const int card = before.card_at(me, place);
                if (card == 0) continue;
                d.options.push_back({card, (*c)[static_cast<std::size_t>(place)]});
                if (card == d.played) played_win = (*c)[static_cast<std::size_t>(place)];
            }
            d.loss = std::max(0.0, d.best() - played_win);
            d.mark = mark_for_loss(d.loss);
            review.decisions.push_back(std::move(d));
        }
        if (hand <= kHandsWithDraws) {
            const auto c = search.chances(Moment{2 * hand, false}, false);
            if (!c) return std::nullopt;
            before_draws[static_cast<std::size_t>(hand)] = (*c)[0];
            tick();
        }
    }
    review.curve[RoundState::kHands] = review.outcome;
    review.luck.push_back({0, *before_deal, review.curve[0]});
    for (int hand = 1; hand <= kHandsWithDraws; ++hand)
        review.luck.push_back({hand, before_draws[static_cast<std::size_t>(hand)], review.curve[static_cast<std::size_t>(hand)]});
    return review;
}

}  // namespace velvaro
