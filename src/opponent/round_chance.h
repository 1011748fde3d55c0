#pragma once
// The chance of taking the round (a drawn round counting half) with each card
// the side to play holds, from its view alone: the hint and the review of a
// round both work it out here, the one way, so that for the same view and
// budget they give the same numbers.
//
// For each guess of the hidden cards (the other hand read from its moves as
// the standard computer's, the face-down deck shuffled) each card is played,
// the other side answers as the standard computer would, and from the next
// hand on both sides play the round out by the standard computer's way; once
// the deck is empty every card is known and the rest is searched to the end
// with both sides at their best, so that with the deck empty the chance is
// exact (1, 1/2 or 0). The side's own card is the one choice made across the
// guesses: a search that picked its card in each guess, seeing the hidden
// cards, would make every position look better than any card in it.
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "rules/player_view.h"

namespace velvaro {

struct ChanceBudget {
    std::uint64_t seed = 0;
    // Cards played in the searches for one view; 0: search for time_budget_ms.
    std::int64_t node_budget = 300'000;
    double time_budget_ms = 50;
    // Guesses of the hidden cards at least, and at most.
    int min_worlds = 8;
    int max_worlds = 2000;
};

struct PlaceChances {
    // Each place's chance; -1 for an empty place.
    std::array<double, 3> win{-1, -1, -1};
    // The standard error of each chance, its noise as a mean over guesses
    // (0 with the deck empty, where one exact search says it all).
    std::array<double, 3> error{};
    int worlds = 0;
    std::int64_t nodes = 0;
    bool exact = false;  // the deck was empty
    // The place of the best chance (the first of equals); -1 with no card.
    int best_place() const;
    double best() const { return best_place() < 0 ? -1 : win[static_cast<std::size_t>(best_place())]; }
};

// The chances of each card held in view, whose side must be the one to
// play; nothing when cancel is set during the search. The guesses follow
// from budget.seed and the view alone.
std::optional<PlaceChances> place_chances(const PlayerView& view, const ChanceBudget& budget,
                                          const std::atomic<bool>* cancel = nullptr);

}  // namespace velvaro
