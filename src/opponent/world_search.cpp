#include "opponent/world_search.h"

#include <algorithm>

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
        nodes_ += play_out(s, me_, settings_.rollout, settings_.other_rollout, rng_, settings_.playout_noise);
        const double played = played_out_value(s, me_, settings_.margin_weight, settings_.playout_softness);
        return blend > 0 ? (1 - blend) * played + blend * learned : played;
    }
    const Side t = s.turn();
    const bool other_at_best =
        settings_.best_in_search_to_end && searched_to_end && (!settings_.best_once_deck_empty || s.deck_left() == 0);
    if (t != me_ && settings_.other_standard && !other_at_best) {
        RoundState child = s;
        child.play(t, settings_.other_in_tree == Policy::learned ? learned_place(s) : standard_place(s, rng_));
        ++nodes_;
        return search(child, alpha, beta, stop_at);
    }
    const unsigned legal = s.legal_places();
    const bool maximise = t == me_;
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

}  // namespace velvaro
