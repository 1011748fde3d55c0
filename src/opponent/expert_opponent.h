#pragma once
// The Expert: a search over guesses of the hidden cards. It counts cards,
// reads the other side's hand from its moves when they fit the standard
// computer, and for each guess (a whole round that agrees with its view)
// searches each of its cards a few hands deep, then plays the round out;
// with four cards or fewer left in the deck it searches each guess to the
// end, and once the deck is empty every card is known and one exact search
// says it all. The card with the best mean value over the guesses is played.
//
// With a node budget it plays the same for a seed whatever the machine's
// load; without one it searches until its time budget runs out.
#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "opponent/hand_belief.h"
#include "opponent/info_set_search.h"
#include "opponent/opponent.h"
#include "opponent/world_search.h"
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
    // Its own play-outs; the other side's are the same, but the standard
    // computer's while the reading says it is one.
    Policy rollout = Policy::standard;
    double margin_weight = 0.1;
    // Read the other side's hand from its moves.
    bool model = true;
    // When its moves leave the standard computer's, read it as a rational
    // player of this sharpness (HandBelief::read; below 0, by the fitted
    // strengths of learned_strength); 0 gives up the reading.
    double rational = -1.5;
    // ... and with rational, the prior that it is the standard computer
    // (below 1: read as either from the first move). Even: a player whose
    // first moves happen to fit the standard computer's keeps every hand
    // it could hold, while the standard computer is still read nearly as
    // well as by its own reading.
    double standard_prior = 0.5;
    // ... and with searched > 0, the rational player's moves weighed by a
    // search from its view then, with this many guesses a card, in place
    // of greedy_score (rational then is the sharpness a point). Its cards
    // count in the node budget.
    int searched = 0;
    // When the other side does not play as the standard computer: still
    // search its answers as the standard computer's while the deck holds
    // cards (and its best from then on), rather than its best throughout.
    bool general_as_standard = true;
    // ... and once its moves leave the standard computer's: at its best
    // where the search goes to the end (false), or only once the deck is
    // empty and it knows my hand too (true).
    bool best_once_deck_empty = false;
    // ... and while it does: its moves there by the standard computer's
    // way, or (when the reading does not say it is the standard computer)
    // by the learned order of card kinds.
    Policy other_in_tree = Policy::standard;
    // With this many cards or fewer in the deck, search to the end: the last
    // draws are few enough to search every line of each guess, and the play
    // of those hands decides many rounds.
    int exact_from_deck = 4;
    // With a node budget: a choice whose best card stands clear of the next
    // by clear_margin standard errors of their paired difference (checked
    // every few guesses, once min_worlds and a quarter of the budget are
    // spent) stops there, and what it leaves goes to the later choices of
    // the round, up to bank_cap budgets for one choice. 0: every choice
    // spends its budget.
    double clear_margin = 0;
    double bank_cap = 1;
    // While the deck holds more than exact_from_deck cards: one search over
    // what it knows (InfoSetSearch), shared by every guess, in place of a
    // search in each guess; with this weight of its bonus for little-tried
    // cards.
    bool info_set = false;
    double exploration = 0.7;
    // At the search's horizon, the learned value of the round (leaf_value)
    // in place of playing it out.
    bool learned_leaf = false;
    // A play-out's win counted by the logistic of its lead over this many
    // points (played_out_value); 0: a win is a win.
    double playout_softness = 0;
    // The weight of the learned value mixed into each play-out's value.
    double learned_blend = 0;
    // The chance that a play-out's card is any the side may play.
    double playout_noise = 0;
    // Where the search goes to the end before the deck is empty, each side
    // plays from its own view on this many guesses (WorldSearchSettings).
    int own_view_guesses = 0;
    OwnViewSides own_view_sides = OwnViewSides::both;
    // The weight of the other side's worst answer beside its modelled one
    // (WorldSearchSettings::wary), when its moves have not shown its way.
    double wary = 0.5;
    // Where the other side is searched at its best, the weight of the
    // standard computer's move beside its best (WorldSearchSettings::lapse).
    double lapse = 0.15;
    // The weight of the fitted correction of the play-outs' worth
    // (WorldSearchSettings::bias_weight).
    double bias_weight = 0;
};

// Reads "key=value,..." into settings (keys: worlds, min_worlds, horizon,
// rollout=greedy|standard|learned, margin, model=0|1, rational, prior, searched, exact,
// general=minimax|standard, clear, bank, search=worlds|infoset, explore,
// leaf=playout|learned, answers=standard|learned, soft, best_from=end|empty, blend, noise,
// own_view, own_view_for=both|other|mine, wary);
// false for anything else.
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
    int choose_by_info_set(const PlayerView& view, unsigned legal, const WorldSearchSettings& search,
                           std::chrono::steady_clock::time_point start);

    ExpertSettings settings_;
    HandBelief belief_;
    std::array<double, 3> values_{};
    int worlds_ = 0;
    std::int64_t nodes_ = 0;
    // Nodes left over by the earlier choices of this round.
    std::int64_t bank_ = 0;
    int last_hands_played_ = -1;
};

}  // namespace velvaro
