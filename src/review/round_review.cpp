#include "review/round_review.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <stdexcept>

#include "opponent/hand_belief.h"
#include "opponent/round_chance.h"
#include "opponent/search_play.h"
#include "rules/trick.h"

namespace velvaro {

namespace {

// Tricks 1..17 are followed by a pair of draws.
constexpr int kTricksWithDraws = 17;
// With this many cards or fewer in the deck, a position not the side's to
// play is worked out from four times the samples.
constexpr int kFewCardsLeft = 8;

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// A position's own stream of chance: the review's seed, the deal, the moment
// and the side, so that a position is worked out alike whatever came before.
std::uint64_t position_seed(std::uint64_t seed, const RoundRecord& r, Moment at, Seat me) {
    std::uint64_t z = mix(seed ^ 0x9e3779b97f4a7c15ULL);
    for (int p = 1; p <= kCards; ++p)
        z = mix(z ^ static_cast<std::uint64_t>(r.deck[static_cast<std::size_t>(p)]) << (p % 7));
    z = mix(z ^ (static_cast<std::uint64_t>(r.opener == Seat{0}) << 1));
    return mix(z ^ static_cast<std::uint64_t>(at.plays) << 8 ^ static_cast<std::uint64_t>(at.settled) << 16 ^
               static_cast<std::uint64_t>(me == Seat{0}) << 20);
}

double outcome_for(const RoundState& end, Seat me) {
    const int mine = end.points(me), theirs = end.points(other(me));
    return mine > theirs ? 1.0 : mine == theirs ? 0.5 : 0.0;
}

// A chance and its noise: the standard error of a mean over samples.
struct Chance {
    double value = 0;
    double error = 0;
};

Chance mean_of(const std::vector<double>& values) {
    double sum = 0, squares = 0;
    for (const double v : values) {
        sum += v;
        squares += v * v;
    }
    const double n = static_cast<double>(values.size());
    const double mean = sum / n;
    const double variance = std::max(0.0, squares / n - mean * mean);
    return {mean, n > 1 ? std::sqrt(variance / (n - 1)) : 0};
}

// Works out the chances of positions of one round from one side's view.
// Where the side is to play, its chance is that of its best card
// (place_chances, the hint's own). Anywhere else (a hand complete, its draws
// to come; the other side to lead; before the deal) the chance is the mean,
// over samples of what happens until the side's next card (the hidden cards
// guessed, the hand decided, the draws made, the other side's card played as
// the standard computer's, or at its best once the deck is empty), of its
// best card's chance there: so every chance of the curve and the luck is one
// kind of number, and the luck of a chance event averages out to nothing.
class PositionSearch {
public:
    PositionSearch(const RoundRecord& record, Seat me, const ReviewSettings& settings, const ReviewControl& control)
        : record_(record), me_(me), settings_(settings), control_(control) {
        for (int p = 1; p <= kCards; ++p)
            position_of_[static_cast<std::size_t>(record.deck[static_cast<std::size_t>(p)])] = p;
        budget_.seed = settings.seed;
        budget_.node_budget = settings.node_budget;
        budget_.time_budget_ms = settings.time_budget_ms;
        budget_.min_worlds = settings.min_worlds;
        budget_.max_worlds = settings.max_worlds;
    }

    // The chances of the side's cards where it is to play in s; nothing
    // when cancelled.
    std::optional<PlaceChances> places(const RoundState& s) {
        if (control_.cancelled()) return std::nullopt;
        return place_chances(s.view(me_), budget_, control_.cancel);
    }

    // The chances of the side's cards where it is to play after that many
    // plays of the round (each worked out once: the start of a hand the
    // side leads is also its decision).
    std::optional<PlaceChances> places_at(int plays) {
        if (const auto it = at_plays_.find(plays); it != at_plays_.end()) return it->second;
        const auto c = places(replay(record_, Moment{plays, true}));
        if (c) at_plays_.emplace(plays, *c);
        return c;
    }

    // The side's chance in the round s (any moment); nothing when cancelled.
    // rng draws the other side's standard answers.
    std::optional<double> chance_in(RoundState s, SmallRandom& rng) {
        advance(s);
        if (s.over()) return outcome_for(s, me_);
        if (s.turn() != me_) {
            const unsigned legal = s.legal_places();
            if (s.deck_left() > 0) {
                s.play(s.turn(), standard_place(s, rng));
                return chance_in(s, rng);
            }
            // Every card known to both: the other side's best answer.
            double worst = 2;
            for (int place = 0; place < 3; ++place) {
                if (!(legal & (1U << place))) continue;
                RoundState child = s;
                child.play(child.turn(), place);
                const auto v = chance_in(child, rng);
                if (!v) return std::nullopt;
                worst = std::min(worst, *v);
            }
            return worst;
        }
        const auto c = places(s);
        if (!c) return std::nullopt;
        return c->best();
    }

    // The side's chance at that moment of the round, and its noise; nothing
    // when cancelled.
    std::optional<Chance> chance_at(Moment at) {
        const RoundState truth = replay(record_, at);
        SmallRandom rng(position_seed(settings_.seed, record_, at, me_));
        if (truth.over()) return Chance{outcome_for(truth, me_), 0};
        if (at.settled && truth.turn() == me_) {
            const auto c = places_at(at.plays);
            if (!c) return std::nullopt;
            return Chance{c->best(), c->error[static_cast<std::size_t>(c->best_place())]};
        }
        // With the deck empty no card is hidden: one sample says it all.
        const bool hidden = truth.deck_left() > 0;
        HandBelief belief;
        belief.read(truth.view(me_), true);
        std::vector<double> values;
        // Near the end a draw can swing the round either way, and the
        // positions there are quick to work out: more samples.
        const int samples = !hidden                              ? 1
                            : truth.deck_left() <= kFewCardsLeft ? 4 * settings_.samples
                                                                 : settings_.samples;
        for (int k = 0; k < samples; ++k) {
            const RoundState world = hidden ? world_at(truth, at, belief.sample_world(truth.view(me_), rng)) : truth;
            const auto v = chance_in(world, rng);
            if (!v) return std::nullopt;
            values.push_back(*v);
        }
        return mean_of(values);
    }

    // The chance before the cards are seen: the mean over deals of the
    // chance right after the deal, worked out as every other chance is.
    std::optional<Chance> chance_before_deal() {
        SmallRandom rng(position_seed(settings_.seed ^ 0xdea1ULL, record_, Moment{0, false}, me_));
        std::vector<double> values;
        for (int k = 0; k < settings_.samples; ++k) {
            Deck deck{};
            shuffle_deck(deck, rng);
            const auto v = chance_in(RoundState::deal(deck, record_.opener), rng);
            if (!v) return std::nullopt;
            values.push_back(*v);
        }
        return mean_of(values);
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
            if (const int card = guess.deck()[static_cast<std::size_t>(p)]; card != 0)
                deck[static_cast<std::size_t>(p)] = static_cast<std::int16_t>(card);
        const Seat them = other(me_);
        const int trump = truth.trump_card();
        int g = 0;
        for (int place = 0; place < 3; ++place) {
            const int card = truth.card_at(them, place);
            if (card == 0 || card == trump) continue;
            int guessed = 0;
            while (g < 3 && ((guessed = guess.card_at(them, g++)) == 0 || guessed == trump)) guessed = 0;
            if (guessed == 0) throw std::logic_error("a guess of the other hand has too few cards");
            deck[static_cast<std::size_t>(position_of_[static_cast<std::size_t>(card)])] = static_cast<std::int16_t>(
                guessed);
        }
        if (!is_permutation_of_cards(deck))
            throw std::logic_error("a guess of the hidden cards is not the deck's cards");
        return replay(record_, deck, at);
    }

    const RoundRecord& record_;
    Seat me_;
    ReviewSettings settings_;
    const ReviewControl& control_;
    std::array<int, kCards + 1> position_of_{};
    ChanceBudget budget_;
    std::map<int, PlaceChances> at_plays_;
};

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

double RoundReview::deal_noise() const { return luck.empty() ? 0 : luck.front().error; }

double RoundReview::draws_noise() const {
    double squares = 0;
    for (std::size_t k = 1; k < luck.size(); ++k) squares += luck[k].error * luck[k].error;
    return std::sqrt(squares);
}

double RoundReview::total_noise() const { return std::hypot(deal_noise(), draws_noise()); }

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

std::optional<RoundReview> review_round(const RoundRecord& record, Seat me, const ReviewSettings& settings,
                                        const ReviewControl& control) {
    if (!record.finished()) throw std::invalid_argument("only a finished round can be reviewed");
    RoundReview review;
    review.round = record.round;
    review.side = me;
    review.player = record.player(me);

    // What happened, hand by hand, and which of the side's plays were choices.
    std::vector<int> my_choices;  // indices of plays with more than one card to choose from
    for (int hand = 1; hand <= RoundState::kTricks; ++hand) {
        const int first = 2 * (hand - 1);
        const RoundState start = replay(record, Moment{first, true});
        ReviewedHand h;
        h.hand = hand;
        h.leader = start.turn();
        h.deck = start.deck_left();
        for (int i = first; i < first + 2; ++i) {
            const PlayedCard p = record.plays[static_cast<std::size_t>(i)];
            (p.side == Seat{0} ? h.human_card : h.computer_card) = p.card;
            if (p.side == me && std::popcount(replay(record, Moment{i, true}).legal_places()) > 1)
                my_choices.push_back(i);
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
    // not yet decided.
    const auto is_choice = [&](int play) {
        return std::find(my_choices.begin(), my_choices.end(), play) != my_choices.end();
    };
    const int total = static_cast<int>(my_choices.size()) + 1 + RoundState::kTricks + kTricksWithDraws;
    int done = 0;
    const auto tick = [&] {
        ++done;
        if (control.progress) control.progress(done, total);
    };

    PositionSearch search(record, me, settings, control);
    const auto before_deal = search.chance_before_deal();
    if (!before_deal) return std::nullopt;
    tick();
    std::vector<Chance> before_draws(RoundState::kTricks + 1);
    review.curve.assign(RoundState::kTricks + 1, 0);
    review.curve_noise.assign(RoundState::kTricks + 1, 0);
    for (int hand = 1; hand <= RoundState::kTricks; ++hand) {
        const int first = 2 * (hand - 1);
        {
            const auto c = search.chance_at(Moment{first, true});
            if (!c) return std::nullopt;
            review.curve[static_cast<std::size_t>(hand - 1)] = c->value;
            review.curve_noise[static_cast<std::size_t>(hand - 1)] = c->error;
            tick();
        }
        for (int i = first; i < first + 2; ++i) {
            if (!is_choice(i)) continue;
            const RoundState before = replay(record, Moment{i, true});
            const auto c = search.places_at(i);
            if (!c) return std::nullopt;
            tick();
            ReviewedDecision d;
            d.hand = hand;
            d.deck = before.deck_left();
            d.play = i;
            d.led = before.on_table(other(me));
            d.exact = c->exact;
            d.played = record.plays[static_cast<std::size_t>(i)].card;
            double played_win = 0;
            for (int place = 0; place < 3; ++place) {
                const int card = before.card_at(me, place);
                if (card == 0) continue;
                const auto p = static_cast<std::size_t>(place);
                d.options.push_back({card, c->win[p], c->error[p]});
                if (card == d.played) played_win = c->win[p];
            }
            d.loss = std::max(0.0, d.best() - played_win);
            d.mark = mark_for_loss(d.loss);
            review.decisions.push_back(std::move(d));
        }
        if (hand <= kTricksWithDraws) {
            const auto c = search.chance_at(Moment{2 * hand, false});
            if (!c) return std::nullopt;
            before_draws[static_cast<std::size_t>(hand)] = *c;
            tick();
        }
    }
    review.curve[RoundState::kTricks] = review.outcome;
    review.luck.push_back({0, before_deal->value, review.curve[0], before_deal->error});
    for (int hand = 1; hand <= kTricksWithDraws; ++hand) {
        const Chance& b = before_draws[static_cast<std::size_t>(hand)];
        review.luck.push_back({hand, b.value, review.curve[static_cast<std::size_t>(hand)],
                               std::hypot(b.error, review.curve_noise[static_cast<std::size_t>(hand)])});
    }
    return review;
}

}  // namespace velvaro
