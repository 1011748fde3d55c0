/*
 * Grows one tree of played cards over many guessed rounds. A pass copies its guess and walks down
 * from node 0, by score or by the standard computer's card, until it adds a node or the round
 * ends; it then plays out what is left and credits the value to the nodes walked. The tree, the
 * random stream and the node count carry over, so later passes build on earlier ones.
 */
#include "opponent/info_set_search.h"

#include <cmath>

#include "rules/play_to_end.h"

namespace velvaro {

InfoSetSearch::InfoSetSearch(Side me, const InfoSetSearchSettings& settings, std::uint64_t seed)
    : me_(me), settings_(settings), rng_(seed) {
    tree_.reserve(1 << 14);
    // The root stands at index 0 and holds no played card; pass starts there, and visits and mean
    // look among its children.
    tree_.emplace_back();
}

std::int32_t InfoSetSearch::child(std::int32_t node, int card) const {
    for (std::int32_t c = tree_[static_cast<std::size_t>(node)].first_child; c >= 0;
         c = tree_[static_cast<std::size_t>(c)].next_sibling)
        if (tree_[static_cast<std::size_t>(c)].card == card) return c;
    return -1;
}

std::int32_t InfoSetSearch::add_child(std::int32_t node, int card) {
    const auto made = static_cast<std::int32_t>(tree_.size());
    Node n;
    n.card = static_cast<std::int8_t>(card);
    n.next_sibling = tree_[static_cast<std::size_t>(node)].first_child;
    n.available = 1;
    // push_back may move the whole vector, so links are indexes and the parent is looked up again
    // afterwards, not held by reference.
    tree_.push_back(n);
    tree_[static_cast<std::size_t>(node)].first_child = made;
    return made;
}

void InfoSetSearch::pass(const RoundState& world) {
    RoundState s = world;
    path_.clear();
    std::int32_t node = 0;
    for (;;) {
        advance(s);
        if (s.over()) break;
        const Side t = s.turn();
        if (t != me_ && settings_.other_standard) {
            // A side read as the standard computer plays its card: one way on.
            const int place = standard_place(s, rng_);
            const int card = s.card_at(t, place);
            s.play(t, place);
            ++nodes_;
            std::int32_t next = child(node, card);
            const bool added = next < 0;
            if (added) next = add_child(node, card);
            else ++tree_[static_cast<std::size_t>(next)].available;
            path_.push_back(next);
            node = next;
            // A new node ends the walk, so a pass adds at most one.
            if (added) break;
            continue;
        }
        // The cards this guess allows: those tried before are available
        // once more; one never tried here is tried now.
        std::array<int, 3> untried{};
        int untried_count = 0;
        std::array<std::int32_t, 3> tried{};
        std::array<int, 3> tried_place{};
        int tried_count = 0;
        const unsigned legal = s.legal_places();
        for (int place = 0; place < 3; ++place) {
            if (!(legal & (1U << place))) continue;
            const std::int32_t c = child(node, s.card_at(t, place));
            if (c < 0) {
                untried[static_cast<std::size_t>(untried_count++)] = place;
            } else {
                // Counted even when an untried card is then chosen, as the bonus weighs how often
                // a card could be played against how often it was.
                ++tree_[static_cast<std::size_t>(c)].available;
                tried[static_cast<std::size_t>(tried_count)] = c;
                tried_place[static_cast<std::size_t>(tried_count++)] = place;
            }
        }
        if (untried_count > 0) {
            const int place = untried[static_cast<std::size_t>(rng_.below(untried_count))];
            const int card = s.card_at(t, place);
            s.play(t, place);
            ++nodes_;
            path_.push_back(add_child(node, card));
            break;
        }
        // Totals are kept from me_'s view, so the other side's turns flip the mean.
        const double sign = t == me_ ? 1.0 : -1.0;
        int pick = 0;
        double best = -1e300;
        for (int k = 0; k < tried_count; ++k) {
            const Node& n = tree_[static_cast<std::size_t>(tried[static_cast<std::size_t>(k)])];
            // Visits are at least 1 here, since the pass that adds a node also credits it. With
            // total 6, 10 visits, 40 times available and exploration 0.7, the bonus is about
            // 0.425, giving 1.025 at me_'s turn and -0.175 at the other side's.
            const double score = sign * n.total / n.visits +
                                 settings_.exploration * std::sqrt(std::log(static_cast<double>(n.available)) / n.visits);
            if (score > best) {
                best = score;
                pick = k;
            }
        }
        s.play(t, tried_place[static_cast<std::size_t>(pick)]);
        ++nodes_;
        node = tried[static_cast<std::size_t>(pick)];
        path_.push_back(node);
    }
    if (!s.over()) nodes_ += play_out(s, me_, settings_.rollout, settings_.other_rollout, rng_);
    const double value = round_value(s, me_, settings_.margin_weight);
    // The root is not in path_, so its own visits stay 0.
    for (const std::int32_t n : path_) {
        Node& walked = tree_[static_cast<std::size_t>(n)];
        ++walked.visits;
        walked.total += value;
    }
}

int InfoSetSearch::visits(int card) const {
    const std::int32_t c = child(0, card);
    return c < 0 ? 0 : tree_[static_cast<std::size_t>(c)].visits;
}

double InfoSetSearch::mean(int card) const {
    const std::int32_t c = child(0, card);
    return c < 0 || tree_[static_cast<std::size_t>(c)].visits == 0
               ? 0.0
               : tree_[static_cast<std::size_t>(c)].total / tree_[static_cast<std::size_t>(c)].visits;
}

}  // namespace velvaro
