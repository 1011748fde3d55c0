#include "opponent/world_search.h"

#include <algorithm>
#include <array>
#include <bit>

#include "opponent/hand_belief.h"
#include "opponent/leaf_value.h"

namespace velvaro {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool at_hand_start(const RoundState& s) {
    return s.on_table(Side::human) == 0 && s.on_table(Side::computer) == 0;
}

}  // namespace

double WorldSearch::value(RoundState s, int from_hand) {
    return search(s, -kInfinity, kInfinity, from_hand + 1 + settings_.horizon);
}

double WorldSearch::search(RoundState& s, double alpha, double beta, int stop_at) {
    advance(s);
    if (s.over()) return round_value(s, me_, settings_.margin_weight);
    const bool searched_to_end = s.deck_left() <= settings_.exact_from_deck;
    if (!searched_to_end && s.hands_played() >= stop_at && at_hand_start(s)) {
        if (settings_.learned_leaf) {
            ++nodes_;
            return leaf_value(s, me_);
        }
        const double blend = settings_.learned_blend;
        const double learned = blend > 0 ? leaf_value(s, me_) : 0.0;
        const double bias = settings_.bias_weight != 0 ? settings_.bias_weight * playout_bias(s, me_) : 0.0;
        nodes_ += play_out(s, me_, settings_.rollout, settings_.other_rollout, rng_, settings_.playout_noise);
        const double played = played_out_value(s, me_, settings_.margin_weight, settings_.playout_softness) + bias;
        return blend > 0 ? (1 - blend) * played + blend * learned : played;
    }
    const Side t = s.turn();
    const bool other_at_best = in_own_view_ || (settings_.best_in_search_to_end && searched_to_end &&
                                                (!settings_.best_once_deck_empty || s.deck_left() == 0));
    const bool plays_standard = t != me_ && settings_.other_standard && !other_at_best;
    const bool from_own_view = settings_.own_view_guesses > 0 && !in_own_view_ && searched_to_end &&
                               s.deck_left() > 0 && !plays_standard &&
                               (t == me_ ? settings_.own_view_sides != OwnViewSides::other
                                         : settings_.own_view_sides != OwnViewSides::mine);
    if (from_own_view) {
        RoundState child = s;
        child.play(t, own_view_place(s));
        ++nodes_;
        return search(child, alpha, beta, stop_at);
    }
    if (plays_standard) {
        const int chosen = settings_.other_in_tree == Policy::learned ? learned_place(s) : standard_place(s, rng_);
        const unsigned open = s.legal_places();
        if (settings_.wary > 0 && std::popcount(open) > 1)
            return mixed_answer(s, chosen, settings_.wary, 1 - settings_.wary, stop_at);
        RoundState child = s;
        child.play(t, chosen);
        ++nodes_;
        return search(child, alpha, beta, stop_at);
    }
    const unsigned legal = s.legal_places();
    const bool maximise = t == me_;
    if (!maximise && settings_.lapse > 0 && !in_own_view_ && std::popcount(legal) > 1) {
        const int modelled = standard_place(s, rng_);
        return mixed_answer(s, modelled, 1 - settings_.lapse, settings_.lapse, stop_at);
    }
    double best = maximise ? -kInfinity : kInfinity;
    for (int place = 0; place < 3; ++place) {
        if (!(legal & (1U << place))) continue;
        RoundState child = s;
        child.play(t, place);
        ++nodes_;
        const double v = search(child, alpha, beta, stop_at);
        if (maximise) {
            best = std::max(best, v);
            alpha = std::max(alpha, v);
        } else {
            best = std::min(best, v);
            beta = std::min(beta, v);
        }
        if (alpha >= beta) break;
    }
    return best;
}

double WorldSearch::mixed_answer(const RoundState& s, int modelled, double worst_weight, double modelled_weight,
                                 int stop_at) {
    // Every answer searched in full: the mix needs two of their values exactly.
    const Side t = s.turn();
    const unsigned legal = s.legal_places();
    double worst = kInfinity, as_modelled = 0;
    for (int place = 0; place < 3; ++place) {
        if (!(legal & (1U << place))) continue;
        RoundState child = s;
        child.play(t, place);
        ++nodes_;
        const double v = search(child, -kInfinity, kInfinity, stop_at);
        worst = std::min(worst, v);
        if (place == modelled) as_modelled = v;
    }
    return worst_weight * worst + modelled_weight * as_modelled;
}

OwnViewChoices::Seen OwnViewChoices::seen(const RoundState& s) {
    Seen k;
    for (const int card : s.hand(s.turn()))
        if (card != 0) k.hand |= std::uint64_t{1} << card;
    k.played = s.played();
    // The points, which follow from the hands taken, not from the cards alone.
    k.points = s.points(Side::human) * 256 + s.points(Side::computer) + (s.turn() == Side::human ? 1 << 16 : 0);
    return k;
}

std::size_t OwnViewChoices::SeenHash::operator()(const Seen& k) const {
    // The generator's first output is a good mix of its seed.
    SmallRandom mix(k.hand * 0x9e3779b97f4a7c15ULL ^ k.played ^ (static_cast<std::uint64_t>(k.points) << 41));
    return static_cast<std::size_t>(mix.next_bits());
}

int OwnViewChoices::find(const RoundState& s) const {
    const auto it = cards_.find(seen(s));
    return it == cards_.end() ? 0 : it->second;
}

void OwnViewChoices::keep(const RoundState& s, int card) { cards_.emplace(seen(s), static_cast<std::int8_t>(card)); }

int WorldSearch::own_view_place(const RoundState& s) {
    const Side t = s.turn();
    const unsigned legal = s.legal_places();
    if (std::popcount(legal) == 1) return std::countr_zero(legal);
    if (own_view_choices_ != nullptr)
        if (const int card = own_view_choices_->find(s); card != 0) return s.place_of(t, card);
    // Its guesses: its own hand, the table and every card played as they
    // are, the other hand and the face-down cards dealt afresh from what it
    // has not seen, every such deal alike.
    const PlayerView view = s.view(t);
    HandBelief unseen;
    unseen.read(view, false);
    std::array<double, 3> sums{};
    in_own_view_ = true;
    for (int k = 0; k < settings_.own_view_guesses; ++k) {
        const RoundState guess = unseen.sample_world(view, rng_);
        for (int place = 0; place < 3; ++place) {
            if (!(legal & (1U << place))) continue;
            RoundState child = guess;
            child.play(t, place);
            ++nodes_;
            sums[static_cast<std::size_t>(place)] += search(child, -kInfinity, kInfinity, 0);
        }
    }
    in_own_view_ = false;
    // My values: I take the largest, the other side the smallest.
    const double sign = t == me_ ? 1.0 : -1.0;
    int best = -1;
    for (int place = 0; place < 3; ++place)
        if ((legal & (1U << place)) && (best < 0 || sign * sums[static_cast<std::size_t>(place)] > sign * sums[static_cast<std::size_t>(best)]))
            best = place;
    if (own_view_choices_ != nullptr) own_view_choices_->keep(s, s.card_at(t, best));
    return best;
}

}  // namespace velvaro
