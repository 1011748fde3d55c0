/*
 * Values a round whose cards are all known by trying plays depth first on copies of the state.
 * Each position ends in one of three ways: scored when the round is over, played out once past the
 * horizon, or split into its legal plays. The side me_ takes the highest value and the other side
 * the lowest, a modelled reply or a blend. Play-outs and modelled replies draw from the one rng_,
 * so results depend on the order of calls.
 */
#include "opponent/world_search.h"

#include <algorithm>
#include <bit>

namespace velvaro {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool at_trick_start(const RoundState& s) { return s.on_table(Seat{0}) == 0 && s.on_table(Seat{1}) == 0; }

}  // namespace

// The limit counts finished hands: from_hand 4 with horizon 1 gives 6, so hands 4 and 5 are
// searched and play-outs start once six are done.
double WorldSearch::value(RoundState s, int from_hand) {
    return search(s, -kInfinity, kInfinity, from_hand + 1 + settings_.horizon);
}

double WorldSearch::search(RoundState& s, double alpha, double beta, int stop_at) {
    advance(s);
    if (s.over()) return round_value(s, me_, settings_.margin_weight);
    const bool searched_to_end = s.deck_left() <= settings_.exact_from_deck;
    // A hand with a card already on the table is searched to its end first, even past the limit.
    if (!searched_to_end && s.tricks_played() >= stop_at && at_trick_start(s)) {
        nodes_ += play_out(s, rng_);
        return round_value(s, me_, settings_.margin_weight);
    }
    const Seat t = s.turn();
    const bool other_at_best = settings_.best_in_search_to_end && searched_to_end;
    if (t != me_ && settings_.other_standard && !other_at_best) {
        const int chosen = standard_place(s, rng_);
        const unsigned open = s.legal_places();
        if (settings_.wary > 0 && std::popcount(open) > 1)
            return mixed_answer(s, chosen, settings_.wary, 1 - settings_.wary, stop_at);
        RoundState child = s;
        child.play(t, chosen);
        ++nodes_;
        // A single reply leaves nothing to choose, so the caller's bounds still hold.
        return search(child, alpha, beta, stop_at);
    }
    const unsigned legal = s.legal_places();
    const bool maximise = t == me_;
    if (!maximise && settings_.lapse > 0 && std::popcount(legal) > 1) {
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
        // The value returned after a cut is only a bound, enough for the caller to reject this
        // line.
        if (alpha >= beta) break;
    }
    return best;
}

double WorldSearch::mixed_answer(const RoundState& s, int modelled, double worst_weight, double modelled_weight,
                                 int stop_at) {
    // Every answer searched in full: the mix needs two of their values exactly.
    const Seat t = s.turn();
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
    // With wary 0.25, a worst of 0 and a modelled value of 1 give 0.75; lapse 0.25 swaps the
    // weights and gives 0.25.
    return worst_weight * worst + modelled_weight * as_modelled;
}

}  // namespace velvaro
