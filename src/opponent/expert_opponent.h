#pragma once
// The Expert: a search over guesses of the hidden cards. It counts cards,
// reads the other side's hand from its moves (as the standard computer's
// and as a rational player's), and for each guess (a whole round that
// agrees with its view) searches each of its cards to the end of the hand,
// then plays the round out by the standard computer's passes;
// with four cards or fewer left in the deck it searches each guess to the
// end, and once the deck is empty every card is known and one exact search
// says it all. The card with the best mean value over the guesses is played.
//
// With a node budget it plays the same for a seed whatever the machine's
// load; without one it searches until its time budget runs out.
#include <array>
#include <cstdint>
#include <string_view>

#include "opponent/hand_belief.h"
#include "opponent/opponent.h"
#include "rules/random.h"

namespace velvaro {

struct ExpertSettings {
    std::uint64_t seed = 0;
    // Cards played in the search for one choice; 0: search by time.
    std::int64_t node_budget = 0;
    double time_budget_ms = 20;
    // Guesses of the hidden cards at least, and at most, for one choice:
    // with no hand searched past the current one a guess is cheap, and the
    // budget buys many.
    int min_worlds = 8;
    int max_worlds = 6000;
    // Hands searched past the current one while the deck holds cards. None:
    // in a guess its own next card would be chosen seeing the other hand.
    int horizon = 0;
    double margin_weight = 0.1;
    // Read the other side's hand from its moves.
    bool model = true;
    // Beside the reading of the standard computer, read it as a rational
    // player of this sharpness (HandBelief::read; below 0, by the fitted
    // strengths of learned_strength); 0 gives up that reading.
    double rational = -1.5;
    // ... and with rational, the prior that it is the standard computer
    // (below 1: read as either from the first move). Even: a player whose
    // first moves happen to fit the standard computer's keeps every hand
    // it could hold, while the standard computer is still read nearly as
    // well as by its own reading.
    double standard_prior = 0.5;
    // With this many cards or fewer in the deck, search to the end: the last
    // draws are few enough to search every line of each guess, and the play
    // of those hands decides many rounds.
    int exact_from_deck = 4;
    // The weight of the other side's worst answer beside its modelled one
    // (WorldSearchSettings::wary), when its moves have not shown its way.
    double wary = 0.5;
    // Where the other side is searched at its best, the weight of the
    // standard computer's move beside its best (WorldSearchSettings::lapse).
    double lapse = 0.15;
};

// Reads "key=value,..." into settings (keys: worlds, min_worlds, horizon,
// margin, model=0|1, rational, prior, exact, wary, lapse); false for
// anything else.
bool parse_expert_options(std::string_view text, ExpertSettings& settings);

class ExpertOpponent : public Opponent {
public:
    explicit ExpertOpponent(const ExpertSettings& settings) : settings_(settings) {}
    int choose(const PlayerView& view) override;
    bool thinks_long() const override { return true; }
    void set_time_budget_ms(double ms) override { settings_.time_budget_ms = ms; }

    // The mean value of each place (−1 for a place it may not play), after
    // the last choice; for tests and tuning.
    const std::array<double, 3>& last_values() const { return values_; }
    int last_worlds() const { return worlds_; }
    std::int64_t last_nodes() const { return nodes_; }

private:
    ExpertSettings settings_;
    HandBelief belief_;
    std::array<double, 3> values_{};
    int worlds_ = 0;
    std::int64_t nodes_ = 0;
};

}  // namespace velvaro
