#include "opponent/expert_opponent.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>

namespace velvaro {

namespace {

// A choice's own stream of chance: the seed and the view's moves so far, so
// that equal views choose alike whatever came before.
std::uint64_t choice_seed(std::uint64_t seed, const PlayerView& v) {
    std::uint64_t z = seed ^ (static_cast<std::uint64_t>(v.plays_made) * 0x9e3779b97f4a7c15ULL) ^ v.played;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

bool parse_expert_options(std::string_view text, ExpertSettings& e) {
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const auto eq = item.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view key = item.substr(0, eq);
        const std::string value(item.substr(eq + 1));
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        const bool is_number = !value.empty() && end == value.c_str() + value.size();
        if (key == "rollout") {
            if (value == "greedy") e.rollout = Policy::greedy;
            else if (value == "standard") e.rollout = Policy::standard;
            else if (value == "learned") e.rollout = Policy::learned;
            else if (value == "fitted") e.rollout = Policy::fitted;
            else if (value == "fitted_sampled") e.rollout = Policy::fitted_sampled;
            else if (value == "greedy_answers") e.rollout = Policy::greedy_answers;
            else if (value == "learned_leads") e.rollout = Policy::learned_leads;
            else if (value == "bold_answers") e.rollout = Policy::bold_answers;
            else return false;
            continue;
        }
        if (key == "search") {
            if (value == "infoset") e.info_set = true;
            else if (value == "worlds") e.info_set = false;
            else return false;
            continue;
        }
        if (key == "answers") {
            if (value == "learned") e.other_in_tree = Policy::learned;
            else if (value == "standard") e.other_in_tree = Policy::standard;
            else return false;
            continue;
        }
        if (key == "leaf") {
            if (value == "learned") e.learned_leaf = true;
            else if (value == "playout") e.learned_leaf = false;
            else return false;
            continue;
        }
        if (key == "best_from") {
            if (value == "empty") e.best_once_deck_empty = true;
            else if (value == "end") e.best_once_deck_empty = false;
            else return false;
            continue;
        }
        if (key == "own_view_for") {
            if (value == "both") e.own_view_sides = OwnViewSides::both;
            else if (value == "other") e.own_view_sides = OwnViewSides::other;
            else if (value == "mine") e.own_view_sides = OwnViewSides::mine;
            else return false;
            continue;
        }
        if (key == "general") {
            if (value == "minimax") e.general_as_standard = false;
            else if (value == "standard") e.general_as_standard = true;
            else return false;
            continue;
        }
        if (!is_number) return false;
        if (key == "worlds") e.max_worlds = static_cast<int>(number);
        else if (key == "min_worlds") e.min_worlds = static_cast<int>(number);
        else if (key == "horizon") e.horizon = static_cast<int>(number);
        else if (key == "margin") e.margin_weight = number;
        else if (key == "model") e.model = number != 0;
        else if (key == "rational") e.rational = number;
        else if (key == "prior") e.standard_prior = number;
        else if (key == "searched") e.searched = static_cast<int>(number);
        else if (key == "exact") e.exact_from_deck = static_cast<int>(number);
        else if (key == "clear") e.clear_margin = number;
        else if (key == "bank") e.bank_cap = number;
        else if (key == "explore") e.exploration = number;
        else if (key == "soft") e.playout_softness = number;
        else if (key == "blend") e.learned_blend = number;
        else if (key == "noise") e.playout_noise = number;
        else if (key == "own_view") e.own_view_guesses = static_cast<int>(number);
        else if (key == "wary") e.wary = number;
        else if (key == "lapse") e.lapse = number;
        else if (key == "bias") e.bias_weight = number;
        else return false;
    }
    return true;
}

int ExpertOpponent::choose(const PlayerView& view) {
    const auto start = std::chrono::steady_clock::now();
    unsigned legal = 0;
    for (int place = 0; place < 3; ++place)
        if (view.hand[place] != 0) legal |= 1U << place;
    values_ = {-1, -1, -1};
    worlds_ = 0;
    nodes_ = 0;
    if (std::popcount(legal) == 1) return std::countr_zero(legal);

    belief_.read(view, settings_.model, settings_.rational, settings_.standard_prior, settings_.searched);
    SmallRandom rng(choice_seed(settings_.seed, view));
    WorldSearchSettings search;
    search.horizon = settings_.horizon;
    search.other_standard = (settings_.model && belief_.standard()) || settings_.general_as_standard;
    search.best_in_search_to_end = !(settings_.model && belief_.standard());
    search.best_once_deck_empty = settings_.best_once_deck_empty;
    search.rollout = settings_.rollout;
    // With a learned or fitted policy, a side read as the standard computer
    // plays out as the standard computer (the greedy play-outs keep both sides alike).
    const bool fitted_policy = settings_.rollout == Policy::learned || settings_.rollout == Policy::fitted ||
                               settings_.rollout == Policy::fitted_sampled;
    search.other_rollout = fitted_policy && settings_.model && belief_.standard()
                               ? Policy::standard
                               : settings_.rollout;
    search.exact_from_deck = settings_.exact_from_deck;
    search.margin_weight = settings_.margin_weight;
    search.learned_leaf = settings_.learned_leaf;
    search.playout_softness = settings_.playout_softness;
    search.learned_blend = settings_.learned_blend;
    search.playout_noise = settings_.playout_noise;
    search.own_view_guesses = settings_.own_view_guesses;
    search.own_view_sides = settings_.own_view_sides;
    if (!(settings_.model && belief_.standard())) search.wary = settings_.wary;
    search.lapse = settings_.lapse;
    search.bias_weight = settings_.bias_weight;
    if (!(settings_.model && belief_.standard())) search.other_in_tree = settings_.other_in_tree;
    // With every card known and a side that answers at its best, one world says it all.
    const bool exact = view.deck_left == 0 && (!search.other_standard || search.best_in_search_to_end);
    if (settings_.info_set && view.deck_left > settings_.exact_from_deck)
        return choose_by_info_set(view, legal, search, start);
    const int max_worlds = exact ? 1 : settings_.max_worlds;

    // A new round starts the bank again, lent what one close choice may take
    // over its own budget: the last hands, searched in one guess, pay it back.
    if (view.hands_played < last_hands_played_ || last_hands_played_ < 0)
        bank_ = static_cast<std::int64_t>((settings_.bank_cap - 1) * static_cast<double>(settings_.node_budget));
    last_hands_played_ = view.hands_played;
    std::int64_t allowed = settings_.node_budget;
    if (settings_.node_budget > 0 && settings_.bank_cap > 1) {
        bank_ += settings_.node_budget;
        allowed = std::min<std::int64_t>(bank_, static_cast<std::int64_t>(settings_.bank_cap * static_cast<double>(settings_.node_budget)));
    }

    std::array<double, 3> sums{};
    // Sums of the squared paired differences between places (their means
    // come from sums), to tell how clear the best card stands.
    std::array<std::array<double, 3>, 3> diff_squares{};
    // The reading's own search is spent from the same budget.
    std::int64_t nodes = belief_.read_nodes();
    const auto stands_clear = [&] {
        if (settings_.clear_margin <= 0 || worlds_ % 8 != 0 || nodes * 4 < settings_.node_budget) return false;
        int best = -1;
        for (int p = 0; p < 3; ++p)
            if ((legal & (1U << p)) && (best < 0 || sums[p] > sums[best])) best = p;
        for (int p = 0; p < 3; ++p) {
            if (p == best || !(legal & (1U << p))) continue;
            const double n = worlds_;
            const double mean = (sums[best] - sums[p]) / n;
            const double variance = std::max(diff_squares[best][p] / n - mean * mean, 1e-12);
            if (mean < settings_.clear_margin * std::sqrt(variance / n)) return false;
        }
        return true;
    };
    const auto out_of_budget = [&] {
        if (worlds_ >= max_worlds) return true;
        if (worlds_ < settings_.min_worlds) return false;
        if (settings_.node_budget > 0) return nodes >= allowed || stands_clear();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        return took.count() >= settings_.time_budget_ms;
    };
    OwnViewChoices own_view_choices;
    while (!out_of_budget()) {
        const RoundState world = belief_.sample_world(view, rng);
        WorldSearch searcher(view.me, search, rng.next_bits(), &own_view_choices);
        std::array<double, 3> value{};
        for (int place = 0; place < 3; ++place) {
            if (!(legal & (1U << place))) continue;
            RoundState child = world;
            child.play(view.me, place);
            value[place] = searcher.value(child, view.hands_played);
            sums[place] += value[place];
        }
        if (settings_.clear_margin > 0)
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) diff_squares[a][b] += (value[a] - value[b]) * (value[a] - value[b]);
        nodes += searcher.nodes();
        ++worlds_;
    }
    nodes_ = nodes;
    if (settings_.node_budget > 0 && settings_.bank_cap > 1) bank_ = std::max<std::int64_t>(bank_ - nodes, 0);
    int best = -1;
    for (int place = 0; place < 3; ++place) {
        if (!(legal & (1U << place))) continue;
        values_[place] = sums[place] / worlds_;
        if (best < 0 || values_[place] > values_[best]) best = place;
    }
    return best;
}

int ExpertOpponent::choose_by_info_set(const PlayerView& view, unsigned legal, const WorldSearchSettings& search,
                                      std::chrono::steady_clock::time_point start) {
    SmallRandom rng(choice_seed(settings_.seed, view) ^ 0x5bd1e995ULL);
    InfoSetSearchSettings tree;
    tree.exploration = settings_.exploration;
    tree.other_standard = search.other_standard;
    tree.rollout = search.rollout;
    tree.other_rollout = search.other_rollout;
    tree.margin_weight = search.margin_weight;
    InfoSetSearch searcher(view.me, tree, rng.next_bits());
    const auto out_of_budget = [&] {
        if (worlds_ >= settings_.max_worlds * 64) return true;
        if (worlds_ < settings_.min_worlds) return false;
        if (settings_.node_budget > 0) return searcher.nodes() >= settings_.node_budget;
        if (worlds_ % 16 != 0) return false;
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        return took.count() >= settings_.time_budget_ms;
    };
    while (!out_of_budget()) {
        searcher.pass(belief_.sample_world(view, rng));
        ++worlds_;
    }
    nodes_ = searcher.nodes();
    // The card tried most: the tree's own verdict, steadier than the best mean.
    int best = -1;
    for (int place = 0; place < 3; ++place) {
        if (!(legal & (1U << place))) continue;
        values_[place] = searcher.mean(view.hand[place]);
        if (best < 0 || searcher.visits(view.hand[place]) > searcher.visits(view.hand[best])) best = place;
    }
    return best;
}

}  // namespace velvaro
