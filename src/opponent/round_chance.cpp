#include "opponent/round_chance.h"

#include <chrono>
#include <cmath>

#include "opponent/hand_belief.h"
#include "opponent/search_play.h"
#include "opponent/world_search.h"

namespace velvaro {

namespace {

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The guesses' stream: the seed and everything the side sees, so that the
// same view is worked out alike wherever it is asked.
std::uint64_t view_seed(std::uint64_t seed, const PlayerView& v) {
    std::uint64_t z = mix(seed ^ 0x6a09e667f3bcc909ULL);
    z = mix(z ^ v.played);
    for (const auto card : v.hand) z = mix(z ^ static_cast<std::uint64_t>(card));
    z = mix(z ^ static_cast<std::uint64_t>(v.trump_card) << 8 ^ static_cast<std::uint64_t>(v.led) << 16 ^
            static_cast<std::uint64_t>(v.plays_made) << 24 ^ static_cast<std::uint64_t>(v.me == Seat{0}) << 32);
    for (int i = 0; i < v.plays_made; ++i)
        z = mix(z ^ static_cast<std::uint64_t>(v.plays[static_cast<std::size_t>(i)].card) << (i % 7) ^
                static_cast<std::uint64_t>(v.plays[static_cast<std::size_t>(i)].side == Seat{0}) << 40);
    return z;
}

WorldSearchSettings chance_search() {
    WorldSearchSettings s;
    // No hand searched past the current one: the side's next cards are
    // played out, never picked seeing the guess's hidden cards.
    s.horizon = 0;
    s.other_standard = true;
    // With the deck empty both sides know every card: both at their best.
    s.best_in_search_to_end = true;
    s.exact_from_deck = 0;
    s.margin_weight = 0;
    return s;
}

}  // namespace

int PlaceChances::best_place() const {
    int best = -1;
    for (int p = 0; p < 3; ++p)
        if (win[static_cast<std::size_t>(p)] >= 0 &&
            (best < 0 || win[static_cast<std::size_t>(p)] > win[static_cast<std::size_t>(best)]))
            best = p;
    return best;
}

std::optional<PlaceChances> place_chances(const PlayerView& view, const ChanceBudget& budget,
                                          const std::atomic<bool>* cancel) {
    PlaceChances out;
    unsigned places = 0;
    for (int p = 0; p < 3; ++p)
        if (view.hand[static_cast<std::size_t>(p)] != 0) places |= 1U << p;
    if (places == 0) return out;
    // A fresh reading of the view: the same view reads alike wherever it
    // is asked, whatever was read before.
    HandBelief belief;
    belief.read(view, true);
    const WorldSearchSettings search = chance_search();
    out.exact = view.deck_left == 0;
    const int max_worlds = out.exact ? 1 : budget.max_worlds;
    SmallRandom rng(view_seed(budget.seed, view));
    std::array<double, 3> sums{}, squares{};
    const auto start = std::chrono::steady_clock::now();
    const auto out_of_budget = [&] {
        if (out.worlds >= max_worlds) return true;
        if (out.worlds < budget.min_worlds) return false;
        if (budget.node_budget > 0) return out.nodes >= budget.node_budget;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        return took.count() >= budget.time_budget_ms;
    };
    while (!out_of_budget()) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return std::nullopt;
        const RoundState world = belief.sample_world(view, rng);
        WorldSearch searcher(view.me, search, rng.next_bits());
        for (int p = 0; p < 3; ++p) {
            if (!(places & (1U << p))) continue;
            RoundState child = world;
            child.play(view.me, p);
            const double v = searcher.value(child, view.tricks_played);
            sums[static_cast<std::size_t>(p)] += v;
            squares[static_cast<std::size_t>(p)] += v * v;
        }
        out.nodes += searcher.nodes();
        ++out.worlds;
    }
    const double n = out.worlds;
    for (int p = 0; p < 3; ++p) {
        if (!(places & (1U << p))) continue;
        const auto i = static_cast<std::size_t>(p);
        out.win[i] = sums[i] / n;
        const double variance = std::max(0.0, squares[i] / n - out.win[i] * out.win[i]);
        out.error[i] = n > 1 ? std::sqrt(variance / (n - 1)) : 0;
    }
    return out;
}

}  // namespace velvaro
