// Plays a seer against a computer player, both seats of each deal: the seer
// searches the true round (no guesses: it sees the other hand and the deck
// order) with the Expert's search and budget. No player of the game may
// do that. With --sees hand the seer sees the other hand but not the deck:
// each search shuffles the face-down cards afresh, which is what a perfect
// reading of the other hand would give the Expert's search.
//
// The seer of every card scores less than the seer of the hand: all its
// play-outs from a position follow the one true round along the same line.
//
// With --from-deck K the seer sees only once the deck holds K cards or
// fewer, and plays as the Expert (its guesses, its reading) before: which
// part of the round the knowledge pays in.
//
//   velvaro-ceiling-check --other NAME --deals N --seed S [--nodes N] [--sees all|hand] [--from-deck K]
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "opponent/expert_opponent.h"
#include "opponent/face_down_shuffle.h"
#include "opponent/opponent.h"
#include "opponent/world_search.h"
#include "rules/deck.h"
#include "play/command_line_reader.h"
#include "rules/play_to_end.h"

using namespace velvaro;

namespace {

// The Expert's search on the one true round, as many times as the budget
// allows while the deck holds cards (its play-outs draw by chance); once
// the search goes to the end, once.
int seer_choice(const RoundState& s, Seat me, std::int64_t budget, bool sees_deck, SmallRandom& rng) {
    const unsigned legal = s.legal_places();
    if (std::popcount(legal) == 1) return std::countr_zero(legal);
    WorldSearchSettings search;
    search.horizon = 1;
    search.other_standard = true;
    search.best_in_search_to_end = true;
    search.exact_from_deck = 4;
    std::array<double, 3> sums{};
    std::int64_t nodes = 0;
    const PlayerView view = s.view(me);
    for (int runs = 0; nodes < budget && runs < 2000; ++runs) {
        WorldSearch searcher(me, search, rng.next_bits());
        const RoundState world = sees_deck ? s : with_face_down_shuffled(s, view.me, rng);
        for (int place = 0; place < 3; ++place) {
            if (!(legal & (1U << place))) continue;
            RoundState child = world;
            child.play(me, place);
            sums[place] += searcher.value(child, s.tricks_played());
        }
        nodes += searcher.nodes();
        if (s.deck_left() <= search.exact_from_deck && (sees_deck || s.deck_left() == 0)) break;
    }
    int best = -1;
    for (int place = 0; place < 3; ++place)
        if ((legal & (1U << place)) && (best < 0 || sums[place] > sums[best])) best = place;
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    std::string other_name = "montecarlo";
    long deals = 100;
    std::uint64_t seed = 1;
    std::int64_t budget = 300'000;
    bool sees_deck = true;
    int from_deck = kCards;
    CLI::App app("Plays a seer with the Expert's search against a computer player, both seats of each deal.",
                 "velvaro-ceiling-check");
    app.get_formatter()->column_width(20);
    add_value_option(app, "--other", "NAME", "the computer player (default montecarlo)", [&](const std::string& v) {
        other_name = v;
        return std::string();
    });
    add_value_option(app, "--deals", "N", "deals, each played from both seats (default 100)",
                     [&](const std::string& v) {
                         const auto n = whole_number_in<long>(v, 1, 100'000'000);
                         if (n) deals = *n;
                         return n ? std::string() : "--deals takes a whole number, 1 or more, not " + v;
                     });
    add_value_option(app, "--seed", "S", "the seed of the deals (default 1)", [&](const std::string& v) {
        const auto n = whole_number<std::uint64_t>(v);
        if (n) seed = *n;
        return n ? std::string() : "--seed takes a whole number, not " + v;
    });
    add_value_option(app, "--nodes", "N", "the seer's and the Expert's budget in cards played a move (default 300000)",
                     [&](const std::string& v) {
                         const auto n = whole_number_in<std::int64_t>(v, 1, std::numeric_limits<std::int64_t>::max());
                         if (n) budget = *n;
                         return n ? std::string() : "--nodes takes a whole number, 1 or more, not " + v;
                     });
    add_value_option(app, "--sees", "all|hand", "what the seer sees: every card, or the other hand (default all)",
                     [&](const std::string& v) {
                         if (v != "all" && v != "hand") return std::string("--sees is all or hand");
                         sees_deck = v == "all";
                         return std::string();
                     });
    add_value_option(app, "--from-deck", "K", "the seer sees once the deck holds K cards or fewer (default 40)",
                     [&](const std::string& v) {
                         const auto n = whole_number_in<int>(v, 0, kCards);
                         if (n) from_deck = *n;
                         return n ? std::string() : "--from-deck takes a whole number from 0 to 40, not " + v;
                     });
    if (const auto stop = read_command_line(app, argc, argv)) {
        std::fputs(stop->text.c_str(), stop->status == 0 ? stdout : stderr);
        return stop->status;
    }
    double score = 0;
    long rounds = 0;
    for (long d = 0; d < deals; ++d) {
        SmallRandom deal_rng(seed * 1000003 + static_cast<std::uint64_t>(d));
        Deck deck{};
        shuffle_deck(deck, deal_rng);
        for (const Seat me : {Seat{0}, Seat{1}}) {
            // "name:options", as in the arena; the Expert gets the seer's budget.
            const auto colon = other_name.find(':');
            const std::string name = other_name.substr(0, colon);
            OpponentSettings settings;
            settings.seed = deal_rng.next_bits();
            if (colon != std::string::npos) settings.options = other_name.substr(colon + 1);
            if (name == "expert") settings.node_budget = budget;
            auto other_player = make_opponent(name, settings);
            if (!other_player) {
                std::fprintf(stderr, "no player named %s\n", other_name.c_str());
                return 2;
            }
            SmallRandom rng(deal_rng.next_bits());
            RoundState r = RoundState::deal(deck, Seat{0});
            ExpertSettings blind;
            blind.seed = settings.seed ^ 0x9e3779b97f4a7c15ULL;
            blind.node_budget = budget;
            ExpertOpponent expert(blind);
            const auto seer = [&](const RoundState& s) {
                if (s.deck_left() > from_deck) return expert.choose(s.view(me));
                return seer_choice(s, me, budget, sees_deck, rng);
            };
            const auto them = [&](const RoundState& s) { return other_player->choose(s.view(s.turn())); };
            if (me == Seat{0}) play_to_end(r, seer, them);
            else play_to_end(r, them, seer);
            const int mine = r.points(me), theirs = r.points(other(me));
            score += mine > theirs ? 1 : mine == theirs ? 0.5 : 0;
            ++rounds;
        }
    }
    const double mean = score / static_cast<double>(rounds);
    const double half_width = 1.96 * std::sqrt(mean * (1 - mean) / static_cast<double>(rounds));
    const std::string when = from_deck < kCards ? " (from " + std::to_string(from_deck) + " cards in the deck)" : "";
    std::printf("%s%s vs %s: score %.3f [%.3f, %.3f] over %ld rounds\n", sees_deck ? "seer" : "seer of the hand",
                when.c_str(), other_name.c_str(), mean, mean - half_width, mean + half_width, rounds);
}
