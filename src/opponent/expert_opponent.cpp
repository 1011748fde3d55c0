/*
 * Chooses a card by its mean search value over sampled rounds. For each choice the belief is first
 * read from the view, then whole rounds are drawn from it, and every legal card is played and
 * searched in each of them. The loop ends by the number of worlds, the nodes searched or the
 * clock. The values, worlds and nodes kept afterwards describe the last choice only.
 */
#include "opponent/expert_opponent.h"

#include <bit>
#include <chrono>
#include <cstdlib>
#include <string>

#include "opponent/world_search.h"

namespace velvaro {

namespace {

// A choice's own stream of chance: the seed and the view's moves so far, so
// that equal views choose alike whatever came before.
std::uint64_t choice_seed(std::uint64_t seed, const PlayerView& v) {
    // The shifts and multiplications are the SplitMix64 finaliser: views that differ in a single
    // bit get unrelated seeds.
    std::uint64_t z = seed ^ (static_cast<std::uint64_t>(v.plays_made) * 0x9e3779b97f4a7c15ULL) ^ v.played;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

// Settings are written as each item is read, so a false return can leave the earlier ones changed:
// "worlds=50,foo=1" sets max_worlds to 50 and then fails. Empty text and a trailing comma are
// accepted.
bool parse_expert_options(std::string_view text, ExpertSettings& e) {
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const auto eq = item.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view key = item.substr(0, eq);
        // Copied because strtod needs a terminating zero, which a string_view does not promise.
        const std::string value(item.substr(eq + 1));
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        if (value.empty() || end != value.c_str() + value.size()) return false;
        if (key == "worlds") e.max_worlds = static_cast<int>(number);
        else if (key == "min_worlds") e.min_worlds = static_cast<int>(number);
        else if (key == "horizon") e.horizon = static_cast<int>(number);
        else if (key == "margin") e.margin_weight = number;
        else if (key == "model") e.model = number != 0;
        else if (key == "rational") e.rational = number;
        else if (key == "prior") e.standard_prior = number;
        else if (key == "exact") e.exact_from_deck = static_cast<int>(number);
        else if (key == "wary") e.wary = number;
        else if (key == "lapse") e.lapse = number;
        else return false;
    }
    return true;
}

int ExpertOpponent::choose(const PlayerView& view) {
    const auto start = std::chrono::steady_clock::now();
    unsigned legal = 0;
    for (int place = 0; place < 3; ++place)
        if (view.hand[place] != 0) legal |= 1U << place;
    // Cleared before the early return below, so that a forced move does not show the values of an
    // earlier choice.
    values_ = {-1, -1, -1};
    worlds_ = 0;
    nodes_ = 0;
    if (std::popcount(legal) == 1) return std::countr_zero(legal);

    belief_.read(view, settings_.model, settings_.rational, settings_.standard_prior);
    const bool read_as_standard = settings_.model && belief_.standard();
    SmallRandom rng(choice_seed(settings_.seed, view));
    WorldSearchSettings search;
    search.horizon = settings_.horizon;
    // Its answers as the standard computer's while the deck holds cards,
    // and where the search goes to the end at its best, unless its moves
    // have shown that it is the standard computer.
    search.other_standard = true;
    search.best_in_search_to_end = !read_as_standard;
    search.exact_from_deck = settings_.exact_from_deck;
    search.margin_weight = settings_.margin_weight;
    // Otherwise wary keeps the default of WorldSearchSettings.
    if (!read_as_standard) search.wary = settings_.wary;
    search.lapse = settings_.lapse;
    // With every card known and a side that answers at its best, one world says it all.
    const bool exact = view.deck_left == 0 && search.best_in_search_to_end;
    const int max_worlds = exact ? 1 : settings_.max_worlds;

    std::array<double, 3> sums{};
    std::int64_t nodes = 0;
    // The order of the tests matters: the maximum comes first, so a single exact world ends the
    // loop even with min_worlds at 8. Below the minimum neither budget can stop it, and a node
    // budget above 0 replaces the clock.
    const auto out_of_budget = [&] {
        if (worlds_ >= max_worlds) return true;
        if (worlds_ < settings_.min_worlds) return false;
        if (settings_.node_budget > 0) return nodes >= settings_.node_budget;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        return took.count() >= settings_.time_budget_ms;
    };
    while (!out_of_budget()) {
        // The legal cards are all tried in the same world, so their sums differ by the cards and
        // not by the luck of the deal.
        const RoundState world = belief_.sample_world(view, rng);
        WorldSearch searcher(view.me, search, rng.next_bits());
        for (int place = 0; place < 3; ++place) {
            if (!(legal & (1U << place))) continue;
            RoundState child = world;
            child.play(view.me, place);
            sums[place] += searcher.value(child, view.tricks_played);
        }
        nodes += searcher.nodes();
        ++worlds_;
    }
    nodes_ = nodes;
    int best = -1;
    for (int place = 0; place < 3; ++place) {
        if (!(legal & (1U << place))) continue;
        values_[place] = sums[place] / worlds_;
        // Only a strictly better mean replaces the best, so equal ones go to the lowest place:
        // 0.4, 0.6, 0.6 gives place 1.
        if (best < 0 || values_[place] > values_[best]) best = place;
    }
    return best;
}

}  // namespace velvaro
